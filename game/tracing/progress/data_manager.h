#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/tracing/progress/shapes_manager.h"

namespace engine {
class Engine;
}

namespace lumora {

// The stored tracing progress of every shape: stars, lock and the colour of each traced stroke,
// under keys of the writing kind in Root (letters and numbers never mix). Every save is durable
// when it returns, or when the transaction it is made in ends.
struct DataManager {
    using StarsNumber = ShapesManager::Shape::StarsNumber;

    // The colour one stroke "Path-<from>-<to>" was traced in.
    struct StrokeColor {
        int from = 0, to = 0;
        engine::Color color;
    };
    // What one traced shape leaves behind: its stars, the shapes it opens, its strokes' colours.
    struct ShapeResult {
        int ID = 0;
        std::optional<StarsNumber> stars;  // none: the stored stars stay as they are
        std::vector<int> unlocked;
        std::vector<StrokeColor> colors;
        // Stars of writing the shape from memory; none: the stored ones stay.
        std::optional<StarsNumber> writeStars;
    };
    // The whole result in one durable commit: after a kill the store holds the old progress
    // or all of the new. The stored stars are the best the shape has earned; the colours
    // are those of this tracing.
    static void SaveShapeResult(engine::Engine& engine, const ShapeResult& result);

    static void SaveShapeStars(engine::Engine& engine, int ID, StarsNumber stars);
    // ZERO when absent or not 1 to 3.
    static StarsNumber GetShapeStars(engine::Engine& engine, int ID);
    static void SaveShapePathColor(engine::Engine& engine, int ID, int from, int to,
                                   engine::Color color);
    // White when absent.
    static engine::Color GetShapePathColor(engine::Engine& engine, int ID, int from, int to);
    // Locked when absent; unlocked unless the stored value is 1.
    static bool IsShapeLocked(engine::Engine& engine, int ID);
    static void SaveShapeLockedStatus(engine::Engine& engine, int ID, bool isLocked);

    // Stars of writing the shape from memory, kept apart from the traced ones; ZERO when absent
    // or not 1 to 3.
    static void SaveShapeWriteStars(engine::Engine& engine, int ID, StarsNumber stars);
    static StarsNumber GetShapeWriteStars(engine::Engine& engine, int ID);

    static std::string GetStarsStrKey(engine::Engine& engine, int ID);
    static std::string GetWriteStarsStrKey(engine::Engine& engine, int ID);
    static std::string GetLockedStrKey(engine::Engine& engine, int ID);
    static std::string GetPathStrKey(engine::Engine& engine, int shapeID, int from, int to);

    // Empties the whole store, the app's own keys included.
    static void ResetGame(engine::Engine& engine);

    // "r,g,b,a": each component in the shortest form of at most seven significant digits, with
    // a point as decimal separator whatever the locale (1 is "1", one half "0.5").
    static std::string ColorToString(engine::Color color);
};

}  // namespace lumora
