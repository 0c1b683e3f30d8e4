/*
 * Makes one album page from the template: it is placed under the parent, named, told its index and
 * given a fixed number of grid columns. A copy that lacks a Group or a grid is still returned,
 * with just that setting left out.
 */
#include "game/tracing/album/group.h"

#include "engine/core/engine.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "game/tracing/progress/common_util.h"

namespace lumora {

engine::GameObject* Group::CreateGroup(engine::Engine& engine,
                                       const engine::Template& levelsGroupPrefab,
                                       engine::GameObject* groupsParent, int groupIndex,
                                       int columnsPerGroup) {
    if (!levelsGroupPrefab) {
        engine.log().warning("No group template to make group " + std::to_string(groupIndex));
        return nullptr;
    }
    engine::GameObject* g = engine.instantiate(levelsGroupPrefab, groupsParent);
    if (!g) return nullptr;
    g->setName("Group-" + CommonUtil::IntToString(groupIndex + 1));
    g->transform().setLocalScale({1, 1, 1});
    if (engine::ui::RectTransform* rt = engine::ui::rectOf(g)) {
        // Zero offsets lay the page's edges on its anchors, whatever offsets the template carries.
        rt->setOffsetMin({0, 0});
        rt->setOffsetMax({0, 0});
    }
    if (Group* group = g->getComponent<Group>())
        group->Index = groupIndex;
    else
        engine.log().warning(g->name() + " has no Group");
    // Fixing the columns leaves the number of rows to follow from the number of cells.
    if (auto* grid = g->getComponent<engine::ui::GridLayoutGroup>()) {
        grid->setConstraint(engine::ui::GridConstraint::FixedColumnCount);
        grid->setConstraintCount(columnsPerGroup);
    }
    return g;
}

}  // namespace lumora
