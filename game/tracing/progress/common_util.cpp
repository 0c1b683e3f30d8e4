/*
 * Gathers conversions, rectangle arithmetic, object lookups and small audio and colour helpers,
 * none of which keeps state between calls. The pairs of conversions give stored integers and
 * strings a fixed meaning, and unknown values fall back to a defined result. Most object helpers
 * accept a null pointer and then do nothing or return an empty result; CompareGameObjects is an
 * exception and needs two real objects.
 */
#include "game/tracing/progress/common_util.h"

#include <algorithm>
#include <charconv>
#include <locale>

#include "engine/audio/audio_source.h"
#include "engine/core/charconv.h"
#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"

namespace lumora {

int CommonUtil::TrueFalseBoolToZeroOne(bool value) {
    return value ? 1 : 0;
}

bool CommonUtil::ZeroOneToTrueFalseBool(int value) {
    return value == 1;
}

int CommonUtil::ShapeStarsNumberEnumToIntNumber(StarsNumber starsNumber) {
    switch (starsNumber) {
        case StarsNumber::ZERO:
            return 0;
        case StarsNumber::ONE:
            return 1;
        case StarsNumber::TWO:
            return 2;
        case StarsNumber::THREE:
            return 3;
    }
    // Reached only by a value cast from outside the enumeration. Callers that count or compare see
    // it as less than zero stars.
    return -1;
}

CommonUtil::StarsNumber CommonUtil::IntNumberToShapeStarsNumberEnum(int starsNumber) {
    switch (starsNumber) {
        case 1:
            return StarsNumber::ONE;
        case 2:
            return StarsNumber::TWO;
        case 3:
            return StarsNumber::THREE;
        default:
            return StarsNumber::ZERO;
    }
}

void CommonUtil::SetSize(engine::ui::RectTransform* rect, engine::Vec2 newSize) {
    if (!rect) return;
    const engine::Vec2 size = rect->size();
    const engine::Vec2 delta = newSize - size;
    const engine::Vec2 pivot = rect->pivot();
    // The growth is shared out by the pivot: with pivot x 0.5, going from width 100 to 200 moves
    // the left offset by -50 and the right one by +50. With pivot x 0 the whole 100 goes to the
    // right.
    rect->setOffsetMin(rect->offsetMin() - engine::Vec2{delta.x * pivot.x, delta.y * pivot.y});
    rect->setOffsetMax(rect->offsetMax() +
                       engine::Vec2{delta.x * (1 - pivot.x), delta.y * (1 - pivot.y)});
}

engine::Rect CommonUtil::RectTransformToScreenSpace(const engine::ui::RectTransform* rect) {
    if (!rect) return {};
    const engine::Vec2 scale = rect->worldScale();
    const engine::Vec2 size = rect->size();
    const engine::Vec3 p = rect->position();
    // Only y is turned over, since the result counts from the opposite edge: on a screen 1080
    // high, a world y of 300 becomes 780.
    return {p.x, rect->engine().screenSize().y - p.y, size.x * scale.x, size.y * scale.y};
}

std::vector<engine::GameObject*> CommonUtil::FindGameObjectsOfTag(const engine::Engine& engine,
                                                                  const std::string& tag) {
    std::vector<engine::GameObject*> found = engine.findAllWithTag(tag);
    // Objects with equal names may come out in any order, because std::sort is not stable; give
    // them distinct names where the order matters.
    std::sort(found.begin(), found.end(),
              [](const engine::GameObject* a, const engine::GameObject* b) {
                  return CompareGameObjects(a, b) < 0;
              });
    return found;
}

engine::GameObject* CommonUtil::FindChildByTag(const engine::GameObject* parent,
                                               const std::string& childTag) {
    // An empty tag finds nothing, rather than matching children whose own tag is empty.
    if (!parent || childTag.empty()) return nullptr;
    for (engine::GameObject* child : parent->children())
        if (child->tag() == childTag) return child;
    return nullptr;
}

std::vector<engine::GameObject*> CommonUtil::FindChildrenByTag(const engine::GameObject* parent,
                                                               const std::string& childTag) {
    std::vector<engine::GameObject*> found;
    if (!parent || childTag.empty()) return found;
    for (engine::GameObject* child : parent->children())
        if (child->tag() == childTag) found.push_back(child);
    return found;
}

int CommonUtil::CompareGameObjects(const engine::GameObject* a, const engine::GameObject* b) {
    const std::string& x = a->name();
    const std::string& y = b->name();
    // The reference stays valid after the temporary locale is gone, because the global locale
    // still holds the facet. Changing the global locale can change the order of names.
    const auto& collate = std::use_facet<std::collate<char>>(std::locale());
    return collate.compare(x.data(), x.data() + x.size(), y.data(), y.data() + y.size());
}

void CommonUtil::EnableChildern(engine::GameObject* parent) {
    if (!parent) return;
    // Sets the flag on direct children only; the parent's own flag is untouched.
    for (engine::GameObject* child : parent->children()) child->setActive(true);
}

void CommonUtil::DisableChildern(engine::GameObject* parent) {
    if (!parent) return;
    for (engine::GameObject* child : parent->children()) child->setActive(false);
}

engine::Color CommonUtil::StringRGBAToColor(const std::string& rgba, engine::Log& log) {
    if (rgba.empty()) return engine::Color::clear();
    float parts[4];
    std::size_t pos = 0;
    for (int k = 0; k < 4; ++k) {
        // After the last piece pos is size + 1, so "1,0.5,0" stops here with pos 8 against a size
        // of 7. "1,0,0," has pos 6 equal to its size 6, goes on with an empty piece and is refused
        // below as not a number.
        if (pos > rgba.size()) {
            log.warning("The colour '" + rgba + "' has fewer than four components");
            return engine::Color::clear();
        }
        // Without a further comma, find returns npos and min turns it into the end of the text, so
        // the last piece needs no special case.
        const std::size_t comma = std::min(rgba.find(',', pos), rgba.size());
        const char* first = rgba.data() + pos;
        const char* last = rgba.data() + comma;
        // from_chars reads a point as decimal separator whatever the locale says.
        const auto [end, ec] = engine::fromChars(first, last, parts[k]);
        // The whole piece must be consumed: "0.5x" parses as 0.5 but leaves end short of last, so
        // the colour is refused instead of being half read.
        if (ec != std::errc() || end != last || first == last) {
            log.warning("The colour '" + rgba + "' has a component that is not a number: '" +
                        std::string(first, last) + "'");
            return engine::Color::clear();
        }
        pos = comma + 1;
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

std::string CommonUtil::IntToString(int value) {
    return value <= 9 ? "0" + std::to_string(value) : std::to_string(value);
}

void CommonUtil::PlayOneShotClipAt(engine::Engine& engine, const engine::AudioClipPtr& clip,
                                   engine::Vec3 position, float volume) {
    if (!clip || volume == 0) return;
    engine::AudioSource::playClipAtPoint(engine, clip, position, volume);
}

engine::Color CommonUtil::GetRandomColor(engine::Engine& engine) {
    // Channels are whole steps of 1/255, drawn separately; alpha is fixed at 1, so the colour is
    // opaque.
    auto channel = [&engine] { return static_cast<float>(engine.random().range(0, 255)) / 255.0f; };
    const float r = channel(), g = channel(), b = channel();
    return {r, g, b, 1};
}

void CommonUtil::CopyRectTransform(const engine::ui::RectTransform* first,
                                   engine::ui::RectTransform* second) {
    // Copies the anchored position, anchors and pivot. The size is not copied, so set it
    // separately if the two must match.
    if (!first || !second) return;
    second->setAnchoredPosition3D(first->anchoredPosition3D());
    second->setAnchorMax(first->anchorMax());
    second->setAnchorMin(first->anchorMin());
    second->setPivot(first->pivot());
}

engine::Vec2 CommonUtil::GetCentroid(const std::vector<engine::Vec3>& points) {
    float x = 0, y = 0;
    for (const auto& p : points) {
        x += p.x;
        y += p.y;
    }
    // For (0, 0) and (4, 2) the sums 4 and 2 over 2 points give (2, 1); z plays no part. Check for
    // an empty list before calling.
    const float n = static_cast<float>(points.size());
    return {x / n, y / n};
}

}  // namespace lumora
