#pragma once

#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine::ui {

class RectTransform;

// Something a canvas draws: a colour, and whether UI ray casts hit it. Only one graphic per
// object takes part in drawing and ray casts (the first one enabled). A graphic needs a
// RectTransform (ui::createUiObject); on a plain Transform it warns once and stays out.
class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void setColor(Color c) { setShown(color_, c); }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    // The colour a button's state multiplies in (white when none): pressed, dimmed, ...
    Color tint() const { return tint_; }
    void setTint(Color c) { setShown(tint_, c); }
    // What the renderer draws with: colour × tint.
    Color displayColor() const;

    RectTransform* rectTransform() const;

    void onEnable() override;
    void onDisable() override;

  protected:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    Color tint_ = Color::white();
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A picture by sprite name. An empty name draws a plain rectangle of the colour; a name the
// SpriteCatalog does not know draws nothing (warned about once per name).
class Image : public Graphic {
  public:
    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string name);
    // The sprite is known (or there is none and a plain rectangle is drawn).
    bool drawable() const;
    bool spriteMissing() const { return !drawable(); }
    // Sets the size to the sprite's size in pixels (anchors pulled together to anchorMin);
    // nothing for a missing sprite or none.
    void setNativeSize();

    ImageType type() const { return type_; }
    void setType(ImageType t) { setShown(type_, t); }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { setShown(preserveAspect_, on); }
    // With preserveAspect: fill the whole rectangle instead of fitting inside it, cropping
    // what sticks out (a background on any screen shape).
    bool cover() const { return cover_; }
    void setCover(bool on) { setShown(cover_, on); }
    // The layout means the picture to take its rectangle's shape (a shade, a bar, a stripe):
    // layout checks do not hold it to its own proportions.
    bool freeAspect() const { return freeAspect_; }
    void setFreeAspect(bool on) { freeAspect_ = on; }

    // Filled mode (type Filled). Origin: horizontal 0 left, 1 right; vertical 0 bottom, 1 top;
    // radial 360: where the sweep starts, 0 bottom, 1 right, 2 top, 3 left (stored as given;
    // a value out of range is drawn as 0). The amount is always kept within 0 to 1 (NaN: 0).
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { setShown(fillMethod_, m); }
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int o) { setShown(fillOrigin_, o); }
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool cw) { setShown(fillClockwise_, cw); }
    float fillAmount() const { return fillAmount_; }
    // A change smaller than a pixel on screen is kept but marks no change: a bar that moves a
    // few pixels a second is drawn a few times a second.
    void setFillAmount(float a);
    // How many pixels a fill of that method sweeps over a rectangle placed by `world` (its
    // length, or a radial fill's circumference), and the amount put on the nearest of them:
    // the renderer draws that, so its pixels change exactly when the step does.
    static float fillSteps(FillMethod m, Rect rect, const Affine2& world);
    static float drawnFill(float amount, float steps);
    bool filled() const { return type_ == ImageType::Filled; }

    // "sprite", "alpha", and "fill" when filled.
    void describe(nlohmann::json& out) const override;

  private:
    std::string sprite_;
    mutable unsigned checkedGeneration_ = 0;  // catalog generation of the last check
    mutable bool known_ = true;
    ImageType type_ = ImageType::Simple;
    bool preserveAspect_ = false;
    bool cover_ = false;
    bool freeAspect_ = false;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
    float shownFill_ = 1;  // the amount when the last change was marked
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A string drawn in its rectangle.
class Text : public Graphic {
  public:
    const std::string& text() const { return text_; }
    void setText(std::string t) { setShown(text_, std::move(t)); }
    int fontSize() const { return fontSize_; }
    void setFontSize(int px) { setShown(fontSize_, px < 1 ? 1 : px); }
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a) { setShown(alignment_, a); }
    // The font's name for the renderer; empty: the default font.
    const std::string& font() const { return font_; }
    void setFont(std::string f) { setShown(font_, std::move(f)); }

    // "text".
    void describe(nlohmann::json& out) const override;

  private:
    std::string text_;
    int fontSize_ = 32;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    std::string font_;
};

// Sets the text of a text that may be gone; nothing when it is.
inline void setText(const Ref<Text>& t, std::string s) {
    if (t) t->setText(std::move(s));
}

}  // namespace engine::ui
