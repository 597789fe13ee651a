/*
 * Sets the world's time scale and audio listener when a component is created or a scene has
 * loaded. These values belong to the world, not to the component's object, so the last one to
 * write them wins.
 */
#include "game/menus/SceneEntryResets.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"

void LoadVideos::created() {
    world().audio().listenerVolume = 1;
    world().audio().listenerPaused = false;
}

void backToMenu::created() {
    world().time().timeScale = 1;
    world().audio().listenerVolume = 1;
}

void PlayVideoAds::sceneLoaded(const std::string&) {
    if (!activeAndEnabled() || world().activeSceneIndex() != 0) return;
    world().time().timeScale = 1;
    world().audio().listenerVolume = 1;
    world().audio().listenerPaused = false;
}

void DestroyInMainScene::created() {
    if (world().activeSceneIndex() == 0) world().destroy(&object());
}

void SlowMotion::created() {
    world().time().timeScale = 0.4f;
}
