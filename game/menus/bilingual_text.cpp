#include "game/menus/bilingual_text.h"

#include "engine/ui/graphic.h"
#include "game/core/root.h"

namespace lumora {

void BilingualText::start() {
    apply();
}

void BilingualText::apply() {
    auto* text = getComponent<engine::ui::Text>();
    const Root* root = Root::instance.get();
    if (!text || !root) return;
    if (root->noBahasa == 1)
        text->setText(indonesian);
    else if (root->noBahasa == 2)
        text->setText(english);
}

}  // namespace lumora
