/*
 * Builds UI objects by replacing a new object's transform with a RectTransform, and canvases by
 * adding a Canvas to such a root object and binding it at once.
 */
#include "engine/ui/ui.h"

#include "engine/core/engine.h"

namespace engine::ui {

void installUi(Engine& engine) {
    engine.service<EventSystem>();
}

GameObject* createUiObject(Engine& engine, std::string name, GameObject* parent) {
    GameObject* g = engine.createObject(std::move(name), parent);
    RectTransform* rt = g->replaceTransform<RectTransform>();
    rt->setAnchoredPosition3D({0, 0, 0});
    return g;
}

GameObject* createCanvas(Engine& engine, std::string name) {
    GameObject* g = createUiObject(engine, std::move(name), nullptr);
    g->addComponent<Canvas>()->bind();
    return g;
}

}  // namespace engine::ui
