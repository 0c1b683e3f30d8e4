#pragma once

#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace app {

// Hands the frame loop to the browser: one engine step per animation frame, with the time
// that really passed (at most 0.1 s). Tells the page after the first frame, and after every
// frame in which the progress store was written (the page then copies it to IndexedDB).
// Returns at once; the engine then lives as long as the page. (The frame loop cannot keep the
// caller's stack: the browser build's exception handling unwinds it.)
void runInBrowser(std::unique_ptr<engine::Engine> eng);

// Whether the page's audio is running: browsers hold it until the first gesture.
bool browserAudioRunning();

// Opens the address in a new tab that cannot reach back into the game's page.
void openInNewTab(const std::string& url);

}  // namespace app
