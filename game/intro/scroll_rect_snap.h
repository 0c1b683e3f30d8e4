#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/event_system.h"

namespace engine::ui {
class ScrollRect;
}

namespace lumora {

// Makes the scroll view on its own object settle on evenly spaced snap points. Drags, arrow
// steps and SnapToSelectedIndex start a glide; a horizontal glide that settles tells every
// subscriber which end (if any) it reached.
class ScrollRectSnap : public engine::Component, public engine::ui::DragHandler {
  public:
    using EndHandler = std::function<void(int end, int index)>;
    using EndTagHandler = std::function<void(int end, int index, const std::string& tag)>;

    std::optional<std::vector<float>> points;  // absent until Init
    int screens = 1;
    float snapSpeed = 0;
    float inertiaCutoffMagnitude = 0;
    float stepSize = 0;
    engine::Ref<engine::ui::ScrollRect> scroll;
    bool LerpH = false;
    float targetH = 0;
    bool snapInH = true;
    bool LerpV = false;
    float targetV = 0;
    bool snapInV = true;
    std::string controllTag;
    bool dragInit = true;
    int dragStartNearest = 0;

    // Class-wide: shared by every scroller. end is 1 at the last point, -1 at the first and 0
    // elsewhere; index is the point the glide settled nearest to. Subscribing returns a token
    // for unsubscribing.
    static int subscribeOnEndReached(EndHandler h);
    static void unsubscribeOnEndReached(int token);
    static int subscribeOnEndReachedWithTag(EndTagHandler h);
    static void unsubscribeOnEndReachedWithTag(int token);

    void start() override;
    void update() override;

    void OnDrag();
    void DragEnd();
    void DraggedOnLeft();   // one point forward
    void DraggedOnRight();  // one point back
    void LeftArrowPressed();
    void RightArrowPressed();
    // index is a normalised position in 0..1, not an item number.
    void SnapToSelectedIndex(float index);

    // The view's drag events.
    void onBeginDrag(const engine::ui::PointerEvent&) override { OnDrag(); }
    void onDrag(const engine::ui::PointerEvent&) override { OnDrag(); }
    void onEndDrag(const engine::ui::PointerEvent&) override { DragEnd(); }

    // Two-decimal rounding with halves to even, in double precision.
    static float round2(float x);
    static bool approximately(float a, float b);

  private:
    void Init();
    static int FindNearest(float f, const std::vector<float>& array);
    float glide(float current, float target) const;
    void step(int direction);
    void raiseEndReached(int end, int index);
    int pointCount() const { return points ? static_cast<int>(points->size()) : 0; }
};

}  // namespace lumora
