#pragma once

#include <memory>

namespace engine {

// Shared liveness flag of a game object or component. Weak references watch it, so a
// reference reads empty as soon as its target is destroyed, long before it is freed.
struct Life {
    bool alive = true;
};

class Object {
  public:
    Object() : life_(std::make_shared<Life>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    bool alive() const { return life_->alive; }
    std::weak_ptr<Life> lifeToken() const { return life_; }

  protected:
    void markDead() { life_->alive = false; }

  private:
    std::shared_ptr<Life> life_;
};

// Weak reference to a game object or a component: empty once the target is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = p->lifeToken();
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const {
        auto l = life_.lock();
        return (l && l->alive) ? ptr_ : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<Life> life_;
};

}  // namespace engine
