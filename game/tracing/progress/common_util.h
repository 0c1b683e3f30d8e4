#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "game/tracing/progress/shapes_manager.h"

namespace engine {
class Engine;
class GameObject;
class Log;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace lumora {

// Stateless helpers of the album and the tracing screen.
struct CommonUtil {
    using StarsNumber = ShapesManager::Shape::StarsNumber;

    static int TrueFalseBoolToZeroOne(bool value);
    // True for 1 only.
    static bool ZeroOneToTrueFalseBool(int value);
    // -1 for a value outside the enumeration.
    static int ShapeStarsNumberEnumToIntNumber(StarsNumber starsNumber);
    // ZERO for anything but 1, 2 and 3.
    static StarsNumber IntNumberToShapeStarsNumberEnum(int starsNumber);

    // Resizes around the pivot: the pivot point stays where it is.
    static void SetSize(engine::ui::RectTransform* rect, engine::Vec2 newSize);
    // (world x, screen height - world y, width and height times the world scale).
    static engine::Rect RectTransformToScreenSpace(const engine::ui::RectTransform* rect);

    // Every active object with the tag, sorted by name.
    static std::vector<engine::GameObject*> FindGameObjectsOfTag(const engine::Engine& engine,
                                                                 const std::string& tag);
    // The first direct child with the tag; grandchildren are not looked at.
    static engine::GameObject* FindChildByTag(const engine::GameObject* parent,
                                              const std::string& childTag);
    static std::vector<engine::GameObject*> FindChildrenByTag(const engine::GameObject* parent,
                                                              const std::string& childTag);
    // Names compared as text in the current locale's order: negative, zero or positive.
    static int CompareGameObjects(const engine::GameObject* a, const engine::GameObject* b);
    static void EnableChildern(engine::GameObject* parent);
    static void DisableChildern(engine::GameObject* parent);

    // "r,g,b,a" with a point as decimal separator, whatever the locale; pieces after the fourth
    // are ignored. Anything else gives (0, 0, 0, 0), with a log line unless the text is empty.
    static engine::Color StringRGBAToColor(const std::string& rgba, engine::Log& log);
    // "07" for 7, "12" for 12.
    static std::string IntToString(int value);

    // Plays the clip once on its own object at `position`; nothing for no clip or a volume of 0.
    static void PlayOneShotClipAt(engine::Engine& engine, const engine::AudioClipPtr& clip,
                                  engine::Vec3 position, float volume);
    static engine::Color GetRandomColor(engine::Engine& engine);
    static void CopyRectTransform(const engine::ui::RectTransform* first,
                                  engine::ui::RectTransform* second);
    // Mean x and y of the points (not a number for none).
    static engine::Vec2 GetCentroid(const std::vector<engine::Vec3>& points);
};

}  // namespace lumora
