/*
 * Runs the sound components one at a time in a bare world with a null audio backend that records
 * one-off clips. A test makes a component on an object that also has an audio source, sets its
 * request flags or calls its operations, lets the world run, and then compares volumes, playing
 * state or the recorded clips. Several components clear a request flag once they have served it,
 * so the flags are checked along with the sound.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldAccess.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "game/audio/AreaSoundTriggers.h"
#include "game/audio/FadeNightSound.h"
#include "game/audio/Music.h"
#include "game/audio/OneShotSounds.h"
#include "game/audio/backgroundSound.h"
#include "game/audio/soundEffects.h"

using engine::AudioSource;

namespace {

// Holds the world and shortcuts into it. The runtime has to stay the first member, since the two
// references below it are taken from it during construction.
struct Sounds {
    engine::Runtime rt{engine::SettingsStore::inMemory()};
    engine::World& world = rt.world();
    engine::NullAudio& audio = *rt.nullAudio();

    // An object with a source and the component under test.
    template <class T>
    T& make(float volume = 0) {
        // The source goes on before the component, so it is already there when the component first
        // looks for it. Every object made here has the same name, so tests reach them by
        // reference, not by name.
        engine::Object* o = world.createObject("Holder");
        o->addComponent<AudioSource>()->volume = volume;
        return *o->addComponent<T>();
    }
    // The extra "template" is required because the type of c depends on T; without it the "<"
    // would be read as less-than.
    template <class T>
    AudioSource& source(T& c) { return *c.object().template getComponent<AudioSource>(); }
};

}  // namespace

TEST(SoundBank, EachOperationPlaysItsClipOnceAtTheHolder) {
    Sounds s;
    auto& bank = s.make<soundEffects>();
    bank.object().setLocalPosition({3, 1, 2});
    // Gives each field a clip named after itself, so a recorded clip shows which field an
    // operation read. For example, playerCaught must play "clip:PCaught".
    for (const std::string& field : engine::fieldNames(bank)) {
        std::string why;
        ASSERT_TRUE(engine::writeField(bank, field, "clip:" + field, why)) << why;
    }
    const std::pair<const char*, const char*> cases[] = {
        {"playerCaught", "PCaught"}, {"hukarSig", "hukaSig"},   {"CoffinUt", "OutCoffin"},
        {"CarOut", "outCar"},        {"playerLandSound", "landSound"}, {"loadedPickup", "pickUpLoaded"},
    };
    for (auto [operation, clip] : cases) {
        // Emptied for each operation, so that a size of 1 counts this call alone.
        s.audio.played.clear();
        ASSERT_TRUE(engine::callMethod(bank, operation)) << operation;
        ASSERT_EQ(s.audio.played.size(), 1u) << operation;
        EXPECT_EQ(s.audio.played[0].clip, std::string("clip:") + clip);
        EXPECT_EQ(s.audio.played[0].volume, 1);
        EXPECT_EQ(s.audio.played[0].position, (engine::Vec3{3, 1, 2}));
        EXPECT_EQ(s.audio.played[0].source, "") << "not through the holder's own source";
    }
    bank.inCar.clear();
    s.audio.played.clear();
    bank.play("CarIn");
    EXPECT_TRUE(s.audio.played.empty()) << "an empty clip plays nothing";
}

TEST(SoundBank, AnAmbienceFadesUpToOneTenthAndBothRequestsEndAsAFadeUp) {
    Sounds s;
    auto& ambience = s.make<backgroundSound>(0);
    // Both requests at once must not cancel out: the volume still reaches 0.1 and both flags end
    // up cleared.
    ambience.fadeUp = ambience.fadeDown = true;
    s.world.run(2);
    EXPECT_FLOAT_EQ(s.source(ambience).volume, 0.1f);
    EXPECT_FALSE(ambience.fadeUp);
    EXPECT_FALSE(ambience.fadeDown);
    // Falling from 0.1 has to take more than 0.2 seconds and no more than 0.4, as the two short
    // runs below pin down.
    ambience.fadeDown = true;
    s.world.run(0.2);
    EXPECT_GT(s.source(ambience).volume, 0);
    s.world.run(0.2);
    EXPECT_FLOAT_EQ(s.source(ambience).volume, 0);
    EXPECT_FALSE(ambience.fadeDown);
}

TEST(SoundBank, TheNightRisesAtTheStartAndSettlesAtItsFloor) {
    Sounds s;
    auto& night = s.make<FadeNightSound>(0.2f);
    // From 0.2, two seconds at 0.05 a second give 0.3. The tolerance of 0.005 allows for a tenth
    // of a second lost at the start.
    s.world.run(2);
    EXPECT_NEAR(s.source(night).volume, 0.2f + 0.05f * 2, 0.005) << "0.05 a second after the start";
    // The rise needs four seconds to get from 0.2 to 0.4, so after five in all the exact 0.4 shows
    // that it stops there.
    s.world.run(3);
    EXPECT_FLOAT_EQ(s.source(night).volume, 0.4f);
    EXPECT_FALSE(night.gameStart);
    night.fadeDown();
    s.world.run(2);
    EXPECT_FLOAT_EQ(s.source(night).volume, 0.15f);
    EXPECT_FALSE(night.soundLow);
    EXPECT_FLOAT_EQ(night.volume, 0.15f);
}

TEST(SoundBank, TheTeddyMusicPlaysOnlyTheFirstTimeInAScene) {
    Sounds s;
    auto& music = s.make<fadeUpDownTeddyMusic>(0);
    // A looping source does not run out by itself, so isPlaying() reflects what the component did.
    s.source(music).loop = true;
    music.startFade = true;
    s.world.run(4);
    EXPECT_FLOAT_EQ(s.source(music).volume, 0.7f);
    EXPECT_TRUE(s.source(music).isPlaying());
    music.playerCaught = true;
    s.world.run(15);
    EXPECT_FLOAT_EQ(s.source(music).volume, 0);
    EXPECT_FALSE(s.source(music).isPlaying());
    music.startFade = true;
    s.world.run(4);
    EXPECT_FALSE(s.source(music).isPlaying()) << "it never starts again in this scene";
}

TEST(SoundBank, TheMusicSwitchFollowsTheStore) {
    for (int stored : {0, 1}) {
        Sounds s;
        // Stored before the component exists, so its first frame already sees the value. 0 means
        // the music plays and 1 means it is off; turnOff() and turnOn() write the same values
        // back.
        s.rt.settings().setInt("musikOnOff", stored);
        auto& sw = s.make<stopMusik>(1);
        s.source(sw).loop = true;
        s.world.frame(engine::World::kHeadlessFrame);
        EXPECT_EQ(s.source(sw).isPlaying(), stored == 0);
        if (stored == 0) {
            sw.turnOff();
            EXPECT_EQ(s.rt.settings().getInt("musikOnOff"), 1);
            EXPECT_FALSE(s.source(sw).isPlaying());
        } else {
            sw.turnOn();
            EXPECT_EQ(s.rt.settings().getInt("musikOnOff"), 0);
            EXPECT_TRUE(s.source(sw).isPlaying());
        }
    }
}

TEST(SoundBank, TheBellRingsOncePerRequest) {
    Sounds s;
    auto& bell = s.make<klockaRinger>(1);
    bell.klockljud = "bell";
    bell.startKlock = true;
    // A whole second spans many updates, so a single recorded clip shows that the request is used
    // up and not served again each frame.
    s.world.run(1);
    EXPECT_EQ(s.audio.played.size(), 1u);
    EXPECT_FALSE(bell.startKlock);
}

TEST(SoundBank, WalkingIntoAnAreaTriggerSwapsTheAmbience) {
    Sounds s;
    auto& from = s.make<backgroundSound>(0.1f);
    auto& to = s.make<backgroundSound>(0);
    engine::Object* area = s.world.createObject("Area");
    area->setLocalPosition({0, 1, 5});
    area->addComponent<engine::BoxCollider>()->setTrigger(true);
    auto* swap = area->addComponent<fadeBGsounds>();
    swap->Sound1 = from.object().ref();
    swap->Sound2 = to.object().ref();

    // An untagged object placed inside the trigger; it must not start the swap.
    engine::Object* visitor = s.world.createObject("Cat");
    visitor->addComponent<engine::BoxCollider>()->setSize({0.3f, 0.3f, 0.3f});
    visitor->setLocalPosition({0, 1, 5});
    s.world.run(0.1);
    EXPECT_FALSE(to.fadeUp) << "only the player switches the ambience";

    engine::Object* player = s.world.createObject("Player");
    player->tag = "Player";
    player->setLocalPosition({0, 0, 0});
    player->addComponent<engine::CharacterController>()->setCenter({0, 1, 0});
    s.world.run(0.1);
    // At most 30 steps of 0.2 take him 6 units from z = 0, past the trigger's centre at z = 5. The
    // loop stops as soon as the swap has begun.
    for (int i = 0; i < 30 && !to.fadeUp; ++i) {
        player->getComponent<engine::CharacterController>()->move({0, 0, 0.2f});
        s.world.frame(engine::World::kHeadlessFrame);
    }
    // A fade that has finished clears its flag, so a volume that has already moved counts as well.
    EXPECT_TRUE(from.fadeDown || s.source(from).volume < 0.1f);
    EXPECT_TRUE(to.fadeUp || s.source(to).volume > 0);
}
