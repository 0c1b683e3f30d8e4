#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/activity/level_activity.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace lumora {

class Root;

// A sound quiz of ten questions: a spoken name, four pictures, one of them right. Each
// question is a fresh load of the scene; the progress lives in Root. The letter and the
// number quiz differ only in what `QuizKind` says.
class TebakSuaraQuiz : public LevelActivity {
  public:
    struct QuizKind {
        const char* scene;
        const char* bestScoreKey;
        int randomKind;   // the Root::RandomGenerator kind of a new order
        int orderOffset;  // question `tingkat` reads noAcakGambar[tingkat + orderOffset]
        const char* spritePrefix;
        int spriteShift;  // the right answer of value k is spritePrefix + (k - spriteShift)
        const char* const* names;  // the name of value k is names[k - 1]
        int nameCount;
        void (Root::*speakName)(const std::string&);
    };

    engine::Ref<engine::ui::Text> benarShow;
    engine::Ref<engine::ui::Text> lvShow;
    engine::Ref<engine::ui::Text> salahShow;
    engine::Ref<engine::ui::Text> scoreShow;
    engine::Ref<engine::ui::Text> soalShow;
    engine::Ref<engine::ui::Text> EndScore;
    engine::Ref<engine::ui::Text> EndBest;
    int totalSkor = 0;
    engine::Ref<engine::GameObject> AnimBox;
    engine::Ref<engine::GameObject> EndBox;
    engine::Ref<engine::Animator> Bintang;
    engine::Ref<engine::Animator> BlinkAnim;
    engine::Ref<engine::GameObject> Penutup;
    std::vector<std::string> jawabanGambar;  // sprite names, the picture pool
    std::vector<engine::Ref<engine::ui::Button>> klikObject;
    // Beside each answer button, by its index: the mark of a right card and of a wrong one.
    std::vector<engine::Ref<engine::GameObject>> rightMark;
    std::vector<engine::Ref<engine::GameObject>> wrongMark;
    // How long a wrong answer's card and the right one stay in view before the next question.
    double loseSeconds = 1.8;
    // When the right card is marked after a wrong answer.
    double showRightAfter = 0.5;
    std::vector<std::string> kepinganGambar;  // the four options of this question
    std::string namaTebakan;
    std::string jawabanBenar;
    bool adaSuaraPertanyaan = false;

    void start() override;

    void TombolPress(engine::ui::Button* btn);
    void TombolSpeakerQuestion();
    void HelpPress();
    void Shuffle(std::vector<std::string>& list);
    engine::Routine PlayQuestionSounds();
    engine::Routine ShowAnimBox();
    engine::Routine ShowLoseBox();
    void ShowEndBox() override;

  protected:
    explicit TebakSuaraQuiz(const QuizKind& kind)
        : LevelActivity(kind.scene, kind.bestScoreKey, kind.randomKind), kind_(kind) {}

  private:
    // The question's value from the order; 0 (with a warning) when the order is too short.
    int questionValue(const Root& root);
    void layOutOptions(int k);
    // Shows the mark of the answer button at `index`; an index without one is skipped.
    void showMark(const std::vector<engine::Ref<engine::GameObject>>& marks, int index);
    int indexOf(const engine::ui::Button* btn) const;
    int rightIndex() const;
    // After the answer's praise or blink: the next question, or the end box after the tenth.
    void nextQuestion();
    // Outside the prompt routine: GCC's coroutine frames confuse its uninitialised-use check
    // on a call through a member pointer.
    void speakName();

    const QuizKind& kind_;
};

}  // namespace lumora
