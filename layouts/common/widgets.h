#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace engine {
class Animator;
class Engine;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

// Small builders shared by the screen layouts, so every screen uses one palette, one font and
// buttons that pop when pressed.
namespace layouts::widgets {

namespace palette {
constexpr engine::Color sky{0.53f, 0.81f, 0.98f, 1};
constexpr engine::Color grass{0.40f, 0.75f, 0.35f, 1};
constexpr engine::Color sun{1.00f, 0.82f, 0.20f, 1};
constexpr engine::Color coral{1.00f, 0.50f, 0.42f, 1};
constexpr engine::Color violet{0.60f, 0.45f, 0.85f, 1};
constexpr engine::Color navy{0.12f, 0.16f, 0.33f, 1};
constexpr engine::Color white{1, 1, 1, 1};
// Text colours that read on white (contrast 4.5:1 and more).
constexpr engine::Color grassText{0.12f, 0.45f, 0.14f, 1};
constexpr engine::Color coralText{0.75f, 0.22f, 0.15f, 1};
constexpr engine::Color violetText{0.45f, 0.30f, 0.72f, 1};
constexpr engine::Color shade{0.12f, 0.16f, 0.33f, 0.55f};  // dims what lies behind a dialog
}  // namespace palette

// Positions are in the 1280 × 720 reference layout, measured from the parent's centre.
// The corners the panel art keeps when it is drawn at any size (set once at start-up).
void registerSpriteBorders(engine::Engine& e);
// A picture keeps its proportions inside its rectangle; panel art with a border is sliced.
void dress(engine::ui::Image* img);
engine::GameObject* canvas(engine::Engine& e, const std::string& name, int sortingOrder = 0);
// An empty UI object at a position and size.
engine::GameObject* box(engine::Engine& e, engine::GameObject* parent, const std::string& name,
                        engine::Vec2 pos, engine::Vec2 size);
// Fills its parent.
engine::GameObject* fill(engine::Engine& e, engine::GameObject* parent, const std::string& name);
engine::ui::Image* image(engine::Engine& e, engine::GameObject* parent, const std::string& name,
                         const std::string& sprite, engine::Vec2 pos, engine::Vec2 size,
                         engine::Color color = palette::white);
// A full-screen picture behind everything else of its canvas.
engine::ui::Image* background(engine::Engine& e, engine::GameObject* canvas,
                              const std::string& sprite);
engine::ui::Text* text(engine::Engine& e, engine::GameObject* parent, const std::string& name,
                       const std::string& str, engine::Vec2 pos, engine::Vec2 size, int fontSize,
                       engine::Color color = palette::navy,
                       engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter);
// The same in the game's bold letters.
engine::ui::Text* boldText(engine::Engine& e, engine::GameObject* parent, const std::string& name,
                           const std::string& str, engine::Vec2 pos, engine::Vec2 size,
                           int fontSize, engine::Color color = palette::navy,
                           engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter);
// A text that follows the language of the run by itself (for captions no controller sets).
engine::ui::Text* bilingual(engine::ui::Text* t, const std::string& indonesian,
                            const std::string& english);
// A picture button that pops when pressed; `onClick` runs on release over it.
engine::ui::Button* button(engine::Engine& e, engine::GameObject* parent, const std::string& name,
                           const std::string& sprite, engine::Vec2 pos, engine::Vec2 size,
                           std::function<void()> onClick);
// A wide button with a label on the "button" picture.
engine::ui::Button* labelButton(engine::Engine& e, engine::GameObject* parent,
                                const std::string& name, const std::string& label, engine::Vec2 pos,
                                engine::Vec2 size, std::function<void()> onClick,
                                const std::string& sprite = "button");
// A dialog: a full-screen shade that blocks what lies under it, with a panel in the middle
// that scales in from 0.8 when it appears. Returns the holder (hidden or shown by callers).
engine::GameObject* dialog(engine::Engine& e, engine::GameObject* parent, const std::string& name,
                           engine::Vec2 panelSize, engine::GameObject** panelOut = nullptr);

}  // namespace layouts::widgets
