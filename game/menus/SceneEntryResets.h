#pragma once
#include <string>

#include "engine/core/Behaviour.h"

// Each scene entry runs at full speed and is audible, whatever paused the
// game before; these small components do it for the scenes that hold them.

/// When created: listener volume 1 and the listener un-paused.
class LoadVideos : public engine::Behaviour {
public:
    const char* typeName() const override { return "LoadVideos"; }
    void created() override;
};

/// When created: time scale 1 and listener volume 1.
class backToMenu : public engine::Behaviour {
public:
    const char* typeName() const override { return "backToMenu"; }
    void created() override;
};

/// While enabled, each load of the scene at build index 0 resets time and audio.
class PlayVideoAds : public engine::Behaviour {
public:
    const char* typeName() const override { return "PlayVideoAds"; }
    void sceneLoaded(const std::string& scene) override;
};

/// When created in the scene at build index 0, removes its own object.
class DestroyInMainScene : public engine::Behaviour {
public:
    const char* typeName() const override { return "DestroyInMainScene"; }
    void created() override;
};

/// When created: the time scale 0.4, until something sets it again.
class SlowMotion : public engine::Behaviour {
public:
    const char* typeName() const override { return "SlowMotion"; }
    void created() override;
};
