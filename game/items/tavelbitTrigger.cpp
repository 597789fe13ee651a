/*
 * Moves a carried picture piece into the frame while the player stands in the trigger. The held
 * flag in pickUp says which piece he has; placing it clears that flag, sets the matching tavelbit
 * flag in startNewDay and swaps the hand model for the one in the frame.
 */
#include "game/items/tavelbitTrigger.h"

#include "game/audio/soundEffects.h"
#include "game/days/startNewDay.h"
#include "game/frame/Switch.h"
#include "game/frame/Tags.h"
#include "game/items/pickUp.h"

void tavelbitTrigger::describe(engine::Fields& f) {
    f("checkTavelbitar", checkTavelbitar);
    f("checkTavla", checkTavla);
    f("tb1Ram", tb1Ram);
    f("tb2Ram", tb2Ram);
    f("tb3Ram", tb3Ram);
    f("tb4Ram", tb4Ram);
    f("tb1Hand", tb1Hand);
    f("tb2Hand", tb2Hand);
    f("tb3Hand", tb3Hand);
    f("tb4Hand", tb4Hand);
    f("dropObjectButton", dropObjectButton);
    f("mittenRing", mittenRing);
    f("soundHolder", soundHolder);
}

void tavelbitTrigger::onTriggerStay(engine::Collider& other) {
    if (!isPlayer(other)) return;
    auto* hands = engine::componentOn<pickUp>(checkTavelbitar);
    if (!hands) return;
    // The arrays here and placed below run in parallel: index i must mean the same piece in each.
    const items::Item pieces[] = {items::Tb1, items::Tb2, items::Tb3, items::Tb4};
    const engine::ObjectRef* frame[] = {&tb1Ram, &tb2Ram, &tb3Ram, &tb4Ram};
    const engine::ObjectRef* hand[] = {&tb1Hand, &tb2Hand, &tb3Hand, &tb4Hand};
    for (int i = 0; i < 4; ++i) {
        if (!hands->item(pieces[i]).held) continue;
        // This runs repeatedly while he stays inside, so the flag must go or the piece would be
        // placed again.
        hands->item(pieces[i]).held = false;
        if (auto* days = engine::componentOn<startNewDay>(checkTavla)) {
            bool* placed[] = {&days->tavelbit1, &days->tavelbit2, &days->tavelbit3, &days->tavelbit4};
            *placed[i] = true;
        }
        setActive(*frame[i], true);
        setActive(*hand[i], false);
        setActive(dropObjectButton, false);
        setActive(mittenRing, false);
        if (auto* bank = engine::componentOn<soundEffects>(soundHolder)) bank->play("tavelbitPlace");
        // One piece at most is placed per call.
        return;
    }
}
