#pragma once

namespace lumora {

// The ways out of an activity with levels (the quizzes, the jigsaws), each with the button's
// click.

// To the activity hub: the run forgotten, the hub's music.
void leaveActivityForHub();

// A new run of the activity in `scene`, on a new order of Root::RandomGenerator `randomKind`.
void playActivityAgain(int randomKind, const char* scene);

}  // namespace lumora
