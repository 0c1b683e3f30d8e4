#include "game/menus/consent_dialog.h"

#include "engine/core/engine.h"
#include "engine/prefs/preferences.h"
#include "game/core/root.h"

namespace lumora {

void ConsentDialog::start() {
    gameObject().setActive(wanted());
}

bool ConsentDialog::wanted() const {
    const Root* root = Root::instance.get();
    // The first-start box shows alone; the dialog waits for the menu proper.
    if (!root || root->starter) return false;
    return !engine().prefs().hasKey("GDPR");
}

}  // namespace lumora
