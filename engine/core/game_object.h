#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/message.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Engine;
class Scene;

class GameObject : public Object {
  public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    // Taken out of the game by destroy(); freed at the end of the frame.
    bool destroyed() const { return destroyed_; }

    Engine& engine() const { return *engine_; }
    Scene* scene() const;
    Transform& transform() const { return *transform_; }

    GameObject* parent() const { return parent_; }
    // Live children in sibling order.
    std::vector<GameObject*> children() const;
    int childCount() const;
    GameObject* child(int index) const;  // live children only; nullptr out of range
    // Direct child by name, or a path "a/b/c" of them (inactive ones included).
    GameObject* findChild(std::string_view path) const;
    void setParent(GameObject* newParent, bool keepWorldPosition = false);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    // The UI form of this object's transform; replaces a plain Transform.
    template <class T>
    T* replaceTransform() {
        auto t = std::make_unique<T>();
        T* raw = t.get();
        installTransform(std::move(t));
        return raw;
    }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth-first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (destroyed_ || (!includeInactive && !activeInHierarchy())) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (const auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then its parents.
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& allComponents() const { return components_; }

    // Calls every handler of that name on this object's live components; none is no error.
    void sendMessage(std::string_view name, const MessageArg& arg = {});

  private:
    friend class Engine;
    friend class Scene;

    void attach(std::unique_ptr<Component> c);
    void installTransform(std::unique_ptr<Transform> t);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (destroyed_ || (!includeInactive && !activeInHierarchy())) return;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& ch : children_) ch->collectInChildren<T>(out, includeInactive);
    }

    Engine* engine_;
    Scene* scene_ = nullptr;  // set on roots; children ask their root
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
    std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}

// Shows or hides an object that may be gone; nothing when it is.
inline void setActive(const Ref<GameObject>& g, bool on) {
    if (g) g->setActive(on);
}

}  // namespace engine
