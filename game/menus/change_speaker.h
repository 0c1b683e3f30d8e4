#pragma once

#include <string>

#include "engine/core/component.h"

namespace lumora {

// The speaker of the music button. It has no start step: the layout's picture stands until
// the music button is pressed.
class ChangeSpeaker : public engine::Component {
  public:
    // Sprite names, set by the layout.
    std::string onSprite;
    std::string offSprite;

    // The first image on this object or below it shows whether the music is on.
    void ubahGambar();
};

}  // namespace lumora
