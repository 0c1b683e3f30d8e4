/*
 * Keeps each shape's progress in the engine's preferences, as integers for stars and locks and as
 * text for colours. Every access builds its key from the writing kind in the live Root; without a
 * Root the key is empty, saves do nothing and reads give their default. SaveShapeResult groups the
 * single saves into one transaction and keeps the better stars. Changing how a key is put together
 * cuts off the progress already stored under the old one.
 */
#include "game/tracing/progress/data_manager.h"

#include <charconv>
#include <cmath>

#include "engine/core/charconv.h"
#include "engine/core/engine.h"
#include "engine/prefs/preferences.h"
#include "game/core/root.h"
#include "game/tracing/progress/common_util.h"

namespace lumora {

namespace {

// "Shape-" + writing kind + ID; empty, with a warning, without a Root to give the kind.
std::string shapeKey(engine::Engine& engine, int ID) {
    const Root* root = Root::live(engine.log(), "the writing kind of a shape's progress key");
    if (!root) return {};
    // Kind and ID are joined without a separator; the suffixes added by the callers keep the
    // entries of one shape apart.
    return "Shape-" + root->jenisMenulis + std::to_string(ID);
}

std::string component(float v) {
    // Large enough for any float in plain decimal: the smallest needs 51 places, 54 characters
    // with sign, zero and point.
    char buf[64];
    auto [end, ec] = engine::toChars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    std::string s(buf, ec == std::errc() ? end : buf);
    // Zero is written as "0" and leaves here, so the logarithm below never sees it.
    if (s.find('e') == std::string::npos) return s;
    // Plain decimal, never an exponent: as many places as seven significant digits need.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    // 0.00001234 first comes out as 1.234e-05; its exponent -5 gives 11 places, "0.00001234000",
    // and trimming leaves "0.00001234".
    const int places = std::max(0, 6 - exponent);
    auto [fend, fec] = engine::toChars(buf, buf + sizeof buf, v, std::chars_format::fixed, places);
    s.assign(buf, fec == std::errc() ? fend : buf);
    // Only zeros behind a point may be trimmed: 10000000 has no point here and must keep all its
    // digits.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

}  // namespace

std::string DataManager::GetStarsStrKey(engine::Engine& engine, int ID) {
    const std::string k = shapeKey(engine, ID);
    // An empty key is passed on as it is; adding the suffix would make it look usable and store
    // progress that belongs to no writing kind.
    return k.empty() ? k : k + "-Stars";
}

std::string DataManager::GetWriteStarsStrKey(engine::Engine& engine, int ID) {
    const std::string k = shapeKey(engine, ID);
    return k.empty() ? k : k + "-WriteStars";
}

std::string DataManager::GetLockedStrKey(engine::Engine& engine, int ID) {
    const std::string k = shapeKey(engine, ID);
    return k.empty() ? k : k + "-isLocked";
}

std::string DataManager::GetPathStrKey(engine::Engine& engine, int shapeID, int from, int to) {
    const std::string k = shapeKey(engine, shapeID);
    return k.empty() ? k : k + "-Path-" + std::to_string(from) + "-" + std::to_string(to);
}

namespace {

// Traced and written stars are kept alike; an empty key (no catalogue) keeps nothing.
void saveStarsAt(engine::Engine& engine, const std::string& key, DataManager::StarsNumber stars) {
    if (key.empty()) return;
    engine.prefs().setInt(key, CommonUtil::ShapeStarsNumberEnumToIntNumber(stars));
}

DataManager::StarsNumber starsAt(engine::Engine& engine, const std::string& key) {
    if (key.empty() || !engine.prefs().hasKey(key)) return DataManager::StarsNumber::ZERO;
    return CommonUtil::IntNumberToShapeStarsNumberEnum(engine.prefs().getInt(key));
}

}  // namespace

void DataManager::SaveShapeStars(engine::Engine& engine, int ID, StarsNumber stars) {
    saveStarsAt(engine, GetStarsStrKey(engine, ID), stars);
}

DataManager::StarsNumber DataManager::GetShapeStars(engine::Engine& engine, int ID) {
    return starsAt(engine, GetStarsStrKey(engine, ID));
}

void DataManager::SaveShapeWriteStars(engine::Engine& engine, int ID, StarsNumber stars) {
    saveStarsAt(engine, GetWriteStarsStrKey(engine, ID), stars);
}

DataManager::StarsNumber DataManager::GetShapeWriteStars(engine::Engine& engine, int ID) {
    return starsAt(engine, GetWriteStarsStrKey(engine, ID));
}

void DataManager::SaveShapePathColor(engine::Engine& engine, int ID, int from, int to,
                                     engine::Color color) {
    const std::string key = GetPathStrKey(engine, ID, from, to);
    if (key.empty()) return;
    engine.prefs().setString(key, ColorToString(color));
}

engine::Color DataManager::GetShapePathColor(engine::Engine& engine, int ID, int from, int to) {
    const std::string key = GetPathStrKey(engine, ID, from, to);
    // White stands for no entry. An entry that cannot be read as a colour gives the transparent
    // result of StringRGBAToColor instead.
    if (key.empty() || !engine.prefs().hasKey(key)) return engine::Color::white();
    return CommonUtil::StringRGBAToColor(engine.prefs().getString(key), engine.log());
}

bool DataManager::IsShapeLocked(engine::Engine& engine, int ID) {
    const std::string key = GetLockedStrKey(engine, ID);
    // Without a key or an entry the shape counts as locked, so a shape opens only once an unlocked
    // status has been saved for it.
    if (key.empty() || !engine.prefs().hasKey(key)) return true;
    return CommonUtil::ZeroOneToTrueFalseBool(engine.prefs().getInt(key));
}

void DataManager::SaveShapeLockedStatus(engine::Engine& engine, int ID, bool isLocked) {
    const std::string key = GetLockedStrKey(engine, ID);
    if (key.empty()) return;
    engine.prefs().setInt(key, CommonUtil::TrueFalseBoolToZeroOne(isLocked));
}

void DataManager::ResetGame(engine::Engine& engine) {
    engine.prefs().deleteAll();
}

void DataManager::SaveShapeResult(engine::Engine& engine, const ShapeResult& result) {
    // Opened before the first save, so that every write below belongs to it.
    engine::Preferences::Transaction transaction(engine.prefs());
    const auto number = CommonUtil::ShapeStarsNumberEnumToIntNumber;
    if (result.stars) {
        const StarsNumber best = GetShapeStars(engine, result.ID);
        // A stored THREE survives a new ONE, while a stored ZERO gives way to TWO. The stars are
        // compared as integers, not as enumeration values.
        SaveShapeStars(engine, result.ID,
                       number(best) > number(*result.stars) ? best : *result.stars);
    }
    if (result.writeStars) {
        const StarsNumber best = GetShapeWriteStars(engine, result.ID);
        SaveShapeWriteStars(engine, result.ID,
                            number(best) > number(*result.writeStars) ? best : *result.writeStars);
    }
    // Only ever opens shapes: a shape not in the list keeps its stored status.
    for (int next : result.unlocked) SaveShapeLockedStatus(engine, next, false);
    // Colours replace the stored ones without comparison; strokes not listed keep their old entry.
    for (const StrokeColor& c : result.colors)
        SaveShapePathColor(engine, result.ID, c.from, c.to, c.color);
    // Must stay after the last save, or the writes that follow it would fall outside the single
    // commit.
    transaction.commit();
}

std::string DataManager::ColorToString(engine::Color color) {
    // The counterpart of StringRGBAToColor: (1, 0.5, 0, 1) becomes "1,0.5,0,1". Components must
    // never contain a comma, since the reader splits there.
    return component(color.r) + "," + component(color.g) + "," + component(color.b) + "," +
           component(color.a);
}

}  // namespace lumora
