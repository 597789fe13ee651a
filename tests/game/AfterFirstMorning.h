#pragma once
#include "game/enemy/EnemyAIVexmor.h"
#include "tests/game/GameFixture.h"

// The house once its first morning has handed over the player and woken her brain.
struct AfterFirstMorning {
    static constexpr double kFirstMorning = 20;  // seconds from the house opening
    House h;
    EnemyAIVexmor* e = nullptr;

    explicit AfterFirstMorning(engine::SettingsStore settings = engine::SettingsStore::inMemory())
        : h(std::move(settings)) {
        h.load();
        h.world.run(kFirstMorning);
        e = &h.component<EnemyAIVexmor>("VexmorParent");
    }
};
