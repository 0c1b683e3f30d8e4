/*
 * Calls onBack on the first Back press made while `loading` is absent or inactive, and ignores the
 * key from then on.
 */
#include "game/tracing/album/album_back_key.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace lumora {

void AlbumBackKey::update() {
    if (pressed_ || !engine().service<engine::Input>().keyDown(engine::Key::Back)) return;
    if (engine::GameObject* l = loading.get(); l && l->activeInHierarchy()) return;
    pressed_ = true;
    if (onBack) onBack();
}

}  // namespace lumora
