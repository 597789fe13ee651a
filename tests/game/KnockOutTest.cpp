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

    explicit KnockOutHouse(int difficulty) : AfterFirstMorning(settingsWith(difficulty)) {
        controller = h.world.findAny("GameController");
        StandIn::on(*controller, "vexmorRestart", {"startTimer", "playerFallDead"});
        StandIn::on(*controller, "playerDead", {"endSceneRunning"});
    }
    bool bodyShown() { return h.world.findAny("VexmorParent/VexmorBody")->activeSelf(); }
    // Counts as shown only when the component's own switch and its picture are both on, so a
    // notice with just one of them set is reported as hidden.
    bool noticeShown(int k) {
        std::string path = "HUD/Hints/VexmorGoneText" + std::to_string(k);
        return h.component<VexmorGoneText>(path.c_str()).textOnOff &&
               h.component<engine::ScreenPicture>(path.c_str()).enabled();
    }
    bool restartRequested() { return byTypeName::flag(controller, "vexmorRestart", "startTimer"); }

private:
    // Static because it runs while the base is being constructed, before this object's own members
    // exist. The difficulty is thus in the store before the world is built from it.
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
        // 2.9 s and then 0.2 s more bracket the three seconds: nothing has fallen at 2.9, the body
        // lies there at 3.1.
        t.h.world.run(2.9);
        EXPECT_EQ(t.h.world.count("VexmorRagdoll(Clone)"), 0);
        EXPECT_TRUE(t.bodyShown());
        t.h.world.run(0.2);
        ASSERT_EQ(t.h.world.count("VexmorRagdoll(Clone)"), 1);
        engine::Vec3 fallen = t.h.world.find("VexmorRagdoll(Clone)")->position();
        EXPECT_LT((fallen - t.e->object().position()).length(), 0.5f);
        EXPECT_FALSE(t.bodyShown());
        // Difficulty 0 expects notice 1 and difficulty 3 expects notice 4; the other three must
        // stay hidden.
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(t.noticeShown(k), k == difficulty + 1) << "notice " << k;
    }
}

TEST(KnockOut, TheShotgunFellsHerAtOnce) {
    KnockOutHouse t(0);
    t.e->vexmorHitByGun();
    EXPECT_EQ(t.h.world.count("VexmorForceRagdoll(Clone)"), 1);
    EXPECT_FALSE(t.bodyShown());
    // The body is there as soon as the call returns, but the notice is checked after one frame.
    t.h.world.frame(engine::World::kHeadlessFrame);
    EXPECT_TRUE(t.noticeShown(1));
}

TEST(KnockOut, DuringAnEndingNoFallenBodyAndNoNoticeAppear) {
    KnockOutHouse t(0);
    byTypeName::set(t.controller, "playerDead", "endSceneRunning", "true");
    t.e->vexmorHitByGun();
    t.e->startRoutine(t.e->vexmorHitByArrow());
    // Runs past the arrow's three seconds, so a body that was merely late would be counted.
    t.h.world.run(3.5);
    EXPECT_EQ(t.h.world.count("VexmorForceRagdoll(Clone)") + t.h.world.count("VexmorRagdoll(Clone)"), 0);
    EXPECT_TRUE(t.bodyShown());
    EXPECT_FALSE(t.noticeShown(1));
}

TEST(KnockOut, TheFallenBodyLiesStillBeforeItFadesAndThenStartsTheRestart) {
    struct Case {
        int difficulty;
        double lies;  // seconds before the fade begins
    };
    for (Case c : {Case{3, 15}, Case{0, 10}, Case{1, 10}}) {
        SCOPED_TRACE(testing::Message() << "DiffData " << c.difficulty);
        KnockOutHouse t(c.difficulty);
        t.e->vexmorHitByGun();
        engine::Object* fallen = t.h.world.find("VexmorForceRagdoll(Clone)");
        ASSERT_NE(fallen, nullptr);
        auto& fade = *fallen->getComponent<RagdollFade>();
        auto* skin = fallen->findChild("Body")->getComponent<engine::Renderer>();

        // With `lies` at 10 the checks fall at 9.9, 10.1, 14.8 and 15.1 s: still solid, fading,
        // still there, gone. The fade therefore takes about five seconds. `fade` and `skin` belong
        // to the body and must not be used after the last step.
        t.h.world.run(c.lies - 0.1);
        EXPECT_FALSE(fade.ragdollFade);
        EXPECT_TRUE(fallen->findChild("Eyes")->activeSelf());
        EXPECT_FLOAT_EQ(skin->material.color.a, 1);

        t.h.world.run(0.2);
        EXPECT_TRUE(fade.ragdollFade);
        EXPECT_FALSE(fallen->findChild("Eyes")->activeSelf());
        EXPECT_FALSE(fallen->findChild("Bat")->activeSelf());
        EXPECT_EQ(skin->material.shader, "Legacy Shaders/Transparent/VertexLit");
        EXPECT_LT(skin->material.color.a, 1);

        t.h.world.run(4.7);
        EXPECT_EQ(t.h.world.count("VexmorForceRagdoll(Clone)"), 1);
        EXPECT_FALSE(t.restartRequested());
        t.h.world.run(0.3);
        EXPECT_EQ(t.h.world.count("VexmorForceRagdoll(Clone)"), 0);
        if (c.difficulty != 3) {  // on Extreme she is back at once, so the request is served straight away
            EXPECT_TRUE(t.restartRequested());
        }
    }
}

TEST(KnockOut, ADeadlyFallOfThePlayerMakesTheFallenBodyFadeAtOnce) {
    KnockOutHouse t(0);
    t.e->vexmorHitByGun();
    auto& fade = *t.h.world.find("VexmorForceRagdoll(Clone)")->getComponent<RagdollFade>();
    // One second is far short of the ten the body lies at this difficulty, so the fade seen below
    // comes from the flag and not from the timer.
    t.h.world.run(1);
    EXPECT_FALSE(fade.ragdollFade);
    byTypeName::set(t.controller, "vexmorRestart", "playerFallDead", "true");
    t.h.world.frame(engine::World::kHeadlessFrame);
    EXPECT_TRUE(fade.ragdollFade);
}
