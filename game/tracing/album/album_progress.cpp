/*
 * Answers the album's questions about locks, stars and path colours from a copy of the preferences
 * taken in the constructor. Each public getter builds its key through DataManager, falls back to a
 * default when the key is absent and otherwise lets CommonUtil convert the stored value. Anything
 * written to the store later is not seen by this object.
 */
#include "game/tracing/album/album_progress.h"

#include "engine/core/engine.h"
#include "game/tracing/progress/common_util.h"
#include "game/tracing/progress/data_manager.h"

namespace lumora {

AlbumProgress::AlbumProgress(engine::Engine& engine)
    : engine_(engine), values_(engine.prefs().all()) {}

bool AlbumProgress::HasKey(const std::string& key) const {
    return !key.empty() && values_.count(key) != 0;
}

int AlbumProgress::getInt(const std::string& key) const {
    const auto it = values_.find(key);
    // get_if gives null when the value holds another type, so a text under this key reads as 0.
    const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : 0;
}

std::string AlbumProgress::getString(const std::string& key) const {
    const auto it = values_.find(key);
    const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : std::string();
}

bool AlbumProgress::IsShapeLocked(int ID) const {
    const std::string key = DataManager::GetLockedStrKey(engine_, ID);
    // A shape with no stored entry is locked; without this check getInt's 0 would decide.
    if (!HasKey(key)) return true;
    return CommonUtil::ZeroOneToTrueFalseBool(getInt(key));
}

AlbumProgress::StarsNumber AlbumProgress::GetShapeStars(int ID) const {
    const std::string key = DataManager::GetStarsStrKey(engine_, ID);
    if (!HasKey(key)) return StarsNumber::ZERO;
    return CommonUtil::IntNumberToShapeStarsNumberEnum(getInt(key));
}

AlbumProgress::StarsNumber AlbumProgress::GetShapeWriteStars(int ID) const {
    const std::string key = DataManager::GetWriteStarsStrKey(engine_, ID);
    if (!HasKey(key)) return StarsNumber::ZERO;
    return CommonUtil::IntNumberToShapeStarsNumberEnum(getInt(key));
}

engine::Color AlbumProgress::GetShapePathColor(int ID, int from, int to) const {
    const std::string key = DataManager::GetPathStrKey(engine_, ID, from, to);
    if (!HasKey(key)) return engine::Color::white();
    return CommonUtil::StringRGBAToColor(getString(key), engine_.log());
}

}  // namespace lumora
