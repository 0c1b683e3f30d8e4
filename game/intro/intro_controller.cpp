#include "game/intro/intro_controller.h"

#include "game/core/root.h"

namespace lumora {

IntroController::IntroController() {
    const auto& names = Root::letterNames();
    kumpulanNama.assign(names.begin(), names.end());
    // Right to left: the first letter sits at the strip's right end. Entry 0 is never used.
    posisiObjekDalamScroll = {0,     0,     0.03f, 0.07f, 0.13f, 0.16f, 0.19f, 0.23f,
                              0.26f, 0.29f, 0.33f, 0.36f, 0.39f, 0.43f, 0.46f, 0.49f,
                              0.53f, 0.56f, 0.59f, 0.63f, 0.66f, 0.69f, 0.73f, 0.76f,
                              0.79f, 0.83f, 0.86f, 0.89f, 0.93f, 0.96f, 1};
}

std::string IntroController::label(int item) const {
    return kumpulanNama[static_cast<std::size_t>(item)];
}

void IntroController::speak(const std::string& nama) {
    if (Root* root = Root::instance.get()) root->playNamaHuruf(nama);
}

}  // namespace lumora
