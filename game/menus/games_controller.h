#pragma once

#include "engine/core/component.h"

namespace lumora {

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

  private:
    // randomKind 0: the activity needs no question order; jenisMenulis nullptr: unchanged.
    void startActivity(const char* scene, const char* jenisMenulis, int randomKind);
};

}  // namespace lumora
