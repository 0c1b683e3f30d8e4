#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace engine {

class Engine;
class GameObject;

// The scene tree as the command line prints it: one entry per object with its path, active
// state, tag and what its components describe of themselves.
nlohmann::json dumpTree(const Engine& engine);
std::string objectPath(const GameObject& obj);

}  // namespace engine
