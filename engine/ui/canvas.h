#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::ui {

class RectTransform;
class Ui;

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// The root of a UI tree. A root canvas (one whose parent is not a RectTransform) covers the
// screen: its rectangle is the screen divided by the scale factor, centred, and scaled by
// that factor, so layouts are written for the reference resolution (1280 × 720) and fit any
// window. The screen size is the one the Ui service took at the start of the frame, so a
// resized window re-lays everything from the next frame on.
//
// Scale factor with ScaleWithScreenSize:
//   Expand (default): min(screen.x / ref.x, screen.y / ref.y): on a wider screen than the
//     reference the height is matched, on a narrower one the width, so the whole reference
//     layout is always visible;
//   Shrink: the max of the two;
//   MatchWidthOrHeight: the logarithmic blend by matchWidthOrHeight (0 width, 1 height).
// Root canvases are drawn and ray cast by ascending sortingOrder, then tree order. A canvas
// under another UI rectangle is a plain rectangle.
class Canvas : public Component {
  public:
    Vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vec2 r) { setShown(referenceResolution_, r); }
    ScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(ScaleMode m) { setShown(scaleMode_, m); }
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void setScreenMatchMode(ScreenMatchMode m) { setShown(matchMode_, m); }
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float m) { setShown(match_, clamp01(m)); }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int o) { setShown(sortingOrder_, o); }

    bool isRootCanvas() const;
    // Screen pixels per canvas unit; always finite and above 0.
    float scaleFactor() const;
    // The canvas rectangle's size in canvas units (the screen over the scale factor).
    Vec2 size() const;
    // The screen size this frame's layout uses, and the main camera's width / height.
    Vec2 screenSize() const;
    float cameraAspect() const;

    RectTransform* rectTransform() const;
    // World placement and own-space rectangle of a root canvas.
    Affine2 rootWorld() const;
    Rect rootRect() const;

    // Makes this the canvas of its object's RectTransform now (awake does it too); call it
    // when the canvas's rectangle is needed before the build that adds it ends.
    void bind();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    Ui& ui() const;

    Vec2 referenceResolution_{1280, 720};
    ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode matchMode_ = ScreenMatchMode::Expand;
    float match_ = 0;
    int sortingOrder_ = 0;
    mutable Ui* ui_ = nullptr;
};

}  // namespace engine::ui
