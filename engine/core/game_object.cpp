/*
 * Keeps the object tree, in which each object is owned by its parent's child list or, for a root,
 * by its scene. Destroyed objects stay in those lists until the engine frees them, so child
 * lookups and counts skip them. Calls that can flip an object's activity in the hierarchy compare
 * it before and after and tell the engine only of a real change. Edits to the tree also mark the
 * engine changed, so that the next frame presents.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {
    // The transform skips attach(), so the engine gets no onAttached call for it and it counts as
    // awoken from the start. It must be the first component, since installTransform() replaces
    // slot 0.
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    t->awoken_ = true;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    markDead();
    // Children go first, while this object's transform and other components still exist.
    children_.clear();
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->active_ || g->destroyed_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (active_ == active || destroyed_) return;
    // Under an inactive parent both readings are false, so only the object's own flag changes and
    // the engine hears of no activation.
    const bool wasActive = activeInHierarchy();
    active_ = active;
    engine_->markChanged();
    const bool nowActive = activeInHierarchy();
    if (!wasActive && nowActive) engine_->onActivated(this);
    if (wasActive && !nowActive) engine_->onDeactivated(this);
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (const auto& c : children_)
        if (!c->destroyed_) out.push_back(c.get());
    return out;
}

int GameObject::childCount() const {
    int n = 0;
    for (const auto& c : children_)
        if (!c->destroyed_) ++n;
    return n;
}

GameObject* GameObject::child(int index) const {
    if (index < 0) return nullptr;
    // The index drops only on live children: with A, a destroyed B and C, index 1 passes A, skips
    // B and returns C.
    for (const auto& c : children_)
        if (!c->destroyed_ && index-- == 0) return c.get();
    return nullptr;
}

GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* cur = this;
    while (cur && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        // The first live match is final, with no going back: if two children are named "a" and
        // only the second has a "b", the path "a/b" finds nothing. An empty path also gives null.
        for (const auto& c : cur->children_)
            if (!c->destroyed_ && c->name_ == part) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPosition) {
    if (destroyed_ || newParent == parent_) return;
    // A cycle would leave the object owned by its own subtree and cut off from every scene.
    for (GameObject* g = newParent; g; g = g->parent_)
        if (g == this) {
            engine_->log().warning("Cannot make '" + name_ + "' a child of its own descendant");
            return;
        }
    if (newParent && newParent->destroyed_) return;

    // World matrix, activity and scene all depend on the parent chain, so they are read before the
    // object is unlinked.
    const Affine2 world = transform_->worldMatrix();
    const bool wasActive = activeInHierarchy();
    Scene* oldScene = scene();

    auto& from = parent_ ? parent_->children_ : oldScene->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    // The list holds the owning pointer, so it is moved out first; erasing it in place would
    // delete this object.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);

    if (newParent) {
        newParent->children_.push_back(std::move(self));
        parent_ = newParent;
        scene_ = nullptr;
    } else {
        parent_ = nullptr;
        // An object that loses its parent becomes the last root of the scene it was already in.
        scene_ = oldScene;
        oldScene->roots_.push_back(std::move(self));
    }

    if (keepWorldPosition) {
        const Affine2 pw = newParent ? newParent->transform_->worldMatrix() : Affine2{};
        // Undoing the new parent's matrix gives the local values: for an unrotated, unscaled
        // parent at x 100, a world x of 130 becomes a local x of 30. The z scale keeps its old
        // value.
        const Affine2 local = pw.inverse() * world;
        transform_->setLocalPosition({local.tx, local.ty, local.tz});
        transform_->setLocalRotation(local.rotationDeg());
        const Vec2 s = local.scale();
        transform_->setLocalScale({s.x, s.y, transform_->localScale().z});
    }

    engine_->markChanged();
    const bool nowActive = activeInHierarchy();
    if (!wasActive && nowActive) engine_->onActivated(this);
    if (wasActive && !nowActive) engine_->onDeactivated(this);
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene()->roots_;
    int i = 0;
    for (const auto& c : list) {
        if (c.get() == this) return i;
        if (!c->destroyed_) ++i;
    }
    return -1;
}

void GameObject::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene()->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    // Count live siblings only, so destroyed ones waiting to be freed do not shift the index.
    auto pos = list.begin();
    int live = 0;
    // The object is already out of the list, so the index is its final place: moving A to 2 in A,
    // B, C, D passes B and C and gives B, C, A, D. Too large an index puts it last.
    while (pos != list.end() && live < index) {
        if (!(*pos)->destroyed_) ++live;
        ++pos;
    }
    list.insert(index < 0 ? list.begin() : pos, std::move(self));
    engine_->markChanged();
}

void GameObject::setAsLastSibling() {
    auto& list = parent_ ? parent_->children_ : scene()->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    std::rotate(it, it + 1, list.end());
    engine_->markChanged();
}

void GameObject::sendMessage(std::string_view name, const MessageArg& arg) {
    if (destroyed_) return;
    // A handler may add components and so reallocate the vector, which is why the loop goes by
    // index and reads the size anew; components added meanwhile are reached too.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->destroyed_ && c->enabled_) c->deliver(name, arg);
        if (destroyed_) return;
    }
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    engine_->markChanged();
    // Told last, when the component is linked to its object and already in the list.
    engine_->onAttached(raw);
}

void GameObject::installTransform(std::unique_ptr<Transform> t) {
    Transform* old = transform_;
    t->gameObject_ = this;
    t->awoken_ = true;
    t->setLocalPosition(old->localPosition());
    t->setLocalRotation(old->localRotation());
    t->setLocalScale(old->localScale());
    transform_ = t.get();
    // This frees the old transform, so its local values are copied and transform_ is redirected
    // before it. Pointers kept to the old one are invalid afterwards.
    components_[0] = std::move(t);
    engine_->markChanged();
}

}  // namespace engine
