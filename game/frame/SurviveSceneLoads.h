#pragma once
#include "engine/core/Behaviour.h"

// Both keep their object alive through scene loads, and nothing more.
class BetweenScenesValues : public engine::Behaviour {
public:
    const char* typeName() const override { return "BetweenScenesValues"; }
    void created() override { object().surviveSceneLoad = true; }
};

class gameOverScenes : public engine::Behaviour {
public:
    const char* typeName() const override { return "gameOverScenes"; }
    void created() override { object().surviveSceneLoad = true; }
};
