/*
 * Plays her knock-out from the hit to her return, in a house whose difficulty is set beforehand.
 * An arrow puts the fallen body down after three seconds, while the shotgun throws a body at once
 * that gives way to the fallen one five seconds later. The fallen body lies, fades and is removed,
 * and then either she is back or the restart countdown is requested. The tests step the world to
 * just before and just after each of these moments, so their times add up and depend on the order
 * of the calls.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "game/days/VexmorGoneText.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/enemy/RagdollFade.h"
#include "game/frame/ByTypeName.h"
#include "tests/game/AfterFirstMorning.h"
#include "tests/game/StandIn.h"

using engine::SettingsStore;

namespace {
struct KnockOutHouse : AfterFirstMorning {
    engine::Object* controller = nullptr;

    // The difficulty has to be in the settings before the base is built, so it is passed up
    // through the base's constructor.
    explicit KnockOutHouse(int difficulty) : AfterFirstMorning(settingsWith(difficulty)) {
        controller = h.world.findAny("GameController");
        StandIn::on(*controller, "vexmorRestart", {"startTimer", "playerFallDead"});
        StandIn::on(*controller, "playerDead", {"endSceneRunning"});
    }
    bool bodyShown() { return h.world.findAny("VexmorParent/VexmorBody")->activeSelf(); }
    // A notice counts as shown when its own flag is on and its picture is enabled as well; one
    // without the other is not enough. k runs from 1 to 4.
    bool noticeShown(int k) {
        std::string path = "HUD/Hints/VexmorGoneText" + std::to_string(k);
        return h.component<VexmorGoneText>(path.c_str()).textOnOff &&
               h.component<engine::ScreenPicture>(path.c_str()).enabled();
    }
    bool restartRequested() { return byTypeName::flag(controller, "vexmorRestart", "startTimer"); }

private:
    // Static, because it runs before there is an object to call it on. The settings live in
    // memory, so a test leaves nothing behind for the next.
    static SettingsStore settingsWith(int difficulty) {
        auto s = SettingsStore::inMemory();
        s.setInt("DiffData", difficulty);
        return s;
    }
};
}  // namespace

TEST(KnockOut, AnArrowFellsHerAfterThreeSecondsWithTheNoticeOfTheDifficulty) {
    for (int difficulty = 0; difficulty <= 3; ++difficulty) {
        SCOPED_TRACE(testing::Message() << "DiffData " << difficulty);
        KnockOutHouse t(difficulty);
        t.e->startRoutine(t.e->vexmorHitByArrow());
        t.h.world.run(2.9);
        EXPECT_EQ(t.h.world.count("VexmorRagdoll(Clone)"), 0);
        EXPECT_TRUE(t.bodyShown());
        t.h.world.run(0.2);
        ASSERT_EQ(t.h.world.count("VexmorRagdoll(Clone)"), 1);
        engine::Vec3 fallen = t.h.world.find("VexmorRagdoll(Clone)")->position();
        EXPECT_LT((fallen - t.e->object().position()).length(), 0.5f);
        EXPECT_FALSE(t.bodyShown());
        // Exactly one notice of the four: difficulty 0 shows notice 1 and difficulty 3 shows
        // notice 4.
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(t.noticeShown(k), k == difficulty + 1) << "notice " << k;
    }
}

TEST(KnockOut, TheShotgunFellsHerAtOnce) {
    KnockOutHouse t(0);
    t.e->vexmorHitByGun();
    EXPECT_EQ(t.h.world.count("VexmorForceRagdoll(Clone)"), 1);
    EXPECT_FALSE(t.bodyShown());
    // The body is there as soon as the call returns, but the notice may take until the next frame.
    t.h.world.frame(engine::World::kHeadlessFrame);
    EXPECT_TRUE(t.noticeShown(1));
}

TEST(KnockOut, DuringAnEndingNoFallenBodyAndNoNoticeAppear) {
    KnockOutHouse t(0);
    byTypeName::set(t.controller, "playerDead", "endSceneRunning", "true");
    t.e->vexmorHitByGun();
    // Both weapons are tried in the same ending. The run of 3.5 s goes past the arrow's three
    // seconds, so a body that was merely late would show.
    t.e->startRoutine(t.e->vexmorHitByArrow());
    t.h.world.run(3.5);
    EXPECT_EQ(t.h.world.count("VexmorForceRagdoll(Clone)") + t.h.world.count("VexmorRagdoll(Clone)"), 0);
    EXPECT_TRUE(t.bodyShown());
    EXPECT_FALSE(t.noticeShown(1));
}

// The shot body is swapped for the fallen body 5 s on, where it has come to lie.
TEST(KnockOut, TheShotBodyGivesWayToTheFallenBodyAfterFiveSeconds) {
    KnockOutHouse t(0);
    t.e->vexmorHitByGun();
    t.h.world.run(4.9);
    ASSERT_EQ(t.h.world.count("VexmorForceRagdoll(Clone)"), 1);
    EXPECT_EQ(t.h.world.count("VexmorRagdoll(Clone)"), 0);
    // The position is copied now, because the shot body is gone by the time it is compared.
    const engine::Vec3 lay = t.h.world.find("VexmorForceRagdoll(Clone)")->position();
    t.h.world.run(0.2);
    EXPECT_EQ(t.h.world.count("VexmorForceRagdoll(Clone)"), 0);
    ASSERT_EQ(t.h.world.count("VexmorRagdoll(Clone)"), 1);
    EXPECT_LT((t.h.world.find("VexmorRagdoll(Clone)")->position() - lay).length(), 0.5f);
    EXPECT_FALSE(t.bodyShown());
}

TEST(KnockOut, TheFallenBodyLiesStillBeforeItFadesAndThenStartsTheRestart) {
    struct Case {
        int difficulty;
        bool shot;    // the shotgun's body lies 5 s before the fallen body takes its place
        double lies;  // seconds the fallen body lies before the fade begins
    };
    for (Case c : {Case{3, true, 15}, Case{0, true, 10}, Case{1, false, 10}, Case{2, false, 10}}) {
        SCOPED_TRACE(testing::Message() << "DiffData " << c.difficulty << (c.shot ? ", shot" : ", arrow"));
        KnockOutHouse t(c.difficulty);
        (c.shot ? t.e->hitByGun : t.e->hitByArrow) = true;  // as the weapons leave it for her next step
        // Just past the moment the fallen body appears: 5 s after a shot, 3 s after an arrow.
        t.h.world.run(c.shot ? 5.1 : 3.1);
        // Looked up each time: the body goes when it has faded.
        auto fallen = [&t] { return t.h.world.find("VexmorRagdoll(Clone)"); };
        auto part = [&](const char* name) { return fallen()->findChild(name); };
        ASSERT_NE(fallen(), nullptr);

        // For the shot at difficulty 3 this makes 5.1 + 14.9 = 20 s, the very end of the 5 s and
        // the 15 s, and the fade must not have begun. The 0.2 s further on take it over the edge.
        t.h.world.run(c.lies - 0.1);
        ASSERT_NE(fallen(), nullptr);
        EXPECT_FALSE(fallen()->getComponent<RagdollFade>()->ragdollFade);
        EXPECT_TRUE(part("Eyes")->activeSelf());
        EXPECT_FLOAT_EQ(part("Body")->getComponent<engine::Renderer>()->material.color.a, 1);

        t.h.world.run(0.2);
        ASSERT_NE(fallen(), nullptr);
        EXPECT_TRUE(fallen()->getComponent<RagdollFade>()->ragdollFade);
        EXPECT_FALSE(part("Eyes")->activeSelf());
        EXPECT_FALSE(part("Bat")->activeSelf());
        const auto& skin = part("Body")->getComponent<engine::Renderer>()->material;
        // The skin needs a shader that can blend, or a lower alpha would not make the body any
        // fainter.
        EXPECT_EQ(skin.shader, "Legacy Shaders/Transparent/VertexLit");
        EXPECT_LT(skin.color.a, 1);

        // With the 0.2 s before it this is 4.9 s, still inside the five-second fade. The 0.3 s
        // that follow go past its end.
        t.h.world.run(4.7);
        EXPECT_EQ(t.h.world.count("VexmorRagdoll(Clone)"), 1);
        EXPECT_FALSE(t.restartRequested());
        EXPECT_FALSE(t.bodyShown());
        t.h.world.run(0.3);
        EXPECT_EQ(t.h.world.count("VexmorRagdoll(Clone)"), 0);
        // Hard and Extreme bring her back at once; Normal and Easy count down first.
        const bool backAtOnce = c.difficulty >= 2;
        // At 0 and 1 the countdown is requested and her body stays hidden; at 2 and 3 it is the
        // reverse. ragdollSpawn stays set for as long as she is away.
        EXPECT_EQ(t.restartRequested(), !backAtOnce);
        EXPECT_EQ(t.bodyShown(), backAtOnce);
        EXPECT_EQ(t.e->ragdollSpawn, !backAtOnce);
    }
}

// Difficulty 0 would normally give ten seconds of lying and then a countdown. The fall has to skip
// both, so she is back right after the fade.
TEST(KnockOut, ADeadlyFallOfThePlayerMakesTheFallenBodyFadeAtOnce) {
    for (bool shot : {false, true}) {
        SCOPED_TRACE(shot ? "shot" : "arrow");
        KnockOutHouse t(0);
        (shot ? t.e->hitByGun : t.e->hitByArrow) = true;
        // The arrow's fallen body is already lying by now, so one more frame is enough for it. The
        // shot body still has 1.5 s to go, and 3.5 + 1.6 = 5.1 s is just past the swap.
        t.h.world.run(3.5);
        byTypeName::set(t.controller, "vexmorRestart", "playerFallDead", "true");
        // The shot body gives way first; the fallen body then fades from its first frame.
        t.h.world.run(shot ? 1.6 : engine::World::kHeadlessFrame);
        engine::Object* fallen = t.h.world.find("VexmorRagdoll(Clone)");
        ASSERT_NE(fallen, nullptr);
        EXPECT_TRUE(fallen->getComponent<RagdollFade>()->ragdollFade);
        t.h.world.run(5.1);
        EXPECT_EQ(t.h.world.count("VexmorRagdoll(Clone)"), 0);
        EXPECT_TRUE(t.bodyShown()) << "she is back straight after the fade";
        EXPECT_FALSE(t.e->ragdollSpawn);
    }
}
