#include "game/registerComponents.h"

#include "game/days/SoundEffectsPlayerInBed.h"
#include "game/days/VexmorGoneText.h"
#include "game/days/startNewDay.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/ButtonClicks.h"
#include "game/frame/InGameOptionButtons.h"
#include "game/frame/SurviveSceneLoads.h"

namespace game {

void registerComponents(engine::ComponentRegistry& r) {
    // frame
    r.add<BetweenScenesValues>();
    r.add<gameOverScenes>();
    r.add<ButtonClicks>();
    r.add<soundEffectsMenu>();
    r.add<clickOptionButtonIG>();
    r.add<closeOptionMenuIG>();
    // days
    r.add<startNewDay>();
    r.add<SoundEffectsPlayerInBed>();
    r.add<VexmorGoneText>();
    // enemy
    r.add<EnemyAIVexmor>();
}

}  // namespace game
