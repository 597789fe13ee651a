#include "game/enemy/EnemyAIVexmor.h"

// Placeholder until the capture and knock-out branch lands.
engine::Routine EnemyAIVexmor::Playercaught() { co_return; }
engine::Routine EnemyAIVexmor::vexmorHitByArrow() { co_return; }
void EnemyAIVexmor::vexmorHitByGun() {}
void EnemyAIVexmor::bastuCountdown() {}
