#pragma once

namespace engine {
class SceneRegistry;
}

namespace layouts {

// One function per screen, each defining its scene under its name.
void defineLogo(engine::SceneRegistry& scenes);
void defineMenu(engine::SceneRegistry& scenes);
void definePilihPermainan(engine::SceneRegistry& scenes);
void defineCredits(engine::SceneRegistry& scenes);
void defineIntro1(engine::SceneRegistry& scenes);
void defineIntro2(engine::SceneRegistry& scenes);
void defineTebakSuara1(engine::SceneRegistry& scenes);
void defineTebakSuara2(engine::SceneRegistry& scenes);
void definePilihHurufAngka(engine::SceneRegistry& scenes);  // the two tracing albums
void defineMenulis(engine::SceneRegistry& scenes);          // "MenulisHuruf" and "MenulisAngka"
void defineMenulisSendiri(engine::SceneRegistry& scenes);   // writing a shape from memory
void definePilihLevel(engine::SceneRegistry& scenes);
void defineGameLevels(engine::SceneRegistry& scenes);  // "Game1" to "Game3"
void defineJigsaw1(engine::SceneRegistry& scenes);
void defineJigsaw2(engine::SceneRegistry& scenes);

}  // namespace layouts
