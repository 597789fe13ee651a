// The game overs after the last day and the endings of "EndScene".
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "game/days/playerDead.h"
#include "game/days/startEndScene.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "tests/game/AfterFirstMorning.h"

using engine::SettingsStore;

// Each pass builds a new world, so the second sequence cannot profit from a body the first one
// removed. The sequence is started by its method name, and one headless frame has to be enough for
// the ragdoll to be gone.
TEST(Endings, EitherGameOverFirstClearsAwayHerFallenBody) {
    for (const char* sequence : {"startEndScene", "startEndScene2"}) {
        SCOPED_TRACE(sequence);
        AfterFirstMorning g;
        House& h = g.h;
        g.e->setEnabled(false);
        h.world.createObject("VexmorRagdoll(Clone)");
        auto& dead = h.component<playerDead>("GameController");
        ASSERT_TRUE(engine::callMethod(dead, sequence));
        h.world.frame(engine::World::kHeadlessFrame);
        EXPECT_EQ(h.world.find("VexmorRagdoll(Clone)"), nullptr);
    }
}

// The order matters: startEndScene2 gets a whole second to leave endSceneRunning alone before
// startEndScene sets it. The other way round, the flag would already be true and the first check
// would mean nothing. No frame runs between the last startRoutine and its checks, so that routine
// has to do this work before its first wait.
TEST(Endings, OnlyTheFirstGameOverTellsHerWeaponsAnEndingIsPlaying) {
    AfterFirstMorning g;
    g.e->setEnabled(false);
    auto& dead = g.h.component<playerDead>("GameController");
    dead.startRoutine(dead.startEndScene2());
    g.h.world.run(1);
    EXPECT_FALSE(dead.endSceneRunning);
    dead.startRoutine(dead.startEndScene());
    EXPECT_TRUE(dead.endSceneRunning);
    // She stands over him at the end position, her brain still off.
    EXPECT_TRUE(g.h.world.findAny("VexmorParent")->active());
    EXPECT_NEAR(g.h.world.findAny("VexmorParent")->position().x,
                g.h.world.findAny("Markers/VexmorEndPos")->position().x, 1e-4);
}

namespace {
struct EndScene {
    House h;
    // The settings go into the house before the scene loads, so teddyInPlace has its value by the
    // time the scene starts.
    explicit EndScene(int teddyInPlace) : h(settings(teddyInPlace)) { h.world.loadSceneNow("EndScene"); }
    static SettingsStore settings(int teddy) {
        auto s = SettingsStore::inMemory();
        s.setInt("teddyInPlace", teddy);
        return s;
    }
};
}  // namespace

TEST(Endings, TheFogClosesInAtNineUnitsASecondAndStaysShut) {
    EndScene s(0);
    auto& end = s.h.component<startEndScene>("EndController");
    s.h.world.run(1.1 + 5);  // the fade in and the first wait
    ASSERT_TRUE(end.fog);
    float start = s.h.world.renderSettings().fogEnd;
    s.h.world.run(1);
    EXPECT_NEAR(s.h.world.renderSettings().fogEnd, start - 9, 0.2f);
    // Closing the whole distance takes start / 9 seconds and one second has already gone, so this
    // run overshoots by about a second. An exact zero then shows that the fog end is held there.
    s.h.world.run(start / 9);
    EXPECT_EQ(s.h.world.renderSettings().fogEnd, 0);
    EXPECT_FALSE(end.fog);
}

TEST(Endings, TheTeddyFigureFadesWithoutALowerBound) {
    EndScene s(1);
    auto& end = s.h.component<startEndScene>("EndController");
    auto& figure = s.h.component<engine::Renderer>("Quennith/QuennithTexture");
    float alpha = figure.material.color.a;
    s.h.world.run(6.5);
    ASSERT_TRUE(end.quennithFade);
    s.h.world.run(1);
    // The expected drop covers a second and a half: about half a second before the check above,
    // plus the second just run.
    EXPECT_NEAR(figure.material.color.a, alpha - 0.3f * end.fadeSpeed * 1.5f, 0.05f);
    s.h.world.run(3);  // the ending is still on, about to fade to black
    ASSERT_EQ(s.h.world.activeScene(), "EndScene");
    EXPECT_LT(figure.material.color.a, 0) << "nothing stops it at zero";
}

// Five seconds at a scale of 0.13 last 5 / 0.13, about 38.5 of the seconds that run() counts, so
// the switch has to fall between the checks at 37 and 39.
TEST(Endings, TheTrailerCameraWaitsFiveSecondsOfSlowGameTime) {
    EndScene s(0);
    engine::Object* rig = s.h.world.createObject("Trailer");
    auto* trailer = rig->addComponent<StartTrailer>();
    trailer->Cam1 = s.h.world.findAny("Cam1")->ref();
    trailer->Cam2 = s.h.world.findAny("Cam2")->ref();
    s.h.world.frame(engine::World::kHeadlessFrame);
    EXPECT_FLOAT_EQ(s.h.world.time().timeScale, 0.13f);
    s.h.world.run(37);
    EXPECT_FLOAT_EQ(s.h.world.time().timeScale, 0.13f);
    s.h.world.run(2);
    EXPECT_FLOAT_EQ(s.h.world.time().timeScale, 1);
    EXPECT_TRUE(s.h.world.findAny("Cam2")->active());
    EXPECT_FALSE(s.h.world.findAny("Cam1")->active());
}

TEST(Endings, TheEndMusicPlaysOnlyWhenAskedTo) {
    EndScene s(0);
    auto& source = s.h.component<engine::AudioSource>("EndMusic");
    s.h.world.run(1);
    EXPECT_FALSE(source.isPlaying());
    s.h.component<playEndMusic>("EndMusic").play();
    EXPECT_TRUE(source.isPlaying());
}
