/*
 * Flattens the object trees into one JSON array in pre-order: an object's entry comes before its
 * children's, and its path is handed down as their prefix, which spares them the walk up the
 * parents that objectPath makes.
 */
#include "engine/core/tree_dump.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace engine {

std::string objectPath(const GameObject& obj) {
    std::string path = obj.name();
    for (const GameObject* p = obj.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

namespace {

void dumpObject(const GameObject& g, const std::string& prefix, nlohmann::json& out) {
    const std::string path = prefix.empty() ? g.name() : prefix + "/" + g.name();
    nlohmann::json o = nlohmann::json::object();
    o["path"] = path;
    o["active"] = g.activeInHierarchy();
    // An entry without a tag key stands for the tag "Untagged".
    if (g.tag() != "Untagged") o["tag"] = g.tag();
    for (const auto& c : g.allComponents())
        if (c->alive()) c->describe(o);
    out.push_back(std::move(o));
    for (GameObject* ch : g.children()) dumpObject(*ch, path, out);
}

}  // namespace

nlohmann::json dumpTree(const Engine& engine) {
    nlohmann::json out = nlohmann::json::array();
    for (GameObject* r : engine.allRoots()) dumpObject(*r, "", out);
    return out;
}

}  // namespace engine
