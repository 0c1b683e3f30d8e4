#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace lumora {

// A colour button of the tracing screen: strokes begun with it take its colour.
class Pencil : public engine::Component {
  public:
    engine::Color value{1, 1, 1, 1};

    void start() override;
    void EnableSelection();
    void DisableSelection();
};

}  // namespace lumora
