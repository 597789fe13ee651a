/*
 * Checks the crouch button and the low passages in a small player rig, using touches and a
 * movement axis as a player would. A tap on the button switches posture, which sets capsule, head,
 * speeds, picture and sound together, while gravity or the floor then settles the body. The
 * passage test walks him through one volume at a time and watches the button and her view of him
 * change inside and return to normal beyond.
 */
#include <gtest/gtest.h>

#include "game/enemy/EnemyAIVexmor.h"
#include "game/player/playerCrawl.h"
#include "tests/game/PlayerRig.h"

namespace {
constexpr const char* kButton = "HUD/CrouchButtonParent/PlayerHukarSigButton";
}

TEST(Crouch, EachTapTakesTheNextPostureWithItsCapsuleHeadSpeedsPictureAndSound) {
    struct Posture {
        const char* name;
        float height, head;
        float forward, backward, sidestep;
        bool crouching;
        const char* texture;
        const char* sound;
        float restingCentre;  // height of the capsule's centre above the floor once it has settled
    };
    // The order matters: the rig starts standing and is shared by both rows, so the first tap
    // crouches him and the second stands him up. The picture shows what the next tap will do,
    // hence buttonStand while crouched.
    const Posture postures[] = {
        {"crouched", 1.8f, 0.016f, 1, 1, 1, true, "buttonStand", "crouchDown", 0.9f},
        {"standing", 2.76f, 0.786f, 5, 4, 5, false, "buttonCrouch", "standUp", 1.38f},
    };
    PlayerRig rig;
    rig.world.run(0.5);
    auto& crawl = rig.component<playerCrawl>(kButton);
    auto& picture = rig.component<engine::ScreenPicture>(kButton);
    for (const Posture& p : postures) {
        SCOPED_TRACE(p.name);
        // Whatever the speeds were, the posture sets its own.
        rig.movement().forwardSpeed = rig.movement().backwardSpeed = rig.movement().sidestepSpeed = 0;
        // The height changes around the centre. Crouching at 1.38 leaves a 1.8 capsule with its
        // foot 0.48 above the floor, and it falls to 0.9. Standing up at 0.9 puts the foot 0.48
        // below, and the floor pushes it back to 1.38.
        const float centreBefore = rig.player().position().y;
        rig.tap(kButton);
        EXPECT_NEAR(rig.player().position().y, centreBefore, 0.05f) << "the capsule's centre stays where it was";
        EXPECT_FLOAT_EQ(rig.capsule().height(), p.height);
        EXPECT_FLOAT_EQ(rig.object("Player/CameraShakeAnim").localPosition().y, p.head);
        EXPECT_EQ(rig.movement().forwardSpeed, p.forward);
        EXPECT_EQ(rig.movement().backwardSpeed, p.backward);
        EXPECT_EQ(rig.movement().sidestepSpeed, p.sidestep);
        EXPECT_EQ(rig.movement().playerCrouch, p.crouching);
        EXPECT_EQ(crawl.PlayerHukarSig, p.crouching);
        EXPECT_EQ(picture.texture, p.texture);
        EXPECT_EQ(rig.played(p.sound), 1);
        rig.world.run(1);
        EXPECT_NEAR(rig.player().position().y, p.restingCentre, 0.05f) << "gravity or the floor moves the body";
    }
}

TEST(Crouch, TwoFingersLiftedTogetherToggleTwice) {
    PlayerRig rig;
    rig.frame();
    auto [x, y] = rig.centreOf(kButton);
    rig.rt.input().feedTouch(0, engine::TouchPhase::Began, x, y);
    rig.rt.input().feedTouch(1, engine::TouchPhase::Began, x + 10, y);
    // A frame between touch and lift lets both fingers be seen down before they end in the same
    // frame.
    rig.frame();
    rig.rt.input().feedTouch(0, engine::TouchPhase::Ended, x, y);
    rig.rt.input().feedTouch(1, engine::TouchPhase::Ended, x + 10, y);
    rig.frame();
    // Two toggles end where he began, so posture alone could not tell them from none; the two
    // sounds below prove that both happened.
    EXPECT_FALSE(rig.component<playerCrawl>(kButton).PlayerHukarSig);
    EXPECT_FLOAT_EQ(rig.capsule().height(), 2.76f);
    EXPECT_EQ(rig.played("crouchDown"), 1);
    EXPECT_EQ(rig.played("standUp"), 1);
}

TEST(Crouch, LowPassagesTakeTheButtonAwayAndTheHoleAndDuctHideHimFromHer) {
    struct Case {
        const char* passage;
        float x;
        // One flag for being hidden in the passage, one for her eyes object being switched off,
        // which the duct alone does.
        bool hidesHim, closesHerEyes;
    };
    for (Case c : {Case{"LowPassage", 10, false, false}, Case{"Hole", 20, true, false}, Case{"Duct", 30, true, true}}) {
        SCOPED_TRACE(c.passage);
        PlayerRig rig;
        auto& brain = rig.component<EnemyAIVexmor>("VexmorParent");
        rig.player().setPosition({c.x, 1.4f, 1});
        rig.world.run(0.2);
        // Set by hand so that losing sight is a visible change; in the plain low passage it must
        // stay true.
        brain.seePlayer = true;
        rig.rt.input().setAxis("Vertical", 1);  // north, through the volume at z 4..6
        // At the standing speed of 5, 0.8 seconds takes him from z 1 to about z 5, the middle of
        // the volume. The axis stays held, so the next second carries him well past z 6.
        rig.world.run(0.8);
        EXPECT_FALSE(rig.object("HUD/CrouchButtonParent").activeSelf()) << "he cannot stand up in there";
        EXPECT_EQ(brain.playerInHole, c.hidesHim);
        EXPECT_EQ(brain.playerHiding, c.hidesHim);
        EXPECT_EQ(brain.seePlayer, !c.hidesHim) << "she loses sight of him at once";
        EXPECT_EQ(rig.object("VexmorParent/VexmorEyes").activeSelf(), !c.closesHerEyes);

        rig.world.run(1);
        ASSERT_GT(rig.player().position().z, 7) << "he walked out the far side";
        EXPECT_TRUE(rig.object("HUD/CrouchButtonParent").activeSelf());
        EXPECT_FALSE(brain.playerInHole);
        EXPECT_FALSE(brain.playerHiding);
        EXPECT_TRUE(rig.object("VexmorParent/VexmorEyes").activeSelf());
    }
}
