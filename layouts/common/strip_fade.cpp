/*
 * Recomputes the opacity of the strip's buttons from their world rectangles in `lateUpdate`, so it
 * works with the positions left by that frame's earlier updates.
 */
#include "layouts/common/strip_fade.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

namespace layouts {

namespace ui = engine::ui;

void StripFade::lateUpdate() {
    if (!view || !content) return;
    const ui::RectTransform* viewRect = ui::rectOf(view.get());
    if (!viewRect) return;
    const engine::Rect v = viewRect->worldRect();
    const float screenWidth = engine().screenSize().x;
    // A side counts as inside only when more than 1 unit from the window's edge; otherwise nothing
    // fades there.
    const bool leftInside = v.x > 1, rightInside = v.x + v.width < screenWidth - 1;
    for (engine::GameObject* child : content->children()) {
        auto* button = child->getComponent<ui::Button>();
        const ui::RectTransform* rt = ui::rectOf(child);
        if (!button || !rt) continue;
        const engine::Rect r = rt->worldRect();
        const float middle = r.x + r.width / 2;
        float alpha = 1;
        if (r.width > 0) {
            // A button 100 wide whose middle is 25 inside the side gets 25 / 50 = 0.5. Zero width
            // skips the division and stays opaque.
            const float half = r.width / 2;
            if (leftInside) alpha = std::min(alpha, (middle - v.x) / half);
            if (rightInside) alpha = std::min(alpha, (v.x + v.width - middle) / half);
        }
        alpha = std::clamp(alpha, 0.0f, 1.0f);
        ui::ColorBlock colors = button->colors();
        // Colours are set again only when the opacity has changed.
        if (colors.normal.a != alpha) {
            colors.normal.a = alpha;
            colors.pressed.a = alpha;
            button->setColors(colors);
        }
        for (engine::GameObject* part : child->children())
            if (auto* g = part->getComponent<ui::Graphic>()) g->setTint({1, 1, 1, alpha});
    }
}

}  // namespace layouts
