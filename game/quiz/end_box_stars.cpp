#include "game/quiz/end_box_stars.h"

namespace lumora {

const char* endBoxStarState(int totalSkor) {
    if (totalSkor >= 70) return "Bintang3";
    if (totalSkor >= 51) return "Bintang2";
    if (totalSkor >= 21) return "Bintang1";
    return nullptr;
}

}  // namespace lumora
