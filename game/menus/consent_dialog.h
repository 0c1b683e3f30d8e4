#pragma once

#include "engine/core/component.h"

namespace lumora {

// Sits on the advertising-consent dialog of the main menu: the dialog is up on the menu (once
// the language has been chosen) until the child has agreed, which stores the key "GDPR".
// Agreeing reloads the menu, so the choice is made once, when the screen starts.
class ConsentDialog : public engine::Component {
  public:
    void start() override;
    // Whether the dialog belongs on the screen now.
    bool wanted() const;
};

}  // namespace lumora
