#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"

namespace engine {
class Log;
}

namespace lumora {

struct ShapeDefinition;

// The catalogue of traceable shapes of one writing kind, in album order. The index in `shapes`
// is a shape's ID everywhere: album, stored progress and tracing screen. An entry without a
// template stands for a shape whose file is missing: it keeps its place, so that the shapes
// after it keep their IDs, and is skipped wherever shapes follow one another.
class ShapesManager : public engine::Component {
  public:
    // One entry of the catalogue.
    struct Shape {
        enum class StarsNumber : std::int32_t { ZERO = 0, ONE = 1, TWO = 2, THREE = 3 };

        engine::Template gamePrefab;  // the traceable shape
        engine::AudioClipPtr clip;    // its spoken name
        int starsTimePeriod = 15;     // seconds of one star band of the tracing clock
        StarsNumber starsNumber = StarsNumber::ZERO;
        bool isLocked = true;
        // The strokes the template was made from: what writing from memory is judged against.
        std::shared_ptr<const ShapeDefinition> definition;

        bool available() const { return static_cast<bool>(gamePrefab); }

        // The shape opened for tracing; it keeps its value across screens.
        static int selectedShapeID;
    };

    std::vector<Shape> shapes;
    int lastSelectedGroup = 0;

    static engine::Ref<ShapesManager> instance;
    // `instance`, or null after a warning that the caller's `step` is skipped.
    static ShapesManager* live(engine::Log& log, std::string_view step);

    void awake() override;

    // The entry at `Shape::selectedShapeID`; null, with a warning, when the ID is outside the
    // catalogue.
    Shape* GetCurrentShape();

    bool Available(int id) const;
    // The nearest available shape after or before `id`; -1 when there is none.
    int NextAvailable(int id) const;
    int PreviousAvailable(int id) const;
    int FirstAvailable() const { return NextAvailable(-1); }
    // Whether the available shape `id` is open, given what the store says of each shape: an
    // unlock that fell on a missing shape passes on to the next available one.
    template <class IsStoredLocked>
    bool IsOpen(int id, IsStoredLocked isStoredLocked) const {
        if (!isStoredLocked(id)) return true;
        for (int k = id - 1; k >= 0 && !Available(k); --k)
            if (!isStoredLocked(k)) return true;
        return false;
    }
};

}  // namespace lumora
