#pragma once

#include <functional>
#include <string>

namespace engine {

class Engine;
class GameObject;

// A recipe that builds a fresh copy each time it is instantiated (Engine::instantiate).
struct Template {
    std::string name;
    std::function<GameObject*(Engine&, GameObject* parent)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
