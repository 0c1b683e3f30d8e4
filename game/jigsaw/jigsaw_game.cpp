/*
 * Runs one jigsaw level per scene load. The start reads level and mistakes from Root, shuffles the
 * pieces and hands out pictures by the level's number. Wrong drops are counted in Root, so the
 * count outlives the reload that leads to the next level, and the end box turns it into a score.
 * Help sets a fitting piece wiggling and remembers it until it is picked up. An image with ray
 * casts off marks a piece as held or placed, and both the help search and the wiggle check rely on
 * that.
 */
#include "game/jigsaw/jigsaw_game.h"

#include <string>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "game/core/root.h"

namespace lumora {

void JigsawGame::start() {
    Root* root = liveRoot("the start");
    if (!root) return;
    root->showBannerAd();
    root->stopSfx();

    setText(lvShow, "Level " + std::to_string(root->tingkat));
    setText(scoreShow, "Kesalahan : " + std::to_string(root->kesalahan));

    // The first missing dot ends the loop, so a short list gives one warning instead of one for
    // each level.
    for (int i = 0; i < root->tingkat; ++i) {
        if (i >= static_cast<int>(buletanObject.size()) || !buletanObject[i]) {
            engine().log().warning("Jigsaw has no level dot " + std::to_string(i) + "; not shown");
            break;
        }
        buletanObject[static_cast<std::size_t>(i)]->setActive(true);
    }

    noAcakNoJawaban = {0, 1, 2, 3};
    // Each position swaps with itself or a later one, which keeps every slot number exactly once.
    // The upper bound 4 must be exclusive, since the list ends at index 3.
    for (int i = 0; i < 4; ++i) {
        const int j = engine().random().range(i, 4);
        std::swap(noAcakNoJawaban[static_cast<std::size_t>(i)],
                  noAcakNoJawaban[static_cast<std::size_t>(j)]);
    }

    // Picture numbers count from 1, leaving 0 to mean none; the objects then keep the pictures
    // they have and the start carries on.
    if (const int n = pictureNumber(*root); n != 0) layOutLevel(n);

    if (root->suaraSoal) {
        if (root->noBahasa == Root::kIndonesian) root->playSfx(kind_.prompt);
        if (root->noBahasa == Root::kEnglish) root->playSfx(kind_.prompt2);
        // The flag lives in Root, so clearing it keeps the next level's start from repeating the
        // prompt.
        root->suaraSoal = false;
    }
}

int JigsawGame::pictureNumber(const Root& root) {
    // Levels count from 1, so level 3 reads entry 2 of the order.
    const long pos = static_cast<long>(root.tingkat) - 1;
    if (pos < 0 || pos >= static_cast<long>(root.noAcakGambar.size())) {
        engine().log().warning("Jigsaw level " + std::to_string(root.tingkat) +
                               " has no entry in the picture order (" +
                               std::to_string(root.noAcakGambar.size()) +
                               " entries); no pictures given");
        return 0;
    }
    return root.noAcakGambar[static_cast<std::size_t>(pos)];
}

void JigsawGame::layOutLevel(int n) {
    // The two right pieces and two neighbours of the set; near its start the neighbours lie
    // between the two right ones.
    const int first = n <= 5 ? n - 1 : n - 2;
    // For n = 3 the pieces get pictures 2 to 5; for n = 8 they get 6 to 9. The shuffle decides
    // only which object receives which of the four.
    for (int k = 0; k < 4; ++k) {
        const int slot = noAcakNoJawaban[static_cast<std::size_t>(k)];
        const engine::Ref<engine::GameObject> piece =
            slot < static_cast<int>(dragObject.size()) ? dragObject[static_cast<std::size_t>(slot)]
                                                       : engine::Ref<engine::GameObject>();
        givePicture(piece, jawabanGambar, first + k, "piece");
    }
    // The slots must use indices from the same four: 2 and 5 for n = 3, 7 and 8 for n = 8. The
    // split at 5 therefore has to match the one used for the pieces.
    givePicture(dropObject, soalGambar, n - 1, "slot");
    givePicture(dropObject2, soalGambar, n <= 5 ? n + 2 : n, "slot");
}

void JigsawGame::givePicture(const engine::Ref<engine::GameObject>& obj,
                             const std::vector<std::string>& set, int index, const char* what) {
    if (index < 0 || index >= static_cast<int>(set.size())) {
        engine().log().warning(std::string("Jigsaw ") + what + " picture " + std::to_string(index) +
                               " is outside its set of " + std::to_string(set.size()) +
                               "; left as it is");
        return;
    }
    auto* img = obj ? obj->getComponentInChildren<engine::ui::Image>() : nullptr;
    if (!img) {
        engine().log().warning(std::string("Jigsaw ") + what + " has no image; picture " +
                               std::to_string(index) + " not shown");
        return;
    }
    img->setSprite(set[static_cast<std::size_t>(index)]);
}

void JigsawGame::lateUpdate() {
    // A wiggling piece picked up this frame is the finger's before the wiggle moves it again.
    if (engine::GameObject* w = wiggling.get()) {
        const auto* img = w->getComponent<engine::ui::Image>();
        if (img && !img->raycastTarget()) {
            if (auto* animator = w->getComponent<engine::Animator>()) animator->play("Still");
            // Forgetting the piece makes this happen once; otherwise "Still" would be played again
            // each frame while its ray casts are off.
            wiggling.reset();
        }
    }
}

void JigsawGame::TambahKesalahan() {
    if (BlinkBox) BlinkBox->setAsLastSibling();
    if (BlinkAnim) BlinkAnim->play("Blink");
    // The blink has already been started, so a missing Root costs only the count.
    Root* root = liveRoot("the wrong drop's count");
    if (!root) return;
    root->kesalahan += 1;
    setText(scoreShow, "Kesalahan : " + std::to_string(root->kesalahan));
}

engine::Routine JigsawGame::ShowAnimBox() {
    if (Root* root = liveRoot("the praise")) praise(*root);
    if (AnimBox) {
        AnimBox->setActive(true);
        AnimBox->setAsLastSibling();
    }
    // Keeps the praise on screen before the reload replaces the scene.
    co_await engine::wait::seconds(1.3);
    reloadScene("the next level");
}

void JigsawGame::ShowEndBox() {
    Root* root = liveRoot("the end box");
    if (!root) return;
    root->playSfx("komplit");
    if (EndBox) {
        EndBox->setActive(true);
        EndBox->setAsLastSibling();
    }

    // Each mistake costs 2 points, down to a floor of 5: 10 mistakes give 80, 47 give 6, and 48
    // would give 4 but are raised to 5.
    totalSkor = 100 - 2 * root->kesalahan;
    if (totalSkor <= 5) totalSkor = 5;
    showEndResult(totalSkor, EndScore, EndBest, Bintang);
}

void JigsawGame::HelpPress() {
    Root* root = liveRoot("the help button");
    if (!root) return;
    root->playSfx("button");
    if (root->noBahasa == Root::kIndonesian) root->playSfx(kind_.prompt);
    if (root->noBahasa == Root::kEnglish) root->playSfx(kind_.prompt2);
    // Looked up after the sounds, so the prompt is heard even when no piece is left to point out.
    engine::GameObject* piece = MatchingPiece();
    auto* animator = piece ? piece->getComponent<engine::Animator>() : nullptr;
    if (!animator) return;
    animator->play("Wiggle");
    wiggling = piece;
}

engine::GameObject* JigsawGame::MatchingPiece() const {
    // A placed piece has left ray casts; the first slot that no placed piece of its picture
    // holds is the one to fill.
    auto pictureOf = [](const engine::GameObject* g) -> const engine::ui::Image* {
        return g ? g->getComponentInChildren<engine::ui::Image>() : nullptr;
    };
    for (const engine::Ref<engine::GameObject>& slot : {dropObject, dropObject2}) {
        const engine::ui::Image* want = pictureOf(slot.get());
        // Without this, a slot with no picture would match pieces that have none either.
        if (!want || want->sprite().empty()) continue;
        engine::GameObject* free = nullptr;
        bool placed = false;
        // The search goes on after a free piece is found, because a later piece with the same
        // picture may already fill the slot.
        for (const engine::Ref<engine::GameObject>& p : dragObject) {
            const engine::ui::Image* img = pictureOf(p.get());
            if (!img || img->sprite() != want->sprite()) continue;
            if (img->raycastTarget())
                free = free ? free : p.get();
            else
                placed = true;
        }
        if (!placed && free) return free;
    }
    return nullptr;
}

}  // namespace lumora
