#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Text;
}

namespace lumora {

class Root;

// What the sound quizzes and the jigsaws share: a run of levels in one scene that reloads
// itself, left for the activity hub by the back button, the back key and the end box's menu
// button, or started again by the end box's continue button. Every step that needs the
// persistent objects skips with a warning when they are missing.
class LevelActivity : public engine::Component {
  public:
    // The back key leaves for the activity hub.
    void update() override;

    void BackPress();
    void EndBoxContinuePress();
    void EndBoxMenuPress();
    // The run is over: the end box with the score, the best score and the stars.
    virtual void ShowEndBox() = 0;

  protected:
    // `scene` is the activity's own scene, `bestScoreKey` where its best score is kept and
    // `randomKind` the Root::RandomGenerator kind of a new order.
    LevelActivity(const char* scene, const char* bestScoreKey, int randomKind)
        : scene_(scene), bestScoreKey_(bestScoreKey), randomKind_(randomKind) {}

    // The live Root, or null after a warning that `step` of this screen is skipped.
    Root* liveRoot(std::string_view step);
    // Praise in the chosen language.
    void praise(Root& root);
    // The next question or level (`step`): a fresh load of the activity's own scene.
    void reloadScene(std::string_view step);
    // The end box's figures for the run's score: the score, the best kept and the stars.
    void showEndResult(int totalSkor, const engine::Ref<engine::ui::Text>& score,
                       const engine::Ref<engine::ui::Text>& best,
                       const engine::Ref<engine::Animator>& stars);

    const char* scene() const { return scene_; }

  private:
    std::string stepOf(std::string_view step) const;
    // The way back to the activity hub, the run forgotten; nothing at all when the persistent
    // objects are missing.
    void leaveForHub(std::string_view step);

    const char* scene_;
    const char* bestScoreKey_;
    int randomKind_;
};

}  // namespace lumora
