/*
 * Answers sprite sizes by name from two maps: sizes added by hand come first, then the remembered
 * answers of an optional resolver. Changes to either source raise the generation and mark the
 * engine as changed, so users know to look again.
 */
#include "engine/ui/sprite_catalog.h"

#include "engine/core/engine.h"
#include "engine/core/tree_dump.h"

namespace engine::ui {

void SpriteCatalog::add(const std::string& name, Vec2 nativeSize) {
    sizes_[name] = nativeSize;
    resolved_.erase(name);
    ++generation_;
    engine_.markChanged();
}

void SpriteCatalog::remove(const std::string& name) {
    sizes_.erase(name);
    resolved_.erase(name);
    ++generation_;
    engine_.markChanged();
}

// Borders, the resolver and the record of warnings given are kept.
void SpriteCatalog::clear() {
    sizes_.clear();
    resolved_.clear();
    ++generation_;
    engine_.markChanged();
}

void SpriteCatalog::setBorder(const std::string& name, SpriteBorder border) {
    if (border.empty())
        borders_.erase(name);
    else
        borders_[name] = border;
    // The generation stays the same, since a border alters neither a sprite's existence nor its
    // size.
    engine_.markChanged();
}

SpriteBorder SpriteCatalog::border(const std::string& name) const {
    auto it = borders_.find(name);
    return it == borders_.end() ? SpriteBorder{} : it->second;
}

void SpriteCatalog::setResolver(Resolver r) {
    resolver_ = std::move(r);
    resolved_.clear();
    ++generation_;
    engine_.markChanged();
}

const Vec2* SpriteCatalog::lookup(const std::string& name) const {
    if (name.empty()) return nullptr;
    if (auto it = sizes_.find(name); it != sizes_.end()) return &it->second;
    if (!resolver_) return nullptr;
    auto it = resolved_.find(name);
    // A "no" is stored as an empty optional, so the resolver is not asked again for a missing name
    // until that entry is dropped.
    if (it == resolved_.end()) it = resolved_.emplace(name, resolver_(name)).first;
    return it->second ? &*it->second : nullptr;
}

std::optional<Vec2> SpriteCatalog::nativeSize(const std::string& name) const {
    const Vec2* s = lookup(name);
    return s ? std::optional<Vec2>(*s) : std::nullopt;
}

bool SpriteCatalog::check(const std::string& name, const GameObject* user) {
    if (name.empty()) return true;
    if (lookup(name)) return true;
    // The insertion succeeds only the first time, which limits the warning to one per name.
    if (warned_.insert(name).second) {
        std::string text = "Sprite \"" + name + "\" is missing; it is drawn as nothing";
        if (user) text += " (first asked for by \"" + objectPath(*user) + "\")";
        engine_.log().warning(text);
    }
    return false;
}

}  // namespace engine::ui
