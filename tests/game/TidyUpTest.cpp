#include <gtest/gtest.h>

#include "game/frame/ByTypeName.h"
#include "game/world/furnitureControlls.h"
#include "tests/game/GameFixture.h"

using engine::SettingsStore;

namespace {
// Knocks a piece over the way a noise source leaves it: moved and renamed.
void fell(House& h, const char* piece) {
    engine::Object* o = h.world.find(piece);
    // A failed ASSERT in a helper leaves just the helper: the failure is recorded and the calling
    // test goes on.
    ASSERT_NE(o, nullptr) << piece;
    o->name += "(Clone)";
    o->setPosition(o->position() + engine::Vec3{0.6f, 0, 0.6f});
}
float distanceToHome(House& h, const char* piece, const char* home) {
    return (h.world.find(piece)->position() - h.world.findAny(home)->position()).length();
}
}  // namespace

TEST(TidyUp, FallenPiecesAreReplacedAtTheirHomesHalfASecondApart) {
    House h(SettingsStore::inMemory());
    h.load();
    h.world.frame(engine::World::kHeadlessFrame);
    fell(h, "LitetBordVR");
    fell(h, "Tallrik2");
    fell(h, "MetalCanOuthouse");
    engine::Object* box = h.world.find("LooseBox");
    box->name = "LooseBox(Clone)";  // not furniture of the table: it stays where it lies
    const engine::Vec3 boxAt = box->position();

    // The brain and the end of the day both start it by type name.
    ASSERT_TRUE(byTypeName::call(h.world.findAny("GameController"), "furnitureControlls", "cleanUp"));
    // With half a second before each one, the replacements fall at 0.5, 1.0 and 1.5 s. Stopping at
    // 1.4 s catches two done and one waiting; the next 0.2 s reaches 1.6 s.
    h.world.run(1.4);
    EXPECT_EQ(h.world.count("LitetBordVR"), 1);
    EXPECT_EQ(h.world.count("Tallrik2"), 1);
    EXPECT_EQ(h.world.count("MetalCanOuthouse"), 0) << "the last one waits its half second";
    EXPECT_EQ(h.world.count("MetalCanOuthouse(Clone)"), 1);
    h.world.run(0.2);
    for (const char* piece : {"LitetBordVR", "Tallrik2", "MetalCanOuthouse"}) {
        EXPECT_EQ(h.world.count(piece), 1) << piece;
        EXPECT_EQ(h.world.count(std::string(piece) + "(Clone)"), 0) << piece;
    }
    EXPECT_LT(distanceToHome(h, "LitetBordVR", "FurnitureHomes/bordVRPos"), 0.05f);
    EXPECT_LT(distanceToHome(h, "Tallrik2", "FurnitureHomes/Tallrik2Pos"), 0.05f);
    EXPECT_LT(distanceToHome(h, "MetalCanOuthouse", "FurnitureHomes/BurkOHPos"), 0.05f);
    EXPECT_EQ(h.world.count("LooseBox(Clone)"), 1);
    EXPECT_LT((box->position() - boxAt).length(), 0.05f);
}

TEST(TidyUp, APassWithNothingFallenEndsInTheSameFrame) {
    House h(SettingsStore::inMemory());
    h.load();
    auto& tidy = h.component<furnitureControlls>("GameController");
    // No world frame runs here, so the routine has to reach its end inside startRoutine itself.
    EXPECT_FALSE(tidy.startRoutine(tidy.cleanUp()).running());
}

TEST(TidyUp, APieceShovedAsideIsPutBackSoWhatStoodOnItStaysUp) {
    House h(SettingsStore::inMemory());
    h.load();
    h.world.frame(engine::World::kHeadlessFrame);
    engine::Object* table = h.world.find("LitetBordVR");
    table->setPosition(table->position() + engine::Vec3{2.5f, 0, -1});  // walked into, not fallen: no new name
    fell(h, "LampaVR");

    ASSERT_TRUE(byTypeName::call(h.world.findAny("GameController"), "furnitureControlls", "cleanUp"));
    h.world.run(4);  // both back, and time for the lamp to fall were it standing on nothing
    EXPECT_EQ(h.world.count("LitetBordVR"), 1);
    EXPECT_EQ(h.world.count("LampaVR"), 1);
    EXPECT_EQ(h.world.count("LampaVR(Clone)"), 0) << "the lamp fell again";
    EXPECT_LT(distanceToHome(h, "LitetBordVR", "FurnitureHomes/bordVRPos"), 0.05f);
    EXPECT_LT(distanceToHome(h, "LampaVR", "FurnitureHomes/lampaVRPos"), 0.05f);
}
