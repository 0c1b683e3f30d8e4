/*
 * Turns a scroll view into pages that come to rest one at a time. At start it lays out the
 * children and records, for each page, the container position that shows it; jumps, glides and the
 * nearest-page search all work on that list. Buttons and drags choose a target page, and update()
 * moves the container there frame by frame. The icon mark follows the page nearest to the
 * container, so it can differ from the current page, which is already the target while a glide
 * runs.
 */
#include "game/menus/scroll_snap_rect.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/common/paged_scroll.h"

namespace lumora {

namespace {

namespace paged = paged_scroll;

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kBlack{0, 0, 0, 1};

}  // namespace

void ScrollSnapRect::start() {
    _scrollRectComponent = getComponent<engine::ui::ScrollRect>();
    _scrollRectRect = engine::ui::rectOf(&gameObject());
    engine::ui::ScrollRect* scroll = _scrollRectComponent.get();
    // On this early return _container stays unset, and that is what makes update(), the drag
    // handlers and LerpToPage() do nothing later.
    if (!scroll || !_scrollRectRect || !scroll->content()) {
        engine().log().warning("ScrollSnapRect on " + gameObject().name() +
                               " has no scroll view with content; it does nothing");
        _scrollRectComponent = nullptr;
        return;
    }
    _container = scroll->content();
    _pageCount = _container->gameObject().childCount();

    // Exactly one direction must be enabled on the scroll view; both or neither falls back to
    // horizontal.
    if (scroll->horizontal() && !scroll->vertical()) {
        _horizontal = true;
    } else if (!scroll->horizontal() && scroll->vertical()) {
        _horizontal = false;
    } else {
        engine().log().warning(
            "Confusing setting of horizontal/vertical direction. Default set to horizontal.");
        _horizontal = true;
    }
    _lerp = false;

    // The order matters: SetPage() needs the recorded positions, and SetPageSelection() needs the
    // icons and the flag that InitPageSelection() prepares.
    SetPagePositions();
    SetPage(startingPage);
    InitPageSelection();
    // The page shown: a starting page outside the pages was clamped to one.
    SetPageSelection(_currentPage);

    if (nextButton) bindButton(nextButton.get(), &ScrollSnapRect::NextScreen);
    if (prevButton) bindButton(prevButton.get(), &ScrollSnapRect::PreviousScreen);
}

void ScrollSnapRect::bindButton(engine::GameObject* obj, void (ScrollSnapRect::*step)()) {
    if (auto* b = obj->getComponent<engine::ui::Button>())
        b->addListener(engine::bind(this, step));
    else
        engine().log().warning("ScrollSnapRect: " + obj->name() + " has no button");
}

// Lays the pages out around the middle of the container. With a view 800 wide and three pages the
// container is 2400 wide, the children sit at x = -800, 0 and 800, and the recorded positions are
// 800, 0 and -800. Vertically the signs turn round: a height of 600 gives children at y = 600, 0
// and -600.
void ScrollSnapRect::SetPagePositions() {
    const engine::Vec2 viewSize = _scrollRectRect->size();
    const int size = static_cast<int>(_horizontal ? viewSize.x : viewSize.y);
    const int half = size / 2;
    _fastSwipeThresholdMaxLimit = size;

    const int containerWidth = _horizontal ? size * _pageCount : 0;
    const int containerHeight = _horizontal ? 0 : size * _pageCount;
    _container->setSizeDelta(
        {static_cast<float>(containerWidth), static_cast<float>(containerHeight)});
    // Provisional: SetPage() moves the container to the starting page right afterwards.
    _container->setAnchoredPosition(
        {static_cast<float>(containerWidth / 2), static_cast<float>(containerHeight / 2)});

    _pagePositions.clear();
    for (int i = 0; i < _pageCount; ++i) {
        engine::Vec2 childPosition;
        if (_horizontal)
            childPosition = {static_cast<float>(i * size - containerWidth / 2 + half), 0};
        else
            childPosition = {0, -static_cast<float>(i * size - containerHeight / 2 + half)};
        if (engine::ui::RectTransform* child =
                engine::ui::rectOf(_container->gameObject().child(i)))
            child->setAnchoredPosition(childPosition);
        // Negated because the container has to move against a child's offset to bring that child
        // into view.
        _pagePositions.push_back(-childPosition);
    }
}

void ScrollSnapRect::SetPage(int aPageIndex) {
    if (_pageCount == 0) {
        engine().log().warning("ScrollSnapRect on " + gameObject().name() + " has no pages");
        return;
    }
    // The check for zero pages must come first, as std::clamp needs a lower bound no greater than
    // the upper. With three pages, a starting page of 7 becomes 2.
    aPageIndex = std::clamp(aPageIndex, 0, _pageCount - 1);
    _container->setAnchoredPosition(_pagePositions[static_cast<std::size_t>(aPageIndex)]);
    _currentPage = aPageIndex;
}

void ScrollSnapRect::InitPageSelection() {
    // The two names serve only as a switch here; the pictures that get painted come from
    // angkaSprites.
    _showPageSelection = !unselectedPage.empty() && !selectedPage.empty();
    if (!_showPageSelection) return;
    engine::GameObject* icons = pageSelectionIcons.get();
    // Icons are addressed by page index, so their number has to match the pages exactly.
    if (!icons || icons->childCount() != _pageCount) {
        engine().log().warning(
            "Different count of pages and selection icons - will not show page selection");
        _showPageSelection = false;
        return;
    }
    _previousPageSelectionIndex = -1;
    _pageSelectionImages.clear();
    for (int i = 0; i < icons->childCount(); ++i) {
        auto* image = icons->child(i)->getComponent<engine::ui::Image>();
        if (!image)
            engine().log().warning("Page selection icon at position " + std::to_string(i) +
                                   " is missing Image component");
        // An icon without an image still takes its place in the list, so that later icons keep the
        // index of their page; paintIcon() passes over the empty entry.
        _pageSelectionImages.emplace_back(image);
    }
}

void ScrollSnapRect::update() {
    if (!_lerp || !_container) return;
    const float t = paged::glideShare(decelerationRate, time().deltaTime, paged::Floor::None);
    const engine::Vec2 to = paged::glide(_container->anchoredPosition(), _lerpTo, t);
    _container->setAnchoredPosition(to);
    // A glide that covers a share of the remaining distance would only creep towards its end, so
    // within half a unit the container is put exactly on the target and the glide stops.
    if (paged::arrived(to, _lerpTo, 0.5f, paged::Edge::Open)) {
        _container->setAnchoredPosition(_lerpTo);
        _lerp = false;
        if (engine::ui::ScrollRect* scroll = _scrollRectComponent.get()) scroll->stopMovement();
    }
    if (_showPageSelection) SetPageSelection(GetNearestPage());
}

// The current page becomes the target at once, not on arrival. Two quick presses on the next
// button from page 0 therefore lead to page 2, if there is one.
void ScrollSnapRect::LerpToPage(int aPageIndex) {
    if (_pageCount == 0 || !_container) return;
    aPageIndex = std::clamp(aPageIndex, 0, _pageCount - 1);
    _lerpTo = _pagePositions[static_cast<std::size_t>(aPageIndex)];
    _lerp = true;
    _currentPage = aPageIndex;
}

bool ScrollSnapRect::paintIcon(int page, engine::Color color) {
    const auto at = static_cast<std::size_t>(page);
    engine::ui::Image* image =
        page >= 0 && at < _pageSelectionImages.size() ? _pageSelectionImages[at].get() : nullptr;
    if (!image) return false;
    if (at >= angkaSprites.size()) {
        engine().log().warning("ScrollSnapRect: no page icon picture for page " +
                               std::to_string(page));
        return false;
    }
    image->setSprite(angkaSprites[at]);
    image->setColor(color);
    // Follows setSprite(), because the native size is that of the picture just set.
    image->setNativeSize();
    return true;
}

// Called again and again during drags and glides, so an unchanged page returns at once. Otherwise
// the old icon goes back to white and the new one turns black; -1 means that none has been marked
// yet.
void ScrollSnapRect::SetPageSelection(int aPageIndex) {
    if (!_showPageSelection || _previousPageSelectionIndex == aPageIndex) return;
    if (_previousPageSelectionIndex >= 0) paintIcon(_previousPageSelectionIndex, kWhite);
    paintIcon(aPageIndex, kBlack);
    _previousPageSelectionIndex = aPageIndex;
}

void ScrollSnapRect::NextScreen() {
    LerpToPage(paged::step(_currentPage, +1, _pageCount, paged::Ends::Stop));
}

void ScrollSnapRect::PreviousScreen() {
    LerpToPage(paged::step(_currentPage, -1, _pageCount, paged::Ends::Stop));
}

// With no positions or no container the current page is the answer, so callers always get a page
// number.
int ScrollSnapRect::GetNearestPage() const {
    if (_pagePositions.empty() || !_container) return _currentPage;
    const engine::Vec2 current = _container->anchoredPosition();
    return paged::nearest(
        static_cast<int>(_pagePositions.size()),
        [&](int i) {
            return paged::squaredDistance(_pagePositions[static_cast<std::size_t>(i)], current);
        },
        _currentPage);
}

void ScrollSnapRect::describe(nlohmann::json& out) const {
    out["page"] = _currentPage;
}

// Stops a running glide so that it does not pull against the finger. The start position and time
// are taken at the first OnDrag(), which is why _dragging is still false here.
void ScrollSnapRect::OnBeginDrag() {
    _lerp = false;
    _dragging = false;
}

void ScrollSnapRect::OnDrag() {
    if (!_container) return;
    if (!_dragging) {
        _dragging = true;
        _timeStamp = time().realSeconds;
        _startPosition = _container->anchoredPosition();
    } else if (_showPageSelection) {
        SetPageSelection(GetNearestPage());
    }
}

void ScrollSnapRect::OnEndDrag() {
    if (!_container) return;
    const engine::Vec2 now = _container->anchoredPosition();
    // Positive means towards the next page in both directions. Horizontally the recorded positions
    // fall from page to page, so moving from x = 800 to 650 gives 150; vertically they rise, hence
    // the changed sign.
    const float difference = _horizontal ? _startPosition.x - now.x : -(_startPosition.y - now.y);
    const double took = time().realSeconds - _timeStamp;
    const paged::QuickSwipe limits{fastSwipeThresholdTime,
                                   static_cast<float>(fastSwipeThresholdDistance),
                                   static_cast<float>(_fastSwipeThresholdMaxLimit)};
    // If no OnDrag() came in between, the start values belong to an earlier drag or were never
    // set, so the swipe test is skipped and the view settles on the nearest page.
    const int turn = _dragging ? paged::quickSwipe(difference, took, limits) : 0;
    if (turn > 0)
        NextScreen();
    else if (turn < 0)
        PreviousScreen();
    else
        LerpToPage(GetNearestPage());
    _dragging = false;
}

}  // namespace lumora
