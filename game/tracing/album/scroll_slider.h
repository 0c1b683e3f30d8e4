#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/event_system.h"

namespace engine {
class GameObject;
namespace ui {
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace ui
}  // namespace engine

namespace lumora {

// The album's paged slider: shows one group at a time in the horizontal scroll view on its
// own object and glides between groups on a swipe, the next and previous buttons, the arrow
// keys and a tap on a page dot. Only the current group and its two neighbours keep their cells
// active; every change of group is sent by name to `callBackHolder`.
class ScrollSlider : public engine::Component, public engine::ui::DragHandler {
  public:
    engine::Ref<engine::ui::GridLayoutGroup> groupsGridLayout;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::RectTransform> scrollContent;
    engine::Ref<engine::ui::GridLayoutGroup> pointersGridLayout;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::GameObject> nextButton;
    engine::Ref<engine::GameObject> previousButton;
    engine::Ref<engine::ui::Text> currentGroupText;
    std::string pointerEnabled;
    std::string pointerDisabled;
    float lerpSpeed = 8;
    float groupWidthRatio = 1;
    float groupHeightRatio = 1;
    float groupSpacingRatio = 0.3f;
    float pointersWidthRatio = 0.036f;
    float pointersHeightRatio = 1;
    float pointersSpacingRatio = 0.002f;
    bool loop = true;
    std::vector<engine::Ref<engine::GameObject>> groups;
    std::vector<engine::Ref<engine::GameObject>> pointers;
    engine::Ref<engine::GameObject> callBackHolder;
    std::string changeGroupCallBack = "OnChangeGroup";
    int currentGroupIndex = 0;
    engine::Vec3 tempAnchoredPostion{0, 0, 0};
    engine::Vec3 groupAnchoredPosition{0, 0, 0};
    bool isLerping = false;
    float initialAspectRatio = 0;
    float tempLerpSpeed = 0;

    static engine::Ref<ScrollSlider> instance;

    void awake() override;
    void update() override;

    void Init();
    void NextGroup();
    void PreviousGroup();
    void OnDragBegin();
    void OnDragEnd();
    void GoToCurrentGroup();
    void SnapToGroup();
    void CalculateGridLayoutsValues();
    void CalcualteGroupAnchoredPosition(engine::ui::RectTransform* group);
    void DisableFarGroups(int groupIndex);
    void EnableCurrentPointer();
    void DisableCurrentPointer();
    void EnableNextButton();
    void DisableNextButton();
    void EnablePreviousButton();
    void DisablePreviousButton();
    void EnableLerping() { isLerping = true; }
    void DisableLerping() { isLerping = false; }
    void HandleInput();

    // The scroll view's drag events.
    void onBeginDrag(const engine::ui::PointerEvent&) override { OnDragBegin(); }
    void onEndDrag(const engine::ui::PointerEvent&) override { OnDragEnd(); }

  private:
    int groupCount() const { return static_cast<int>(groups.size()); }
    bool validGroup(int index) const { return index >= 0 && index < groupCount(); }
    void setPointer(float alpha, const std::string& sprite);
    void setButton(const engine::Ref<engine::GameObject>& button, bool usable);
    // One group on (direction > 0) or back, going round when `loop` is set.
    void stepGroup(int direction);
};

}  // namespace lumora
