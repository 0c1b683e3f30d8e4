#pragma once

#include <string>

#include "engine/core/component.h"

namespace lumora {

// The language flag of the options box: shows the flag of the language in use.
class ChangeSprite : public engine::Component {
  public:
    // Sprite names, set by the layout.
    std::string indoSprite;
    std::string engSprite;

    void start() override;
    // The first image on this object or below it shows the flag of Root.noBahasa.
    void ubahGambar();
};

}  // namespace lumora
