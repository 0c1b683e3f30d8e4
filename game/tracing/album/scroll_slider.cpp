/*
 * Slides the album's content to the chosen page and keeps the dots, the arrow buttons and the page
 * label in step with it. Init() gathers the tagged groups and pointers, so they must exist before
 * it runs. Keys and fast swipes go through stepGroup, slow releases through OnDragEnd's search for
 * the nearest page, and all of them end in GoToCurrentGroup. That sets the target and isLerping,
 * and update() then moves the content a step at a time through SnapToGroup until it arrives.
 */
#include "game/tracing/album/scroll_slider.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "game/common/paged_scroll.h"
#include "game/tracing/album/group.h"
#include "game/tracing/progress/common_util.h"

namespace lumora {

namespace {

namespace paged = paged_scroll;

// A swipe faster than this (content units per second) turns the page.
constexpr float kSwipeSpeed = 350;
// The first glide, to the page the album chose, ends at once.
constexpr float kJumpSpeed = 256;
// Once the content is this close to its target, SnapToGroup ends the glide.
constexpr float kArrivedDistance = 5;

engine::Vec2 worldPosition(const engine::ui::RectTransform* rt) {
    return rt->worldTransform().apply({0, 0});
}

}  // namespace

engine::Ref<ScrollSlider> ScrollSlider::instance;

void ScrollSlider::awake() {
    // The first slider to wake takes the place; a later one does not replace it while the
    // reference is set.
    if (!instance) instance = this;
}

void ScrollSlider::Init() {
    // Emptied first, so a second Init() does not list the same pages twice.
    pointers.clear();
    groups.clear();
    // Pointer i and group i are treated as the same page everywhere below, so both searches must
    // return their objects in page order.
    for (engine::GameObject* p : CommonUtil::FindGameObjectsOfTag(engine(), "Pointer"))
        pointers.emplace_back(p);
    for (engine::GameObject* g : CommonUtil::FindGameObjectsOfTag(engine(), "Group"))
        groups.emplace_back(g);
    scrollRect = getComponent<engine::ui::ScrollRect>();
    rectTransform = engine::ui::rectOf(&gameObject());
    initialAspectRatio = engine::Camera::main(engine()).aspect();
    CalculateGridLayoutsValues();
    isLerping = true;
    if (groups.empty()) engine().log().warning("No groups found");
    // Rebuilds the layouts with the cell sizes just set, so GoToCurrentGroup measures the groups
    // where they really stand. It may also clear isLerping, which GoToCurrentGroup sets again.
    SnapToGroup();
    GoToCurrentGroup();
    // Has to follow GoToCurrentGroup, which resets the speed to lerpSpeed.
    tempLerpSpeed = kJumpSpeed;
}

void ScrollSlider::update() {
    const float aspect = engine::Camera::main(engine()).aspect();
    // initialAspectRatio holds the aspect the grids were last sized for, so they are recalculated
    // once per change and not in every frame.
    if (aspect != initialAspectRatio) {
        CalculateGridLayoutsValues();
        initialAspectRatio = aspect;
    }
    if (isLerping) SnapToGroup();
    HandleInput();
}

void ScrollSlider::HandleInput() {
    const auto& input = engine().service<engine::Input>();
    if (input.keyDown(engine::Key::Right))
        NextGroup();
    else if (input.keyDown(engine::Key::Left))
        PreviousGroup();
}

void ScrollSlider::CalculateGridLayoutsValues() {
    engine::ui::RectTransform* own = rectTransform.get();
    if (!own) return;
    const engine::Vec2 size = own->size();
    if (engine::ui::GridLayoutGroup* grid = groupsGridLayout.get()) {
        // Sizes are shares of the slider's own rectangle: at a width of 1000, a groupWidthRatio of
        // 0.9 makes cells 900 wide.
        grid->setSpacing({size.x * groupSpacingRatio, 0});
        grid->setCellSize({size.x * groupWidthRatio, size.y * groupHeightRatio});
    }
    if (engine::ui::GridLayoutGroup* grid = pointersGridLayout.get()) {
        const engine::ui::RectTransform* row = engine::ui::rectOf(&grid->gameObject());
        // The dots are sized from their own row, not from the slider; without a rectangle there,
        // the sizes become 0.
        const engine::Vec2 p = row ? row->size() : engine::Vec2{0, 0};
        grid->setSpacing({p.x * pointersSpacingRatio, 0});
        grid->setCellSize({p.x * pointersWidthRatio, p.y * pointersHeightRatio});
    }
}

void ScrollSlider::SnapToGroup() {
    if (groups.empty()) return;
    engine::ui::forceRebuildLayouts(engine());
    // The share of the remaining way to cover in this frame, taken from the averaged frame time so
    // that one slow frame does not jerk the glide.
    const float t = paged::glideShare(tempLerpSpeed, time().averageDelta, paged::Floor::Zero);
    const float x = paged::glide(tempAnchoredPostion.x, groupAnchoredPosition.x, t);
    tempAnchoredPostion = {x, 0, tempAnchoredPostion.z};
    if (engine::ui::RectTransform* content = scrollContent.get())
        content->setAnchoredPosition({x, 0});
    if (paged::arrived({tempAnchoredPostion.x, tempAnchoredPostion.y},
                       {groupAnchoredPosition.x, groupAnchoredPosition.y}, kArrivedDistance,
                       paged::Edge::Closed))
        isLerping = false;
}

void ScrollSlider::GoToCurrentGroup() {
    if (groups.empty()) return;
    if (!validGroup(currentGroupIndex)) {
        engine().log().warning("No group " + std::to_string(currentGroupIndex) + " of " +
                               std::to_string(groups.size()) + " to show; showing the first");
        currentGroupIndex = 0;
    }
    // Each new target goes back to the normal speed, which ends the fast first glide set by
    // Init().
    tempLerpSpeed = lerpSpeed;
    DisableFarGroups(currentGroupIndex);

    const int count = groupCount();
    // Tested before index 0, because a single page is also the first one and would otherwise get a
    // usable next button.
    if (count == 1) {
        DisableNextButton();
        DisablePreviousButton();
    } else if (currentGroupIndex == 0) {
        DisablePreviousButton();
        EnableNextButton();
    } else if (currentGroupIndex == count - 1) {
        DisableNextButton();
        EnablePreviousButton();
    } else {
        EnableNextButton();
        EnablePreviousButton();
    }
    if (engine::ui::Text* label = currentGroupText.get())
        label->setText(std::to_string(currentGroupIndex + 1) + "/" + std::to_string(count));
    // Speed left over from a swipe would otherwise keep moving the content against the glide.
    if (engine::ui::ScrollRect* scroll = scrollRect.get()) scroll->stopMovement();

    engine::GameObject* group = groups[static_cast<std::size_t>(currentGroupIndex)].get();
    if (group) CalcualteGroupAnchoredPosition(engine::ui::rectOf(group));
    if (engine::ui::RectTransform* content = scrollContent.get()) {
        const engine::Vec2 p = content->anchoredPosition();
        // The glide starts from where the content is now, for instance where a drag left it, so it
        // does not jump.
        tempAnchoredPostion = {p.x, p.y, 0};
    }
    EnableCurrentPointer();
    isLerping = true;

    // Sent on every call, also from Init() and when the page has not changed, so the receiver must
    // cope with the same index twice.
    if (engine::GameObject* holder = callBackHolder.get(); holder && !changeGroupCallBack.empty())
        holder->sendMessage(changeGroupCallBack, currentGroupIndex);
}

void ScrollSlider::CalcualteGroupAnchoredPosition(engine::ui::RectTransform* group) {
    engine::ui::RectTransform* own = rectTransform.get();
    engine::ui::RectTransform* content = scrollContent.get();
    if (!own || !group || !content) return;
    const engine::Affine2 toLocal = own->worldTransform().inverse();
    const engine::Vec2 pc = toLocal.apply(worldPosition(content));
    const engine::Vec2 pg = toLocal.apply(worldPosition(group));
    // Scrolling moves content and group alike, so pc - pg does not depend on the current scroll.
    // With a width of 800 and the content's origin at -400, a page at 0 gives -400 - 0 + 400 = 0,
    // and the next page at 800 gives -800.
    const engine::Vec2 target = pc - pg + engine::Vec2{own->size().x / 2, 0};
    groupAnchoredPosition = {target.x, target.y, 0};
}

void ScrollSlider::NextGroup() {
    stepGroup(+1);
}

void ScrollSlider::PreviousGroup() {
    stepGroup(-1);
}

void ScrollSlider::stepGroup(int direction) {
    if (groups.empty()) return;
    const int next = paged::step(currentGroupIndex, direction, groupCount(),
                                 loop ? paged::Ends::Wrap : paged::Ends::Stop);
    // Going round dims the pointer even when the round leads back to the same group.
    if (next != currentGroupIndex || loop) {
        // Must come before the index changes, since it dims the dot of currentGroupIndex.
        DisableCurrentPointer();
        currentGroupIndex = next;
    }
    // Runs even when the index stays the same: after a swipe past the last page the content still
    // has to glide back.
    GoToCurrentGroup();
}

void ScrollSlider::OnDragBegin() {
    // Otherwise update() would keep pulling the content towards the old target during the drag.
    isLerping = false;
}

void ScrollSlider::OnDragEnd() {
    if (groups.empty()) return;
    const float v = scrollRect ? scrollRect->velocity().x : 0.0f;
    // A fast swipe turns one page however far the content was dragged; a slower release settles on
    // the page nearest the slider's centre.
    if (const int turn = paged::flick(v, -kSwipeSpeed, kSwipeSpeed); turn != 0) {
        stepGroup(turn);
        return;
    }
    const engine::ui::RectTransform* own = rectTransform.get();
    if (!own) return;
    const float centre = worldPosition(own).x;
    // A group without a rectangle or a Group component is skipped: its distance is no number.
    const int at = paged::nearest(
        groupCount(),
        [&](int i) {
            engine::GameObject* g = groups[static_cast<std::size_t>(i)].get();
            const engine::ui::RectTransform* rt = g ? engine::ui::rectOf(g) : nullptr;
            if (!rt || !g->getComponent<Group>()) return std::numeric_limits<float>::quiet_NaN();
            return std::fabs(worldPosition(rt).x - centre);
        },
        -1);
    if (at < 0) return;
    DisableCurrentPointer();
    // The search yields a position in `groups`, but the page is taken from the group's own Index,
    // so the two must agree.
    currentGroupIndex = groups[static_cast<std::size_t>(at)].get()->getComponent<Group>()->Index;
    GoToCurrentGroup();
}

void ScrollSlider::DisableFarGroups(int groupIndex) {
    if (!validGroup(groupIndex)) return;
    for (int j = 0; j < groupCount(); ++j) {
        engine::GameObject* g = groups[static_cast<std::size_t>(j)].get();
        // With six pages and groupIndex 3, the children of pages 2 to 4 are enabled and those of
        // 0, 1 and 5 disabled. The neighbours stay filled because a drag can bring them into view.
        if (j >= groupIndex - 1 && j <= groupIndex + 1)
            CommonUtil::EnableChildern(g);
        else
            CommonUtil::DisableChildern(g);
    }
}

void ScrollSlider::setPointer(float alpha, const std::string& sprite) {
    // Checked against the pointers, not the groups: a page without a dot is simply skipped.
    if (currentGroupIndex < 0 || currentGroupIndex >= static_cast<int>(pointers.size())) return;
    engine::GameObject* p = pointers[static_cast<std::size_t>(currentGroupIndex)].get();
    engine::ui::Image* image = p ? p->getComponent<engine::ui::Image>() : nullptr;
    if (!image) return;
    engine::Color c = image->color();
    // Only the alpha changes; the tint given by the layout is kept.
    c.a = alpha;
    image->setColor(c);
    image->setSprite(sprite);
}

void ScrollSlider::EnableCurrentPointer() {
    setPointer(1, pointerEnabled);
}

void ScrollSlider::DisableCurrentPointer() {
    setPointer(0.3f, pointerDisabled);
}

// An unset button, or an object without a Button component, is passed over, so an album can do
// without arrows.
void ScrollSlider::setButton(const engine::Ref<engine::GameObject>& button, bool usable) {
    engine::GameObject* g = button.get();
    if (auto* b = g ? g->getComponent<engine::ui::Button>() : nullptr) b->setInteractable(usable);
}

void ScrollSlider::EnableNextButton() {
    setButton(nextButton, true);
}
void ScrollSlider::DisableNextButton() {
    setButton(nextButton, false);
}
void ScrollSlider::EnablePreviousButton() {
    setButton(previousButton, true);
}
void ScrollSlider::DisablePreviousButton() {
    setButton(previousButton, false);
}

}  // namespace lumora
