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
class Text;
}

namespace lumora {

class Root;

// A jigsaw run of ten levels: each level two slots and four pieces, two of them right. Each
// level is a fresh load of the scene; the progress lives in Root. The letter and the number
// jigsaw differ only in what `JigsawKind` says; the piece dragger reports here.
class JigsawGame : public LevelActivity {
  public:
    struct JigsawKind {
        const char* scene;
        const char* bestScoreKey;
        int randomKind;  // the Root::RandomGenerator kind of a new order
        const char* prompt;
        const char* prompt2;  // English
    };

    engine::Ref<engine::ui::Text> lvShow;
    engine::Ref<engine::ui::Text> scoreShow;
    engine::Ref<engine::ui::Text> EndScore;
    engine::Ref<engine::ui::Text> EndBest;
    int totalSkor = 0;
    engine::Ref<engine::GameObject> BlinkBox;
    engine::Ref<engine::GameObject> EndBox;
    engine::Ref<engine::GameObject> AnimBox;
    engine::Ref<engine::Animator> Bintang;
    engine::Ref<engine::Animator> BlinkAnim;
    std::vector<engine::Ref<engine::GameObject>> dragObject;  // the four pieces
    engine::Ref<engine::GameObject> dropObject;
    engine::Ref<engine::GameObject> dropObject2;
    std::vector<std::string> soalGambar;     // slot pictures (sprite names)
    std::vector<std::string> jawabanGambar;  // piece pictures, of the same names
    std::vector<engine::Ref<engine::GameObject>> buletanObject;  // one dot per level
    int terpasang = 0;
    std::vector<int> noAcakNoJawaban;

    void start() override;
    void lateUpdate() override;

    void TambahKesalahan();
    engine::Routine ShowAnimBox();
    void ShowEndBox() override;

    void HelpPress();

    const JigsawKind& kind() const { return kind_; }
    // The piece that fits the first slot still empty, or null.
    engine::GameObject* MatchingPiece() const;

  protected:
    explicit JigsawGame(const JigsawKind& kind)
        : LevelActivity(kind.scene, kind.bestScoreKey, kind.randomKind), kind_(kind) {}

  private:
    // The level's picture number from the order; 0 (with a warning) when there is none.
    int pictureNumber(const Root& root);
    void layOutLevel(int n);
    // Gives an object a picture: the sprite of the first image on it or under it.
    void givePicture(const engine::Ref<engine::GameObject>& obj,
                     const std::vector<std::string>& set, int index, const char* what);

    const JigsawKind& kind_;
    engine::Ref<engine::GameObject> wiggling;  // the piece "?" set wiggling
};

}  // namespace lumora
