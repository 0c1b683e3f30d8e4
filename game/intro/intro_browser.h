#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace lumora {

// What the letter and the number browsers share: one item at a time with its picture, its
// name spoken, Back and Next, a strip of item buttons in a snapping scroller, home and the
// back key to the activity hub. A browser fills the name and strip-position tables and says
// how an item is labelled and spoken.
class IntroBrowser : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> namaShow;
    engine::Ref<engine::GameObject> GambarShow;
    std::vector<std::string> GambarIntro;  // sprite names, one per item; the item count
    std::vector<engine::Ref<engine::ui::Button>> ButtonScroll;
    engine::Ref<engine::GameObject> ScrollView;
    engine::Ref<engine::ui::Button> BackBtn;
    engine::Ref<engine::ui::Button> NextBtn;
    int no = 0;
    std::vector<float> posisiObjekDalamScroll;  // indexed by item count - no
    std::vector<std::string> kumpulanNama;

    void start() override;
    void update() override;

    void BackPress();
    void NextPress();
    void ButtonInsideScrollPress(int nomor);
    void SpeakerPress();
    void HomePress();
    void SetActiveScrollButton();
    void SetButtonAlpha(engine::ui::Button* btn, float alphaValue);

  protected:
    virtual std::string label(int item) const = 0;
    virtual void speak(const std::string& nama) = 0;

  private:
    int itemCount() const { return static_cast<int>(GambarIntro.size()); }
    // Text, picture and the spoken name of item no.
    void showItem(bool spoken);
    void speakCurrent();
    void light(engine::ui::Button* btn);
    void dim(engine::ui::Button* btn);
    void glideStripToCurrent();
};

}  // namespace lumora
