#pragma once

#include <string>

#include "game/intro/intro_browser.h"

namespace lumora {

// The number browser: the numerals 0 to 10, labelled "[n] NAME" and spoken by the
// number-name voices.
class Intro2Controller : public IntroBrowser {
  public:
    Intro2Controller();

  protected:
    std::string label(int item) const override;
    void speak(const std::string& nama) override;
};

}  // namespace lumora
