#pragma once

#include <string>

#include "engine/core/component.h"

namespace lumora {

// A debugging aid: writes its sample text to the log, one character a line.
class Latihan : public engine::Component {
  public:
    void start() override;

  private:
    std::string text = "Latihan";
};

}  // namespace lumora
