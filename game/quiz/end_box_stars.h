#pragma once

namespace lumora {

// The star state an end box plays for a score of 0 to 100; nullptr when the score earns none
// and the stars stay as the layout left them.
const char* endBoxStarState(int totalSkor);

}  // namespace lumora
