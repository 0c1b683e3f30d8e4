#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/event_system.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

namespace lumora {

// A paged scroll view: sits on the object of a scroll view whose content holds one child per
// page, lays the pages out edge to edge at the view's size, glides to whole pages after a drag
// (a short quick swipe goes on one page) and by its previous/next buttons, and marks the
// current page's number icon.
class ScrollSnapRect : public engine::Component, public engine::ui::DragHandler {
  public:
    int startingPage = 0;
    float fastSwipeThresholdTime = 0.3f;  // seconds of real time
    int fastSwipeThresholdDistance = 100;
    float decelerationRate = 10.0f;
    engine::Ref<engine::GameObject> prevButton;
    engine::Ref<engine::GameObject> nextButton;
    std::string unselectedPage;  // sprite names; the icons are used only when both are set
    std::string selectedPage;
    engine::Ref<engine::GameObject> pageSelectionIcons;
    std::vector<std::string> angkaSprites;  // each page's icon picture, by page index

    void start() override;
    void update() override;

    void OnBeginDrag();
    void OnDrag();
    void OnEndDrag();
    void onBeginDrag(const engine::ui::PointerEvent&) override { OnBeginDrag(); }
    void onDrag(const engine::ui::PointerEvent&) override { OnDrag(); }
    void onEndDrag(const engine::ui::PointerEvent&) override { OnEndDrag(); }
    // "page": the page shown or glided to, for the command line's tree.
    void describe(nlohmann::json& out) const override;

    // Read access for tests and screens.
    int currentPage() const { return _currentPage; }
    int pageCount() const { return _pageCount; }
    bool gliding() const { return _lerp; }
    bool horizontal() const { return _horizontal; }
    bool showsPageSelection() const { return _showPageSelection; }
    int markedPage() const { return _previousPageSelectionIndex; }
    int fastSwipeThresholdMaxLimit() const { return _fastSwipeThresholdMaxLimit; }
    const std::vector<engine::Vec2>& pagePositions() const { return _pagePositions; }

  private:
    void SetPagePositions();
    void SetPage(int aPageIndex);
    void InitPageSelection();
    void LerpToPage(int aPageIndex);
    void SetPageSelection(int aPageIndex);
    void NextScreen();
    void PreviousScreen();
    int GetNearestPage() const;
    void bindButton(engine::GameObject* obj, void (ScrollSnapRect::*step)());
    // Puts icon `page` in its picture and colour; false (with a warning) when it has none.
    bool paintIcon(int page, engine::Color color);

    int _fastSwipeThresholdMaxLimit = 0;
    engine::Ref<engine::ui::ScrollRect> _scrollRectComponent;
    engine::Ref<engine::ui::RectTransform> _scrollRectRect;
    engine::Ref<engine::ui::RectTransform> _container;
    bool _horizontal = true;
    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    engine::Vec2 _lerpTo;
    std::vector<engine::Vec2> _pagePositions;
    bool _dragging = false;
    double _timeStamp = 0;
    engine::Vec2 _startPosition;
    bool _showPageSelection = false;
    int _previousPageSelectionIndex = -1;
    std::vector<engine::Ref<engine::ui::Image>> _pageSelectionImages;
};

}  // namespace lumora
