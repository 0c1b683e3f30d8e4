#include "game/menus/latihan.h"

#include "engine/core/engine.h"

namespace lumora {

void Latihan::start() {
    for (char c : text) engine().log().info(std::string(1, c));
}

}  // namespace lumora
