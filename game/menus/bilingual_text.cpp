/*
 * Picks one of two stored wordings by Root's language value; without Root, or with any other
 * value, the text already on the component stays.
 */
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
    if (root->noBahasa == Root::kIndonesian)
        text->setText(indonesian);
    else if (root->noBahasa == Root::kEnglish)
        text->setText(english);
}

}  // namespace lumora
