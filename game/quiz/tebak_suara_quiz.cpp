/*
 * Plays one question per scene load. start() takes the question's value from Root's order, puts
 * the shuffled pictures on the buttons and starts the spoken prompt. A tap reaches TombolPress,
 * which moves Root's tingkat on, judges the answer by sprite name and starts ShowAnimBox or
 * ShowLoseBox. Both routines end in nextQuestion, which reloads the scene or opens the end box.
 * The counts shown here are read from Root, so they carry over from one load to the next.
 */
#include "game/quiz/tebak_suara_quiz.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/core/root.h"

namespace lumora {

void TebakSuaraQuiz::start() {
    Root* root = liveRoot("the start");
    if (!root) return;
    root->showBannerAd();
    root->stopSfx();

    setText(benarShow, "Benar : " + std::to_string(root->kebenaran));
    setText(lvShow, std::to_string(root->tingkat) + "/10");
    setText(salahShow, "Salah : " + std::to_string(root->kesalahan));
    setText(scoreShow, "Kesalahan : " + std::to_string(root->kesalahan));

    setActive(Penutup, false);
    // layOutOptions only appends, so the list has to be empty before it runs.
    kepinganGambar.clear();

    const int k = questionValue(*root);
    // The 0 that questionValue returns on failure stops here: no options are laid out and no
    // prompt starts. The upper bound keeps names[k - 1] inside the table.
    if (k >= 1 && k <= kind_.nameCount) {
        layOutOptions(k);
        // For k = 1 the number quiz (shift 1) gets "angka_0" and the letter quiz (shift 0) gets
        // "huruf_1". These names must match the entries of jawabanGambar, as answers are compared
        // by name.
        jawabanBenar = kind_.spritePrefix + std::to_string(k - kind_.spriteShift);
        namaTebakan = kind_.names[k - 1];
        startRoutine(PlayQuestionSounds());
    }

    if (root->noBahasa == Root::kIndonesian) setText(soalShow, "Yang manakah " + namaTebakan + "?");
    if (root->noBahasa == Root::kEnglish) setText(soalShow, "Which one is " + namaTebakan + "?");

    // Until now the right picture is the first option. The shuffle may move it freely because
    // jawabanBenar holds its name, not its position.
    Shuffle(kepinganGambar);

    for (std::size_t i = 0; i < 4; ++i) {
        engine::ui::Button* b = i < klikObject.size() ? klikObject[i].get() : nullptr;
        auto* img = b ? b->gameObject().getComponent<engine::ui::Image>() : nullptr;
        if (!img || i >= kepinganGambar.size()) {
            engine().log().warning("Quiz answer button " + std::to_string(i) +
                                   " has no image or no picture; left as it is");
            continue;
        }
        img->setSprite(kepinganGambar[i]);
    }

    engine().log().info(namaTebakan);
}

int TebakSuaraQuiz::questionValue(const Root& root) {
    // At tingkat 1 the letter quiz (offset 0) reads entry 1 and the number quiz (offset -1) reads
    // entry 0, so ten questions need eleven and ten entries.
    const long pos = static_cast<long>(root.tingkat) + kind_.orderOffset;
    if (pos < 0 || pos >= static_cast<long>(root.noAcakGambar.size())) {
        engine().log().warning("Quiz question " + std::to_string(root.tingkat) +
                               " has no entry in the question order (" +
                               std::to_string(root.noAcakGambar.size()) + " entries); not asked");
        return 0;
    }
    return root.noAcakGambar[static_cast<std::size_t>(pos)];
}

void TebakSuaraQuiz::layOutOptions(int k) {
    // Entries k - 1 to k + 2 of the pool: the asked picture and the three after it.
    for (int idx = k - 1; idx <= k + 2; ++idx) {
        // The highest values need pool entries beyond their own: with 10 entries, k = 9 gets only
        // entries 8 and 9, and start() leaves the two remaining buttons as they are.
        if (idx >= static_cast<int>(jawabanGambar.size())) {
            engine().log().warning("Quiz picture pool has no entry " + std::to_string(idx) +
                                   "; option left out");
            continue;
        }
        kepinganGambar.push_back(jawabanGambar[static_cast<std::size_t>(idx)]);
    }
}

void TebakSuaraQuiz::Shuffle(std::vector<std::string>& list) {
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
        // Position i is filled from the entries not yet placed, itself included, so a picture may
        // stay where it is. j must stay below n to index the list.
        const int j = engine().random().range(i, n);
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

engine::Routine TebakSuaraQuiz::PlayQuestionSounds() {
    if (adaSuaraPertanyaan) co_return;
    {
        // Root is held only inside this block, not across the waits; speakName looks it up again.
        // Leaving here without Root happens before the flag is set, so a later press can still
        // start the prompt.
        Root* root = liveRoot("the spoken question");
        if (!root) co_return;
        if (root->noBahasa == Root::kIndonesian) root->playSfx("manakah");
        if (root->noBahasa == Root::kEnglish) root->playSfx("manakah2");
    }
    // Set before the first wait, so a press during the next 2.5 seconds starts no second prompt
    // over this one.
    adaSuaraPertanyaan = true;
    co_await engine::wait::seconds(2.0);
    speakName();
    co_await engine::wait::seconds(0.5);
    adaSuaraPertanyaan = false;
}

void TebakSuaraQuiz::speakName() {
    if (Root* root = liveRoot("the spoken name")) (root->*kind_.speakName)(namaTebakan);
}

void TebakSuaraQuiz::TombolSpeakerQuestion() {
    if (!adaSuaraPertanyaan) startRoutine(PlayQuestionSounds());
}

void TebakSuaraQuiz::TombolPress(engine::ui::Button* btn) {
    Root* root = liveRoot("the answer");
    if (!root) return;
    // Counted before the answer is judged: the tenth answer leaves 11 here, the value nextQuestion
    // tests for.
    root->tingkat += 1;

    auto* img = btn ? btn->gameObject().getComponent<engine::ui::Image>() : nullptr;
    // A null button or one without an image counts as a wrong answer; for a null button indexOf
    // gives -1 and no mark is shown.
    const bool right = img && img->sprite() == jawabanBenar;

    // Every answer, the tenth too, is judged, marked and praised or blinked; the end box
    // follows the tenth once its praise or blink is over.
    if (right) {
        root->playSfx("button");
        root->kebenaran += 1;
        setText(benarShow, "Benar : " + std::to_string(root->kebenaran));
        showMark(rightMark, indexOf(btn));
        startRoutine(ShowAnimBox());
    } else {
        showMark(wrongMark, indexOf(btn));
        startRoutine(ShowLoseBox());
    }
    setActive(Penutup, true);
}

int TebakSuaraQuiz::indexOf(const engine::ui::Button* btn) const {
    for (std::size_t i = 0; i < klikObject.size(); ++i)
        if (btn && klikObject[i].get() == btn) return static_cast<int>(i);
    return -1;
}

// Finds the right card by the picture each button shows now, since the shuffle records no
// positions. With no match it gives -1, which showMark skips.
int TebakSuaraQuiz::rightIndex() const {
    for (std::size_t i = 0; i < klikObject.size(); ++i) {
        const engine::ui::Button* b = klikObject[i].get();
        const auto* img = b ? b->gameObject().getComponent<engine::ui::Image>() : nullptr;
        if (img && img->sprite() == jawabanBenar) return static_cast<int>(i);
    }
    return -1;
}

void TebakSuaraQuiz::showMark(const std::vector<engine::Ref<engine::GameObject>>& marks,
                              int index) {
    if (index < 0 || index >= static_cast<int>(marks.size())) return;
    if (engine::GameObject* m = marks[static_cast<std::size_t>(index)].get()) {
        m->setActive(true);
        m->setAsLastSibling();
    }
}

void TebakSuaraQuiz::nextQuestion() {
    const Root* root = liveRoot("the next question");
    if (!root) return;
    if (root->tingkat >= 11)
        ShowEndBox();
    else
        reloadScene("the next question");
}

// Without Root the praise is skipped, but the box and the wait still run; nextQuestion makes its
// own check.
engine::Routine TebakSuaraQuiz::ShowAnimBox() {
    if (Root* root = liveRoot("the praise")) praise(*root);
    setActive(AnimBox, true);
    co_await engine::wait::seconds(1.3);
    nextQuestion();
}

engine::Routine TebakSuaraQuiz::ShowLoseBox() {
    if (BlinkAnim) BlinkAnim->play("Blink");
    if (Root* root = liveRoot("the wrong answer's count")) {
        root->playSfx("salah");
        // A wrong answer is counted here, while a right one is counted in TombolPress.
        root->kesalahan += 1;
        setText(salahShow, "Salah : " + std::to_string(root->kesalahan));
        setText(scoreShow, "Kesalahan : " + std::to_string(root->kesalahan));
    }
    co_await engine::wait::seconds(showRightAfter);
    showMark(rightMark, rightIndex());
    // The two waits add up to loseSeconds: 0.5 + 1.3 = 1.8 with the defaults. If showRightAfter is
    // the longer, the second wait is 0 rather than negative.
    co_await engine::wait::seconds(std::max(0.0, loseSeconds - showRightAfter));
    nextQuestion();
}

void TebakSuaraQuiz::ShowEndBox() {
    Root* root = liveRoot("the end box");
    if (!root) return;
    root->playSfx("komplit");
    setActive(EndBox, true);

    // Ten points for each right answer, so 7 of 10 give 70 and the score stays within 0 to 100.
    totalSkor = root->kebenaran * 10;
    showEndResult(totalSkor, EndScore, EndBest, Bintang);
}

void TebakSuaraQuiz::HelpPress() {
    Root* root = liveRoot("the help button");
    if (!root) return;
    root->playSfx("button");
    TombolSpeakerQuestion();
}

}  // namespace lumora
