#pragma once

#include <map>
#include <string>

#include "engine/core/math.h"
#include "engine/prefs/preferences.h"
#include "game/tracing/progress/shapes_manager.h"

namespace engine {
class Engine;
}

namespace lumora {

// The stored progress as the album reads it while it builds itself: every key is taken from
// the store in one query, then read under DataManager's keys and by DataManager's rules. A
// query per key would cost a file lock each, some two hundred of them in one frame.
class AlbumProgress {
  public:
    using StarsNumber = ShapesManager::Shape::StarsNumber;

    explicit AlbumProgress(engine::Engine& engine);

    bool HasKey(const std::string& key) const;
    bool IsShapeLocked(int ID) const;
    StarsNumber GetShapeStars(int ID) const;
    StarsNumber GetShapeWriteStars(int ID) const;
    engine::Color GetShapePathColor(int ID, int from, int to) const;

  private:
    // As the store reads a key of the other type: 0 and the empty text.
    int getInt(const std::string& key) const;
    std::string getString(const std::string& key) const;

    engine::Engine& engine_;
    std::map<std::string, engine::Preferences::Value> values_;
};

}  // namespace lumora
