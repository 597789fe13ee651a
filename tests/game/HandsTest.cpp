// The player's hands in a small room: taking, swapping, putting down, the
// plank, the hints, the teddy and the loading of both weapons.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animation.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/game/HandsRoom.h"

using engine::Vec3;
using items::Item;

namespace {

// Height is left out, as a copy may still be falling when it is checked. A test that cares about
// the height must check it separately.
void expectAt(const engine::Object& o, Vec3 want, float tolerance, const char* what) {
    EXPECT_NEAR(o.position().x, want.x, tolerance) << what;
    EXPECT_NEAR(o.position().z, want.z, tolerance) << what;
}

// The copy of a template made by putting an item down, if there is one.
engine::Object* copyOf(HandsRoom& r, const std::string& templ) {
    // Items laid by lay() get the same "(Clone)" name, so this finds those too. A result means a
    // put-down copy only once the laid one has been taken or destroyed; null means neither is
    // there.
    return r.world.find(templ + "(Clone)");
}

}  // namespace

TEST(Hands, LookingAtAnItemShowsTheTakeButtonAndATapTakesIt) {
    HandsRoom r;
    engine::Object& key = r.lay("ExitKey");
    r.lookAt(key);
    // A frame without a press comes first, so that showing the button and caption is told apart
    // from taking.
    r.frame();
    EXPECT_TRUE(r.active("HUD/PickUpButton"));
    EXPECT_TRUE(r.active("HUD/MittenRing"));
    EXPECT_TRUE(r.active("HUD/Captions/HusnyckelText"));
    EXPECT_FALSE(r.hands.item(items::ExitKey).held) << "looking takes nothing";

    r.hands.PickUp = true;
    // The press is served in the first of these frames, as take() relies on in the later tests.
    // One more passes before the key is looked for in the world.
    r.frame();
    r.frame();
    EXPECT_EQ(r.world.find("ExitKey(Clone)"), nullptr) << "the key left the floor";
    EXPECT_TRUE(r.hands.item(items::ExitKey).held);
    EXPECT_TRUE(r.active("Player/Hands/exitKey")) << "and is seen in the hand";
    EXPECT_TRUE(r.active("HUD/DropButtonHolder/DropObjectButton"));
    EXPECT_FALSE(r.active("HUD/Captions/HusnyckelText"));
    EXPECT_FALSE(r.hands.PickUp);
    EXPECT_EQ(r.played("pickUpKey"), 1) << "keys have their own sound";
}

TEST(Hands, TakingASecondItemPutsTheFirstDownAtTheDropPoint) {
    HandsRoom r;
    r.take(r.lay("ExitKey"));
    // Laid one unit to the side, and taken while the key is still held, which makes this a swap
    // with no drop request.
    r.take(r.lay("Hammare", {1, 0, 2.5f}));
    EXPECT_TRUE(r.hands.item(items::Hammare).held);
    EXPECT_FALSE(r.hands.item(items::ExitKey).held);
    EXPECT_FALSE(r.active("Player/Hands/exitKey"));
    EXPECT_TRUE(r.active("Player/Hands/hammare"));
    engine::Object* key = copyOf(r, "ExitKey");
    ASSERT_NE(key, nullptr) << "the key lies at the drop point";
    // Checked right after the swap, before the copy has had time to roll, hence the narrow
    // tolerance.
    expectAt(*key, r.object("Player/DropPoint").position(), 0.05f, "at the drop point");
    // The ray selects by tag, so a copy without it would lie on the floor for good.
    EXPECT_EQ(key->tag, "exitkey") << "and can be taken again";
    EXPECT_TRUE(r.active("HUD/DropButtonHolder/DropObjectButton"));
    // One and not two, because the key before it was counted under its own sound.
    EXPECT_EQ(r.played("pickUpObject"), 1);
}

TEST(Hands, TheDropButtonPutsTheItemDownAndTheFallenCopyCanBeTakenAgain) {
    HandsRoom r;
    r.take(r.lay("ExitKey"));
    // Setting the flag stands in for the button; the hands clear it when they serve it.
    r.hands.dropObject = true;
    r.frame();
    EXPECT_FALSE(r.hands.item(items::ExitKey).held);
    EXPECT_FALSE(r.hands.dropObject);
    EXPECT_FALSE(r.active("HUD/DropButtonHolder/DropObjectButton"));
    engine::Object* key = copyOf(r, "ExitKey");
    ASSERT_NE(key, nullptr);
    r.world.run(1.5);
    // The tolerance is wider than after a swap, since the copy has fallen and settled for 1.5
    // seconds.
    expectAt(*key, r.object("Player/DropPoint").position(), 0.2f, "it fell where it was put down");
    r.take(*key);
    EXPECT_TRUE(r.hands.item(items::ExitKey).held);
}

TEST(Hands, ADropRequestWithEmptyHandsIsSpentAndKeepsTheNextItem) {
    HandsRoom r;
    // Were this request kept until something is held, the key taken next would go straight back to
    // the floor.
    r.hands.dropObject = true;
    r.frame();
    EXPECT_FALSE(r.hands.dropObject);
    r.take(r.lay("ExitKey"));
    // An extra frame gives a leftover request the chance to show itself.
    r.frame();
    EXPECT_TRUE(r.hands.item(items::ExitKey).held) << "the key stays in the hand";
    EXPECT_EQ(copyOf(r, "ExitKey"), nullptr);
}

TEST(Hands, ThePlankGoesToItsOwnDropPointOnlyFromTheDropButton) {
    HandsRoom r;
    r.take(r.lay("Planka"));
    // Both requests are raised in the same frame to show that the drop wins and clears the other.
    r.hands.placeObject = true;
    r.hands.dropObject = true;
    // Switched on by hand, so that finding it inactive afterwards proves the drop hid it.
    r.object("HUD/PlaceObjectButton").setActive(true);
    r.frame();
    engine::Object* dropped = copyOf(r, "Planka");
    ASSERT_NE(dropped, nullptr);
    expectAt(*dropped, r.object("Player/DropPointPlanka").position(), 0.05f, "drop button: the plank's own point");
    EXPECT_FALSE(r.hands.placeObject) << "putting the plank down ends a place request";
    EXPECT_FALSE(r.active("HUD/PlaceObjectButton"));
    // The first copy has to go, or copyOf could return it in the second half instead of the plank
    // from the swap.
    r.world.destroy(dropped);
    r.frame();

    r.take(r.lay("Planka"));
    // Both planks use the same item slot, so the swap lets go of it and takes it again. The order
    // matters: releasing last would leave the hand empty and its model hidden.
    r.take(r.lay("Planka", {1, 0, 2.5f}));
    engine::Object* first = copyOf(r, "Planka");
    ASSERT_NE(first, nullptr) << "a second plank puts the first down";
    expectAt(*first, r.object("Player/DropPoint").position(), 0.05f, "a swap uses the common drop point");
    EXPECT_TRUE(r.hands.item(items::Planka).held);
    EXPECT_TRUE(r.active("Player/Hands/planka")) << "the hand still shows a plank";
}

TEST(Hands, ThePlankIsLaidAcrossTheHoleOnlyWhenItIsInTheHands) {
    HandsRoom r;
    // Raised directly in place of looking at the hole. It is not raised again below, although the
    // plank is taken in between.
    r.hands.plankaHighlighted = true;
    r.hands.placeObject = true;
    r.frame();
    EXPECT_FALSE(r.active("PlankHole/Plank")) << "no plank, nothing laid";
    EXPECT_FALSE(r.hands.placeObject) << "and the request is spent";

    r.take(r.lay("Planka"));
    r.hands.placeObject = true;
    r.frame();
    EXPECT_TRUE(r.active("PlankHole/Plank"));
    EXPECT_FALSE(r.active("PlankHole/Highlighted"));
    EXPECT_FALSE(r.hands.item(items::Planka).held);
    EXPECT_FALSE(r.active("Player/Hands/planka"));
    EXPECT_FALSE(r.hands.plankaHighlighted);
    // Rules out both the plank that was laid out and a put-down copy, as they share a name.
    EXPECT_EQ(copyOf(r, "Planka"), nullptr) << "the plank is used up, not put down";
}

TEST(Hands, PressesMadeAwayFromItemsWaitButNothingInViewDiscardsThem) {
    HandsRoom r;
    engine::Object& key = r.lay("ExitKey");
    r.lookAt(key);
    r.frame();
    // The poster is hit by the ray but its tag is not an item's, which is a different case from
    // the bare floor and from hitting nothing.
    r.aim(r.object("Poster").position());
    r.hands.PickUp = true;
    r.frame();
    EXPECT_TRUE(r.hands.PickUp) << "an unlisted tag keeps the press";
    EXPECT_TRUE(r.active("HUD/Captions/HusnyckelText")) << "and the caption";
    r.lookAtFloor();
    r.frame();
    EXPECT_TRUE(r.hands.PickUp) << "the floor keeps the press";
    EXPECT_FALSE(r.active("HUD/Captions/HusnyckelText")) << "but hides the caption";
    EXPECT_FALSE(r.active("HUD/PickUpButton"));
    // PickUp is not set again here, so the key can only be taken by the press left over from the
    // poster.
    r.lookAt(key);
    r.frame();
    EXPECT_TRUE(r.hands.item(items::ExitKey).held) << "the waiting press takes the next item";

    // The earlier press was spent on the key, so a new one is needed to see it discarded.
    r.hands.PickUp = true;
    r.lookAtNothing();
    r.frame();
    EXPECT_FALSE(r.hands.PickUp) << "nothing in view discards it";
}

TEST(Hands, WhileSheHoldsHimNothingIsTakenButTheDropIsServed) {
    HandsRoom r;
    r.take(r.lay("ExitKey"));
    engine::Object& hammer = r.lay("Hammare", {1, 0, 2.5f});
    // Both a take and a drop are asked for in the one frame. The take must be thrown away, not
    // kept for when he is free, while the drop still empties the hand.
    r.hands.playerTaken = true;
    r.hands.dropObject = true;
    r.lookAt(hammer);
    r.hands.PickUp = true;
    r.frame();
    EXPECT_FALSE(r.hands.item(items::Hammare).held);
    EXPECT_FALSE(r.hands.PickUp);
    EXPECT_FALSE(r.active("HUD/PickUpButton"));
    EXPECT_FALSE(r.hands.item(items::ExitKey).held);
    EXPECT_NE(copyOf(r, "ExitKey"), nullptr);
}

TEST(Hands, AShownHintGetsItsFullThreeSecondsAndAFlashedOneOnlyWhatIsLeft) {
    HandsRoom r;
    auto shown = [&](items::Hint h) { return r.active(std::string("HUD/Hints/") + items::kHintNames[h]); };
    r.hands.showHint(items::NeedhammerText);
    // The timer starts here. At 2.5 seconds the second hint is flashed without restarting it, at
    // 2.95 both are still up, and at 3.05 both are gone, so the flashed one had about half a
    // second.
    r.world.run(2.5);
    r.hands.flashHint(items::NeedCrossbowText);
    r.world.run(0.45);
    EXPECT_TRUE(shown(items::NeedhammerText));
    EXPECT_TRUE(shown(items::NeedCrossbowText)) << "flashing hides nothing";
    r.world.run(0.1);
    EXPECT_FALSE(shown(items::NeedhammerText));
    EXPECT_FALSE(shown(items::NeedCrossbowText)) << "the flashed hint went with the running timer";

    r.hands.flashHint(items::NeedFindSwitchText);
    r.world.run(1);
    // Showing restarts the timer at this point, so the flashed hint lives on with it: 1 + 2.95
    // seconds later it is still tied to the same end as the shown one.
    r.hands.showHint(items::NeedsafeKeyText);
    EXPECT_FALSE(shown(items::NeedhammerText));
    EXPECT_TRUE(shown(items::NeedFindSwitchText)) << "timer-only hints are not hidden by another";
    r.world.run(2.95);
    EXPECT_TRUE(shown(items::NeedsafeKeyText)) << "a shown hint restarts the timer";
    r.world.run(0.1);
    EXPECT_FALSE(shown(items::NeedsafeKeyText));
    EXPECT_FALSE(shown(items::NeedFindSwitchText));
}

TEST(Hands, TheMelonsHintShowsOnlyTheFirstTime) {
    HandsRoom r;
    r.take(r.lay("Melon"));
    EXPECT_TRUE(r.active("HUD/Hints/somethingInsideMelonText"));
    // Past the three second limit, so a hint seen after the second taking could only be a new one.
    r.world.run(3.1);
    EXPECT_FALSE(r.active("HUD/Hints/somethingInsideMelonText"));
    r.hands.dropObject = true;
    r.frame();
    r.world.run(1);
    r.take(*copyOf(r, "Melon"));
    ASSERT_TRUE(r.hands.item(items::Melon).held);
    EXPECT_FALSE(r.active("HUD/Hints/somethingInsideMelonText"));
}

TEST(Hands, TheEnemyKnowsAboutTheTeddyExactlyWhileItIsInTheHand) {
    HandsRoom r;
    r.take(r.lay("Teddy"));
    EXPECT_TRUE(r.brain().playerHaveTeddy);
    EXPECT_EQ(r.played("pickUpTeddy"), 1);
    r.take(r.lay("ExitKey"));
    EXPECT_FALSE(r.brain().playerHaveTeddy) << "a swap puts it down";
    engine::Object* teddy = copyOf(r, "Teddy");
    ASSERT_NE(teddy, nullptr);
    r.frame();
    auto* physics = engine::PhysicsWorld::of(r.world);
    // The capsule is the player's own collider; without the ignored pair, the teddy dropped at his
    // feet could block or push him.
    auto& capsule = *r.object("Player").getComponent<engine::CharacterController>();
    EXPECT_TRUE(physics->collisionIgnored(*teddy->getComponent<engine::BoxCollider>(), capsule))
        << "the player walks through the teddy he put down";

    r.world.run(1);
    // The teddy is taken a second time so that the drop button is tested as well as the swap,
    // since both must clear the brain's flag.
    r.take(*teddy);
    ASSERT_TRUE(r.brain().playerHaveTeddy);
    r.hands.dropObject = true;
    r.frame();
    EXPECT_FALSE(r.brain().playerHaveTeddy) << "the drop button puts it down";
}

TEST(Hands, EveryItemPutDownOverTheVoidComesBackToTheResetPoint) {
    for (int i = 0; i < items::kItemCount; ++i) {
        const auto item = static_cast<Item>(i);
        SCOPED_TRACE(items::kItems[static_cast<std::size_t>(i)].tag);
        HandsRoom r;
        // Marked as held directly, skipping the taking, so that weapons and plank run through the
        // same steps as the plain items.
        r.hands.item(item).held = true;
        // Both points are moved because the plank has its own and the rest use the common one;
        // moving just one would let some items land on the floor.
        for (const char* point : {"Player/DropPoint", "Player/DropPointPlanka"})
            r.object(point).setPosition({30, 1, 0});  // past the edge of the floor
        r.hands.dropObject = true;
        r.frame();
        const std::string copy = r.hands.item(item).templ.name + "(Clone)";
        ASSERT_NE(r.world.find(copy), nullptr);
        r.world.run(3);
        // Looked up again by name, because the earlier pointer would dangle if the copy had been
        // destroyed during the fall.
        engine::Object* o = r.world.find(copy);
        ASSERT_NE(o, nullptr) << "never destroyed";
        expectAt(*o, r.object("ObjectResetPoint").position(), 0.3f, "back at the reset point");
        // Needed beside expectAt, which ignores height and would accept an item falling past the
        // right spot.
        EXPECT_GT(o->position().y, -0.5f) << "on the floor, not falling";
    }
}

TEST(Hands, TheCrossbowIsTakenUnloadedAndLoadedByAnArrow) {
    HandsRoom r;
    engine::Object& arrow = r.lay("Arrow", {-1, 0, 2.5f});
    r.take(arrow);
    EXPECT_TRUE(r.active("HUD/Hints/NeedCrossbowText")) << "no crossbow, no arrow";
    EXPECT_FALSE(r.hands.haveArrow);
    EXPECT_FALSE(r.hands.PickUp);
    r.frame();
    EXPECT_NE(r.world.find("Arrow(Clone)"), nullptr) << "the arrow stays";

    r.take(r.lay("Armborst"));
    EXPECT_TRUE(r.active("Player/Hands/armborst/Unloaded"));
    EXPECT_FALSE(r.active("Player/Hands/armborst/Loaded"));
    EXPECT_EQ(r.played("pickUpCrossbow"), 1);
    // The same arrow as before: the refused taking left it in the world, so the reference still
    // holds.
    r.take(arrow);
    EXPECT_TRUE(r.hands.haveArrow);
    EXPECT_TRUE(r.hands.armborstArrowOK);
    EXPECT_TRUE(r.active("HUD/ArrowButton"));
    EXPECT_TRUE(r.active("Player/Hands/ShootArrowRay"));
    EXPECT_TRUE(r.active("Player/Hands/armborst/Loaded"));
    EXPECT_FALSE(r.active("Player/Hands/armborst/Unloaded"));
    EXPECT_EQ(r.played("crossbowLoad"), 1);

    r.frame();
    r.take(r.lay("Arrow", {-1, 0, 2.5f}));
    EXPECT_EQ(r.played("crossbowLoad"), 1) << "reloading makes no loading sound";
    // The count covers laid and put-down arrows alike. The new arrow has left the floor and the
    // old one has come down, which makes one; dropping the loaded crossbow then makes it two.
    EXPECT_EQ(r.world.count("Arrow(Clone)"), 1) << "the first arrow is put down at the drop point";

    r.hands.dropObject = true;
    r.frame();
    EXPECT_NE(copyOf(r, "Armborst"), nullptr);
    EXPECT_EQ(r.world.count("Arrow(Clone)"), 2) << "putting the loaded crossbow down leaves its arrow beside it";
    EXPECT_FALSE(r.hands.armborstArrowOK);
    EXPECT_FALSE(r.active("HUD/ArrowButton"));
    EXPECT_FALSE(r.active("Player/Hands/ShootArrowRay"));
}

TEST(Hands, TheShotgunKeepsItsCartridgeOnTheFloorAndTakesOnlyOne) {
    HandsRoom r;
    r.take(r.lay("Ammo", {-1, 0, 2.5f}));
    EXPECT_TRUE(r.active("HUD/Hints/NeedShotgunText"));
    EXPECT_FALSE(r.hands.oldShotgunLoaded);

    r.take(r.lay("OldShotgun"));
    // The reference is kept for the second taking below, since the hand model stays in the scene
    // and is reused.
    auto& anim = *r.object("Player/Hands/oldShotgun").getComponent<engine::Animation>();
    EXPECT_TRUE(anim.isPlaying("OpenEmpty"));
    EXPECT_FALSE(r.active("HUD/ShootButton"));
    EXPECT_EQ(r.played("shotgunEmpty"), 1);
    // Finds the cartridge refused at the start, which shows that it was left lying.
    r.take(*r.world.find("Ammo(Clone)"));
    EXPECT_TRUE(r.hands.oldShotgunLoaded);
    EXPECT_TRUE(r.active("HUD/ShootButton"));
    EXPECT_TRUE(r.active("Player/Hands/oldShotgun/Cartridge"));
    EXPECT_EQ(r.played("shotgunLoad"), 1);
    r.frame();
    EXPECT_EQ(r.world.find("Ammo(Clone)"), nullptr);

    engine::Object& second = r.lay("Ammo", {-1, 0, 2.5f});
    r.take(second);
    EXPECT_TRUE(r.active("HUD/Hints/ShotgunLoadedText")) << "one cartridge at a time";
    r.frame();
    EXPECT_NE(r.world.find("Ammo(Clone)"), nullptr) << "the second cartridge stays";

    r.hands.dropObject = true;
    r.frame();
    EXPECT_FALSE(r.active("HUD/ShootButton"));
    // The loaded state belongs to the hands and not to the copy on the floor, so the drop must
    // hide the shoot button without clearing it.
    EXPECT_TRUE(r.hands.oldShotgunLoaded) << "loaded on the floor";
    r.world.run(1);
    r.take(*copyOf(r, "OldShotgun"));
    // Taken loaded, the gun plays another animation and sound than the empty one did, and it can
    // be fired without a new cartridge.
    EXPECT_TRUE(anim.isPlaying("Load"));
    EXPECT_TRUE(r.active("HUD/ShootButton"));
    EXPECT_EQ(r.played("pickUpLoaded"), 1);
}
