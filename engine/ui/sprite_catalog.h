#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/math.h"
#include "engine/core/service.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// The parts of a sprite kept at their size when it is drawn sliced, in the sprite's pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return !(left > 0 || bottom > 0 || right > 0 || top > 0); }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

// Sprites by name with their native size in pixels, so that Image::setNativeSize works
// without a screen. Layouts (or the asset set-up) add the names they use; a backend that
// loads pictures can answer for the names nobody added through a resolver. A name that is
// neither added nor resolved is missing: an image showing it draws nothing, and the first
// image to ask for it writes one warning for that name.
class SpriteCatalog : public Service {
  public:
    using Resolver = std::function<std::optional<Vec2>(const std::string& name)>;

    using Service::Service;

    void add(const std::string& name, Vec2 nativeSize);
    void remove(const std::string& name);
    void clear();
    // Asked once for each name that was not added; its answers (missing too) are kept.
    void setResolver(Resolver r);

    bool has(const std::string& name) const { return lookup(name) != nullptr; }
    std::optional<Vec2> nativeSize(const std::string& name) const;
    // Whether the sprite exists; a missing one is warned about once per name. The object is
    // named in the warning. An empty name is no sprite (a plain rectangle), not a missing one.
    bool check(const std::string& name, const GameObject* user = nullptr);
    // The border a sliced image of that sprite keeps (empty when none was set).
    void setBorder(const std::string& name, SpriteBorder border);
    SpriteBorder border(const std::string& name) const;

    // Changes whenever names are added or removed, so images can re-check cheaply.
    unsigned generation() const { return generation_; }

  private:
    const Vec2* lookup(const std::string& name) const;

    std::unordered_map<std::string, Vec2> sizes_;
    std::unordered_map<std::string, SpriteBorder> borders_;
    mutable std::unordered_map<std::string, std::optional<Vec2>> resolved_;
    std::unordered_set<std::string> warned_;
    Resolver resolver_;
    unsigned generation_ = 1;
};

}  // namespace engine::ui
