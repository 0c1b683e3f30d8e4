#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class Preferences;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace lumora {

class ChangeSpeaker;
class ChangeSprite;
class ParentalGate;

// The main menu: the language flags at each launch, then the menu box; the options box, the
// exit dialog and the advertising-consent dialog with its privacy-policy link.
class MenuController : public engine::Component {
  public:
    engine::Ref<engine::GameObject> FirstBox;
    engine::Ref<engine::GameObject> MenuBox;
    engine::Ref<engine::GameObject> OptionsBox;
    engine::Ref<engine::GameObject> ExitBox;
    engine::Ref<engine::ui::Text> exitText;
    engine::Ref<engine::ui::Text> yesText;
    engine::Ref<engine::ui::Text> noText;
    engine::Ref<ChangeSpeaker> OptionsChangeSpeaker;
    engine::Ref<ChangeSprite> OptionsChangeFlag;

    // The consent dialog and the privacy-policy confirmation; set by the layout, used by this
    // screen alone.
    engine::Ref<engine::GameObject> GDPR;
    engine::Ref<engine::GameObject> OpenLink;
    engine::Ref<engine::ui::Text> judulGDPR;
    engine::Ref<engine::ui::Text> isiGDPR;
    engine::Ref<engine::ui::Text> privacyGDPR;
    engine::Ref<engine::ui::Text> agreeGDPR;
    engine::Ref<engine::ui::Text> disagreeGDPR;
    engine::Ref<engine::ui::Text> questionGDPR;
    engine::Ref<engine::ui::Text> yesLinkGDPR;
    engine::Ref<engine::ui::Text> noLinkGDPR;
    engine::Ref<engine::ui::Text> linkGDPR;
    // The advertising choice of the options box: its label, and the switch's word and picture.
    engine::Ref<engine::ui::Text> adsChoiceLabel;
    engine::Ref<engine::ui::Text> adsChoiceText;
    engine::Ref<engine::ui::Image> adsChoiceImage;
    // Asked before anything leaves the game.
    engine::Ref<ParentalGate> gate;

    // The stored consent: "GDPR" holds 123 once the agree button or the options switch said yes,
    // and 0 when the options switch said no. Only 123 means personalised advertisements.
    static constexpr int kConsentYes = 123;
    static constexpr int kConsentNo = 0;
    static bool personalisedAds(const engine::Preferences& prefs);

    void start() override;
    void update() override;

    // Buttons.
    void FirstFlagPress(int no);
    void IntroPress();
    void GamePress();
    void OptionsPress();
    void CreditsPress();
    void FlagPress();
    void MusicButton();
    void CloseButton();
    void QuitGame();
    void ExitYes();
    void ExitNo();
    void AgreeBtn();
    void DisagreeBtn();
    void PrivacyBtn();
    void LinkBtn();
    void yesLinkBtn();
    void noLinkBtn();
    void AdsChoiceButton();

  private:
    void setTexts(int bahasa);
    void click();
    void openPrivacyPolicy();
    void showAdsChoice();
};

}  // namespace lumora
