#include "game/intro/intro2_controller.h"

#include "game/core/root.h"

namespace lumora {

Intro2Controller::Intro2Controller() {
    const auto& names = Root::numberNames();
    kumpulanNama.assign(names.begin(), names.end());
    // The last two numerals are twice as far apart as the others. Entry 0 is never used.
    posisiObjekDalamScroll = {0,     0,     0.18f, 0.27f, 0.36f, 0.45f,
                              0.54f, 0.63f, 0.72f, 0.81f, 0.9f,  1};
}

std::string Intro2Controller::label(int item) const {
    // Appended into one string: GCC 12 at -O3 takes the chain of temporaries of
    // "[" + to_string(n) + "] " for an overflow.
    std::string out;
    out.reserve(24);
    out.push_back('[');
    out.append(std::to_string(item));
    out.append("] ");
    if (item >= 0 && static_cast<std::size_t>(item) < kumpulanNama.size())
        out.append(kumpulanNama[static_cast<std::size_t>(item)]);
    return out;
}

void Intro2Controller::speak(const std::string& nama) {
    if (Root* root = Root::instance.get()) root->playNamaAngka(nama);
}

}  // namespace lumora
