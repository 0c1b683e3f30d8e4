#pragma once

#include <string>

#include "game/intro/intro_browser.h"

namespace lumora {

// The letter browser: the thirty letters, their names spoken by the letter-name voices.
class IntroController : public IntroBrowser {
  public:
    IntroController();

  protected:
    std::string label(int item) const override;
    void speak(const std::string& nama) override;
};

}  // namespace lumora
