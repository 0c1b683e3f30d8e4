/*
 * Builds the menu scene: a first-run language choice, the main menu, and the dialogs for options,
 * advertising consent, opening a link, the parental gate and quitting. The scene callback creates
 * one MenuController, then hands it to a builder for each box. A builder lays out its widgets,
 * binds the buttons to methods of the controller or the gate, and stores the objects and texts
 * that have to change later in their fields. The controller must therefore exist before any
 * builder runs, and the order of the builders decides which box draws in front.
 */
#include <functional>
#include <string>

#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/core/root.h"
#include "game/menus/bilingual_text.h"
#include "game/menus/change_speaker.h"
#include "game/menus/change_sprite.h"
#include "game/menus/consent_dialog.h"
#include "game/menus/menu_controller.h"
#include "game/menus/parental_gate.h"
#include "layouts/common/persistent.h"
#include "layouts/common/widgets.h"
#include "layouts/screens.h"

namespace layouts {

namespace {

using engine::GameObject;
using engine::Vec2;
using lumora::MenuController;
namespace ui = engine::ui;
namespace palette = widgets::palette;
using widgets::bilingual;

// Builds the text with the Indonesian string, then passes both strings to bilingual, so each
// caller states the pair once. The returned text is what bilingual gives back.
ui::Text* caption(engine::Engine& e, GameObject* parent, const std::string& name,
                  const std::string& indonesian, const std::string& english, Vec2 pos, Vec2 size,
                  int fontSize, bool bold = false, engine::Color color = palette::navy) {
    ui::Text* t = widgets::text(e, parent, name, indonesian, pos, size, fontSize, color);
    if (bold) t->setFont("Andika-Bold");
    return bilingual(t, indonesian, english);
}

// A pill button whose label is a field of the controller, named after that field.
ui::Text* pill(engine::Engine& e, GameObject* parent, const std::string& buttonName,
               const std::string& labelName, const std::string& label, Vec2 pos,
               const std::string& sprite, std::function<void()> onClick, Vec2 size = {300, 104},
               int fontSize = 38) {
    // The click handler is moved into the button and is empty afterwards, so nothing below may use
    // onClick.
    ui::Button* b =
        widgets::labelButton(e, parent, buttonName, label, pos, size, std::move(onClick), sprite);
    // labelButton's text is looked up under the name "Label", and this has to happen before the
    // rename on the next line. Afterwards the child answers only to labelName, so code that needs
    // the text must keep the returned pointer or search for the new name.
    GameObject* l = b->gameObject().findChild("Label");
    l->setName(labelName);
    auto* t = l->getComponent<ui::Text>();
    t->setFont("Andika-Bold");
    t->setFontSize(fontSize);
    return t;
}

// The title of a dialog, in the band at the top of its panel.
ui::Text* dialogTitle(engine::Engine& e, GameObject* panel, const std::string& name,
                      const std::string& str, Vec2 panelSize, int fontSize) {
    const float band = 96.f;  // the sky-blue band of the sliced "dialog" art, at any size
    // Centres the title in the band, half a band below the panel's top edge. For a panel 680 high
    // that is y = 340 - 48 = 292, in a box 88 high, with 40 units kept free at each side.
    ui::Text* t = widgets::text(e, panel, name, str, {0, panelSize.y / 2 - band / 2},
                                {panelSize.x - 80, band - 8}, fontSize, palette::white);
    t->setFont("Andika-Bold");
    return t;
}

// A picture button whose picture is a separate child, so that a component can change it.
ui::Image* pictureButton(engine::Engine& e, GameObject* parent, const std::string& name,
                         const std::string& pictureName, const std::string& sprite, Vec2 pos,
                         Vec2 size, std::function<void()> onClick) {
    // The button is made without a sprite, and its own image is turned fully transparent but kept,
    // because it is what receives the touch. The picture does not take touches itself, so a press
    // on it reaches the button.
    ui::Button* b = widgets::button(e, parent, name, "", pos, size, std::move(onClick));
    b->getComponent<ui::Image>()->setColor({1, 1, 1, 0});  // the touch area only
    GameObject* pic = widgets::fill(e, &b->gameObject(), pictureName);
    auto* img = pic->addComponent<ui::Image>();
    img->setSprite(sprite);
    img->setRaycastTarget(false);
    // The button's own image cannot be seen, so the visible picture becomes its target graphic.
    b->setTargetGraphic(img);
    return img;
}

// Fills the box with the question and one large button for each language. The box is stored on the
// controller at once, because the scene callback hides it through that field.
void buildFirstBox(engine::Engine& e, GameObject* canvas, MenuController* mc) {
    GameObject* box = widgets::fill(e, canvas, "FirstBox");
    mc->FirstBox = box;
    widgets::image(e, box, "Sun", "logo", {0, 230}, {190, 190});
    // No language is chosen yet: the question stands in both.
    widgets::text(e, box, "Question", "Pilih Bahasa  ·  Choose a Language", {0, 95}, {1100, 80}, 52,
                  palette::navy)
        ->setFont("Andika-Bold");
    // One row for each language: the number handed to FirstFlagPress, the flag's sprite, the name
    // in its own language, and the horizontal position. With x at -250 and 250 and buttons 400
    // wide, a gap of 100 is left between them.
    struct Flag {
        int no;
        const char* sprite;
        const char* name;
        float x;
    };
    for (const Flag& f :
         {Flag{1, "flag_id", "Bahasa Indonesia", -250}, Flag{2, "flag_en", "English", 250}}) {
        const int no = f.no;
        // The number serves twice, in the object's name and as the argument bound to the handler:
        // 1 gives FirstFlag1Button and FirstFlagPress(1), the Indonesian choice. Changing the
        // numbers changes what the controller is told.
        ui::Button* b = widgets::button(e, box, "FirstFlag" + std::to_string(no) + "Button",
                                        "panel", {f.x, -110}, {400, 300},
                                        engine::bind(mc, &MenuController::FirstFlagPress, no));
        widgets::image(e, &b->gameObject(), "Flag", f.sprite, {0, 34}, {260, 174});
        widgets::text(e, &b->gameObject(), "Label", f.name, {0, -96}, {360, 64}, 38)
            ->setFont("Andika-Bold");
    }
}

// Each caption is a sibling of its button, not a child, and is placed by hand under it: the play
// button ends at y = -165 and its caption starts at -175. Moving or resizing a button means moving
// its caption too.
void buildMenuBox(engine::Engine& e, GameObject* canvas, MenuController* mc) {
    GameObject* box = widgets::fill(e, canvas, "MenuBox");
    mc->MenuBox = box;
    widgets::image(e, box, "Sun", "logo", {-250, 215}, {170, 170});
    widgets::text(e, box, "Title", "Lumora", {60, 210}, {520, 150}, 120)->setFont("Andika-Bold");

    widgets::button(e, box, "GameButton", "play", {0, -40}, {250, 250},
                    engine::bind(mc, &MenuController::GamePress));
    caption(e, box, "GameLabel", "Main", "Play", {0, -205}, {300, 60}, 44, true);
    widgets::button(e, box, "OptionsButton", "options", {-380, -60}, {160, 160},
                    engine::bind(mc, &MenuController::OptionsPress));
    caption(e, box, "OptionsLabel", "Pengaturan", "Options", {-380, -180}, {300, 56}, 36);
    widgets::button(e, box, "CreditsButton", "credits", {380, -60}, {160, 160},
                    engine::bind(mc, &MenuController::CreditsPress));
    caption(e, box, "CreditsLabel", "Kredit", "Credits", {380, -180}, {300, 56}, 36);
}

void buildOptionsBox(engine::Engine& e, GameObject* canvas, MenuController* mc) {
    const Vec2 size{820, 680};
    GameObject* panel = nullptr;
    // dialog returns the outer box and gives the inner panel through the pointer. Contents hang on
    // the panel, while the box is what gets stored and hidden, so the whole dialog goes with it.
    GameObject* box = widgets::dialog(e, canvas, "OptionsBox", size, &panel);
    mc->OptionsBox = box;
    // This title is not kept in a field of the controller, so both languages are attached here.
    // dialogTitle by itself sets only the one string it is given.
    bilingual(dialogTitle(e, panel, "Title", "Pengaturan", size, 52), "Pengaturan", "Options");

    ui::Image* flag =
        pictureButton(e, panel, "FlagButton", "OptionsChangeFlag", "flag_id", {-170, 130},
                      {240, 160}, engine::bind(mc, &MenuController::FlagPress));
    // The component sits on the picture child, not on the button, because the child's image holds
    // the visible flag.
    auto* changeFlag = flag->gameObject().addComponent<lumora::ChangeSprite>();
    changeFlag->indoSprite = "flag_id";
    changeFlag->engSprite = "flag_en";
    mc->OptionsChangeFlag = changeFlag;
    caption(e, panel, "FlagLabel", "Bahasa", "Language", {-170, 14}, {300, 56}, 38);

    // The speaker shows the music as it is when the menu is built; afterwards the music button
    // turns it over.
    const lumora::Root* root = lumora::Root::instance.get();
    const bool musicOn = root ? root->soundOn : true;
    ui::Image* speaker = pictureButton(e, panel, "MusicButton", "OptionsChangeSpeaker",
                                       musicOn ? "music_on" : "music_off", {170, 130}, {160, 160},
                                       engine::bind(mc, &MenuController::MusicButton));
    auto* changeSpeaker = speaker->gameObject().addComponent<lumora::ChangeSpeaker>();
    changeSpeaker->onSprite = "music_on";
    changeSpeaker->offSprite = "music_off";
    mc->OptionsChangeSpeaker = changeSpeaker;
    caption(e, panel, "MusicLabel", "Musik", "Music", {170, 14}, {300, 56}, 38);

    // The advertising choice the consent dialog promises: the same stored answer.
    mc->adsChoiceLabel =
        widgets::text(e, panel, "adsChoiceLabel", "Iklan sesuai minat", {-140, -98}, {440, 64}, 36,
                      palette::navy, ui::TextAnchor::MiddleRight);
    mc->adsChoiceText =
        pill(e, panel, "AdsChoiceButton", "adsChoiceText", "Nyala", {215, -98}, "button",
             engine::bind(mc, &MenuController::AdsChoiceButton), {220, 100});
    // The text is a child of the pill, so its parent is the button itself. This keeps the button's
    // own image beside its label, and both can change with the advertising choice.
    mc->adsChoiceImage = mc->adsChoiceText->gameObject().parent()->getComponent<ui::Image>();

    mc->linkGDPR = pill(e, panel, "LinkButton", "linkGDPR", "Kebijakan", {0, -228}, "button_blue",
                        engine::bind(mc, &MenuController::LinkBtn), {380, 104});
    // Centred 40 units in from the panel's corner and 120 wide, the button reaches 20 units past
    // the panel's edges: 370 + 60 = 430 against a half width of 410.
    widgets::button(e, panel, "CloseButton", "close", {size.x / 2 - 40, size.y / 2 - 40},
                    {120, 120}, engine::bind(mc, &MenuController::CloseButton));
    box->setActive(false);
}

// Before anything leaves the game: a sum in words, answered with two digits.
void buildParentalGate(engine::Engine& e, GameObject* canvas, MenuController* mc) {
    const Vec2 size{960, 680};
    GameObject* panel = nullptr;
    GameObject* box = widgets::dialog(e, canvas, "ParentalGate", size, &panel);
    auto* gate = box->addComponent<lumora::ParentalGate>();
    // The digit and cancel buttons call the gate directly, not the menu controller, which only
    // keeps a pointer to it. The gate has to be added before the buttons, since their handlers
    // bind to it.
    mc->gate = gate;
    gate->gateTitle = dialogTitle(e, panel, "gateTitle", "Khusus Orang Tua", size, 48);
    gate->gateQuestion = widgets::text(e, panel, "gateQuestion", "", {0, 180}, {860, 104}, 34);
    gate->gateAnswer = widgets::boldText(e, panel, "gateAnswer", "_ _", {0, 98}, {260, 72}, 54);
    for (int digit = 0; digit <= 9; ++digit) {
        // Turns a digit into its place on a pad of two rows of five. Digit 1 gives key 0, at x =
        // -280 in the upper row; 6 gives key 5, first in the lower row; 0 gives key 9, at x = 280,
        // last in the lower row.
        const int key = (digit + 9) % 10;  // 1 to 9, then 0
        const Vec2 at{-280.f + 140.f * static_cast<float>(key % 5), key < 5 ? 2.f : -124.f};
        pill(e, panel, "GateDigit" + std::to_string(digit) + "Button",
             "GateDigit" + std::to_string(digit) + "Label", std::to_string(digit), at,
             "button_blue", engine::bind(gate, &lumora::ParentalGate::GateDigitPress, digit),
             {112, 112}, 50);
    }
    gate->gateCancelText =
        pill(e, panel, "GateCancelButton", "gateCancelText", "Batal", {0, -246}, "button_alt",
             engine::bind(gate, &lumora::ParentalGate::GateCancelPress), {300, 100});
    box->setActive(false);
}

// This builder does not hide its box at the end, unlike the builders of the other dialogs. The
// ConsentDialog component goes on the box, while the texts and button labels are kept by the
// MenuController.
void buildConsent(engine::Engine& e, GameObject* canvas, MenuController* mc) {
    const Vec2 size{1200, 690};
    GameObject* panel = nullptr;
    GameObject* box = widgets::dialog(e, canvas, "GDPR", size, &panel);
    box->addComponent<lumora::ConsentDialog>();
    mc->GDPR = box;
    mc->judulGDPR = dialogTitle(e, panel, "judulGDPR",
                                "Apakah Anda Ingin Meningkatkan Pengalaman Iklan Anda?", size, 34);
    mc->isiGDPR = widgets::text(e, panel, "isiGDPR", "", {0, 6}, {1090, 330}, 32);
    // Clear of the panel's edges: 60 units at the sides, 50 under them.
    const Vec2 button{340, 110};
    // Three buttons 340 wide stand 370 apart, which leaves 30 between neighbours. The outer ones
    // end at 370 + 170 = 540 of the panel's half width of 600, so a wider button or a larger step
    // eats into the side margin.
    mc->privacyGDPR =
        pill(e, panel, "PrivacyButton", "privacyGDPR", "Kebijakan Privasi", {-370, -240},
             "button_blue", engine::bind(mc, &MenuController::PrivacyBtn), button, 34);
    mc->disagreeGDPR =
        pill(e, panel, "DisagreeButton", "disagreeGDPR", "Tidak Setuju", {0, -240}, "button_alt",
             engine::bind(mc, &MenuController::DisagreeBtn), button, 34);
    mc->agreeGDPR = pill(e, panel, "AgreeButton", "agreeGDPR", "Setuju", {370, -240}, "button",
                         engine::bind(mc, &MenuController::AgreeBtn), button, 34);
}

void buildOpenLink(engine::Engine& e, GameObject* canvas, MenuController* mc) {
    const Vec2 size{860, 520};
    GameObject* panel = nullptr;
    GameObject* box = widgets::dialog(e, canvas, "OpenLink", size, &panel);
    mc->OpenLink = box;
    widgets::image(e, panel, "Sun", "logo", {0, size.y / 2 - 52}, {96, 96});
    // Created empty and kept on the controller, since the question has no fixed wording here. The
    // two answers use the default pill size of 300 by 104, which leaves 80 between them at x =
    // -190 and 190.
    mc->questionGDPR = widgets::text(e, panel, "questionGDPR", "", {0, 32}, {760, 190}, 40);
    mc->yesLinkGDPR = pill(e, panel, "yesLinkButton", "yesLinkGDPR", "Ya", {-190, -150}, "button",
                           engine::bind(mc, &MenuController::yesLinkBtn));
    mc->noLinkGDPR = pill(e, panel, "noLinkButton", "noLinkGDPR", "Tidak", {190, -150},
                          "button_alt", engine::bind(mc, &MenuController::noLinkBtn));
    box->setActive(false);
}

void buildExitBox(engine::Engine& e, GameObject* canvas, MenuController* mc) {
    const Vec2 size{760, 460};
    GameObject* panel = nullptr;
    GameObject* box = widgets::dialog(e, canvas, "ExitBox", size, &panel);
    mc->ExitBox = box;
    widgets::image(e, panel, "Sun", "logo", {0, size.y / 2 - 52}, {96, 96});
    // Before a language is chosen the dialog speaks both; the menu then sets one.
    mc->exitText = widgets::text(e, panel, "exitText", "Apakah Ingin Keluar?\nQuit The Game?",
                                 {0, 35}, {680, 170}, 48);
    mc->exitText->setFont("Andika-Bold");
    // Both answers start with two languages in one label and are kept on the controller, so they
    // can be replaced together with the question.
    mc->yesText = pill(e, panel, "ExitYesButton", "yesText", "Ya · Yes", {-180, -128}, "button_alt",
                       engine::bind(mc, &MenuController::ExitYes));
    mc->noText = pill(e, panel, "ExitNoButton", "noText", "Tidak · No", {180, -128}, "button",
                      engine::bind(mc, &MenuController::ExitNo));
    box->setActive(false);
}

}  // namespace

void defineMenu(engine::SceneRegistry& scenes) {
    scenes.define("Menu", [](engine::Engine& e) {
        addPersistentObjects(e);
        // The controller comes before the canvas and its boxes because every builder stores into
        // it and binds handlers to its address.
        auto* mc = e.createObject("MenuController")->addComponent<MenuController>();
        GameObject* canvas = widgets::canvas(e, "Canvas");
        widgets::background(e, canvas, "bg_sky");
        // Later siblings draw in front: the dialogs last, the exit dialog over everything.
        buildFirstBox(e, canvas, mc);
        buildMenuBox(e, canvas, mc);
        // Neither the language question nor the main menu is visible when the builder is done.
        // They can be hidden only after both builders have filled these fields.
        mc->FirstBox->setActive(false);
        mc->MenuBox->setActive(false);
        buildOptionsBox(e, canvas, mc);
        buildConsent(e, canvas, mc);
        buildOpenLink(e, canvas, mc);
        buildParentalGate(e, canvas, mc);
        buildExitBox(e, canvas, mc);
    });
}

}  // namespace layouts
