#pragma once

#include <string>

#include "engine/core/component.h"

namespace lumora {

// A caption of the menus that has no controller field: shows its Indonesian or English
// wording by Root.noBahasa when its screen starts (a language change shows at the next load,
// like the controllers' own texts).
class BilingualText : public engine::Component {
  public:
    std::string indonesian;
    std::string english;

    void start() override;
    void apply();
};

}  // namespace lumora
