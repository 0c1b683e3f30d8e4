#pragma once

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/ref.h"

namespace engine {

namespace detail {

// Arguments are kept by value; a pointer to an object or component is kept as a Ref, so a
// bound call never reaches something that has been destroyed since it was bound.
template <class A>
struct BoundArg {
    using Stored = A;
    static Stored keep(A a) { return a; }
    static bool alive(const Stored&) { return true; }
    static A use(const Stored& s) { return s; }
};

template <class P>
requires std::is_base_of_v<Object, P>
struct BoundArg<P*> {
    using Stored = Ref<P>;
    static Stored keep(P* p) { return Ref<P>(p); }
    static bool alive(const Stored& s) { return static_cast<bool>(s); }
    static P* use(const Stored& s) { return s.get(); }
};

}  // namespace detail

// A call of a component's method that holds the component through a Ref: once the
// component (or a pointer argument) is gone, calling it does nothing. This is how buttons,
// events and delayed actions are wired; a lambda holding a raw pointer is not.
template <class T, class U, class... Params, class... Args>
requires std::is_base_of_v<U, T> &&
    (sizeof...(Params) == sizeof...(Args)) std::function<void()> bind(T* target,
                                                                      void (U::*method)(Params...),
                                                                      Args&&... args) {
    using Tuple = std::tuple<typename detail::BoundArg<std::decay_t<Params>>::Stored...>;
    Tuple kept{detail::BoundArg<std::decay_t<Params>>::keep(std::forward<Args>(args))...};
    return [ref = Ref<T>(target), method, kept = std::move(kept)]() {
        T* t = ref.get();
        if (!t) return;
        const bool argsAlive = std::apply(
            [](const auto&... a) {
                return (detail::BoundArg<std::decay_t<Params>>::alive(a) && ... && true);
            },
            kept);
        if (!argsAlive) return;
        std::apply(
            [t, method](const auto&... a) {
                (t->*method)(detail::BoundArg<std::decay_t<Params>>::use(a)...);
            },
            kept);
    };
}

}  // namespace engine
