/*
 * Maps scene names to the functions that build them on an engine.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Engine;

// Each layout defines the scene it builds under its name.
class SceneRegistry {
  public:
    using Build = std::function<void(Engine&)>;
    // Defining a name again replaces its earlier builder.
    void define(const std::string& name, Build build) { builds_[name] = std::move(build); }
    bool has(const std::string& name) const { return builds_.count(name) != 0; }
    // Null for an unknown name. The pointer survives later additions, since map entries do not
    // move.
    const Build* find(const std::string& name) const {
        auto it = builds_.find(name);
        return it == builds_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        // The map is ordered, so the names come out sorted.
        for (const auto& [n, b] : builds_) out.push_back(n);
        return out;
    }

  private:
    std::map<std::string, Build> builds_;
};

}  // namespace engine
