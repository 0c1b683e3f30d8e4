#pragma once

#include <string>

#include "engine/core/component.h"

namespace lumora {

class Root;

// The activity hub: eight activities, each preparing the shared state before its screen
// comes, and the way home to the main menu.
class GamesController : public engine::Component {
  public:
    void start() override;
    void update() override;

    void Intro1Press();
    void Intro2Press();
    void Menulis1Press();
    void Menulis2Press();
    void Suara1Press();
    void Suara2Press();
    void Puzzle1Press();
    void Puzzle2Press();
    void HomePress();

    // What the hub prepares for the screen of that name: the writing kind, the question order
    // and the activity's music, as its button does (the tracing screens as their album's
    // button does). For a screen opened by name; false, and nothing changed, for a screen
    // that is not an activity.
    static bool PrepareActivity(Root& root, const std::string& scene);

  private:
    void startActivity(const char* scene);
};

}  // namespace lumora
