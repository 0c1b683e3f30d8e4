#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/template.h"

namespace lumora {

// Creates the persistent objects a screen needs when they do not exist yet.
class SingletonManager : public engine::Component {
  public:
    std::vector<engine::Template> values;

    void awake() override;
    // For each template, in order: a copy named exactly as the template, unless an object of
    // that name exists.
    void InitManagers();
};

}  // namespace lumora
