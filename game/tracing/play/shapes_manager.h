#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"

namespace lumora {

// The catalogue of traceable shapes of one writing kind, in album order. The index in `shapes`
// is a shape's ID everywhere: album, stored progress and tracing screen.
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

        // The shape opened for tracing; it keeps its value across screens.
        static int selectedShapeID;
    };

    std::vector<Shape> shapes;
    int lastSelectedGroup = 0;

    static engine::Ref<ShapesManager> instance;

    void awake() override;

    // The entry at `Shape::selectedShapeID`; null, with a warning, when the ID is outside the
    // catalogue.
    Shape* GetCurrentShape();
};

}  // namespace lumora
