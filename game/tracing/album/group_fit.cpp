/*
 * Scales a group by the smaller of the width and height ratios of page to block, capped at 1. A
 * block of 1200 by 500 on a page of 900 by 600 gives min(1, 0.75, 1.2) = 0.75.
 */
#include "game/tracing/album/group_fit.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace lumora {

void GroupFit::lateUpdate() {
    const auto* grid = getComponent<engine::ui::GridLayoutGroup>();
    const engine::ui::RectTransform* rt = engine::ui::rectOf(&gameObject());
    if (!grid || !rt) return;
    const engine::Vec2 block = grid->preferredSize();
    const engine::Vec2 page = rt->size();
    float k = 1;
    if (block.x > 0 && page.x > 0) k = std::min(k, page.x / block.x);
    if (block.y > 0 && page.y > 0) k = std::min(k, page.y / block.y);
    if (transform().localScale().x != k) transform().setLocalScale({k, k, 1});
}

}  // namespace lumora
