#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A tree of game objects. The engine holds the loaded scene and the persistent one, whose
// objects survive every load.
class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    std::vector<GameObject*> roots() const;  // live roots in order
    const std::vector<std::unique_ptr<GameObject>>& rootSlots() const { return roots_; }

  private:
    friend class Engine;
    friend class GameObject;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
