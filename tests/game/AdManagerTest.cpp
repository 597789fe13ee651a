/*
 * Runs the real menu scene against a test settings service and a simulated ad package, and checks
 * what a fetched answer does to both the ad manager and the package. A test sets the service's
 * answer, enters the menu, which makes the manager ask, and then runs frames until the fetch has
 * completed. The manager takes over the values and starts the package, whose recorded ids, starts
 * and calls the tests read back. Consent answers take a second path, through the stored settings,
 * and must be known to the package when it starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/AdMediation.h"
#include "engine/platform/AppControl.h"
#include "engine/platform/RemoteSettings.h"
#include "game/ads/AdMAnagerRemote.h"
#include "game/frame/ByTypeName.h"
#include "game/menus/FetchAds.h"
#include "tests/game/GameFixture.h"
#include "tests/game/SettingsServer.h"

namespace {

// The menu over a settings service at `address` (empty: none), with short limits.
struct Menu {
    // rt comes first because the three references below it are bound to objects it owns.
    engine::Runtime rt;
    engine::World& world;
    engine::RemoteSettings& remote;
    engine::SimulatedAds& ads;
    // How many completed fetches untilFetched() has already reported.
    int fetchesSeen = 0;

    // A generous wait for the service by default: a loaded test machine can be slow to answer.
    explicit Menu(const std::string& address, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000))
        : rt(engine::SettingsStore::inMemory(), options(address, timeout)),
          world(rt.world()),
          remote(*world.system<engine::RemoteSettings>()),
          ads(*world.system<engine::SimulatedAds>()) {
        world.setScenesDirectory(std::filesystem::path(VEXMOR_SOURCE_DIR) / "scenes");
        // This flag is static and outlives a Menu, so without the reset one test would start with
        // what an earlier one left in it.
        LoDscript::shownThisRun = false;
        // With no show time, an interstitial's placeholder is gone after the next frame, which the
        // day-by-day count below relies on.
        ads.showSeconds = 0;
    }
    void enter() {
        world.loadSceneNow("1Menu");
        world.frame(engine::World::kHeadlessFrame);
    }
    // Frames until a fetch not yet waited for has been applied; true when one was.
    // A quick service may answer within enter()'s own frame, so the count is
    // kept across calls rather than read at the start of the wait.
    bool untilFetched() {
        // The service answers in real time, not in game time, so the wait is bounded by the steady
        // clock and sleeps briefly between frames.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (remote.completed() == fetchesSeen && std::chrono::steady_clock::now() < giveUp) {
            world.frame(engine::World::kHeadlessFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (remote.completed() == fetchesSeen) return false;
        // Takes over the whole count, so several fetches completed in one wait are reported as
        // one.
        fetchesSeen = remote.completed();
        return true;
    }
    AdMAnagerRemote& manager() {
        AdMAnagerRemote* m = AdMAnagerRemote::instance();
        // The throw ends the test with a message, where returning a reference needs a manager to
        // exist.
        if (!m) throw std::runtime_error("no ad manager");
        return *m;
    }
    int count(const std::string& call) const {
        return static_cast<int>(std::count(ads.calls.begin(), ads.calls.end(), call));
    }

    static engine::Runtime::Options options(const std::string& address, std::chrono::milliseconds timeout) {
        engine::Runtime::Options o;
        // The scene names the game's own components, so they must be registered before it can be
        // loaded.
        o.registerComponents = game::registerComponents;
        o.remoteSettings.address = address;
        o.remoteSettings.timeout = timeout;
        o.remoteSettings.maxBytes = 16 * 1024;
        return o;
    }
};

// The Fan rewarded id appears under two keys, with and without a trailing blank, and with
// different values, so a test can tell which key was read.
const char* kAllKeys = R"({
  "AdmobBannerID": "ca-app-pub-1/1", "AdmobInterstitialID": "ca-app-pub-1/2", "AdmobRewaredID": "ca-app-pub-1/3",
  "FanBannerID": "fan_1", "FanInterstitialID": "fan_2", "FanRewaredID ": "fan_3", "FanRewaredID": "not-this-one",
  "UnityAppID": "1234567", "UnityBannerID": "banner", "UnityInterstitialID": "video", "UnityRewaredID": "rewardedVideo",
  "ApplovinSdkID": "sdk-key~A", "ApplovinBannerID": "al.1", "ApplovinInterstitialID": "al.2", "ApplovinRewaredID": "al.3",
  "IronsourceAppkeyID": "iskey", "IronsourceBannerID": "is:1", "IronsourceInterstitialID": "is:2",
  "IronsourceRewaredID": "is:3", "CountNumber": 3 })";

}  // namespace

TEST(AdManager, AGoodFetchFillsEveryIdAndStartsThePackageOnceWithThem) {
    SettingsServer server;
    server.serve(SettingsServer::Mode::Serve, kAllKeys);
    Menu m(server.address());
    m.enter();
    ASSERT_TRUE(m.untilFetched());
    AdMAnagerRemote& ads = m.manager();
    EXPECT_EQ(ads.AdmobBannerID, "ca-app-pub-1/1");
    EXPECT_EQ(ads.AdmobRewaredID, "ca-app-pub-1/3");
    EXPECT_EQ(ads.FanRewaredID, "fan_3") << "read under the key with its blank";
    EXPECT_EQ(ads.UnityAppID, "1234567");
    EXPECT_EQ(ads.UnityRewaredID, "rewardedVideo");
    EXPECT_EQ(ads.ApplovinSdkID, "sdk-key~A");
    EXPECT_EQ(ads.ApplovinRewaredID, "al.3");
    EXPECT_EQ(ads.IronsourceAppkeyID, "iskey");
    EXPECT_EQ(ads.IronsourceRewaredID, "is:3");
    EXPECT_EQ(ads.CountNumber, 3);
    EXPECT_EQ(m.ads.initializations, 1);
    // 3 Admob, 3 Fan, 4 Unity, 4 Applovin and 4 Ironsource ids make 18; CountNumber and the second
    // Fan rewarded key are not passed on.
    EXPECT_EQ(m.ads.ids.size(), 18u);
    EXPECT_EQ(m.ads.ids.at("FanRewaredID"), "fan_3");
    EXPECT_EQ(m.ads.ids.at("IronsourceInterstitialID"), "is:2");
    // The menu asked for the banner before the package had started: it shows now.
    EXPECT_EQ(m.count("banner ignored"), 0);
    EXPECT_TRUE(m.ads.bannerShown());
    for (const auto& line : m.rt.world().system<engine::AppControl>()->debugLines)
        EXPECT_EQ(line.text.find("ca-app-pub"), std::string::npos) << "ids are never logged";
}

TEST(AdManager, IdsTooLongOrWithOddCharactersCountAsEmpty) {
    SettingsServer server;
    // The two long ids sit on either side of the limit: 256 characters are kept, 257 are dropped.
    // A dropped id does not spoil the others in the same answer.
    server.serve(SettingsServer::Mode::Serve, R"({"AdmobBannerID": "id with blank", "FanBannerID": ")" +
                                                  std::string(257, 'a') + R"(", "UnityAppID": ")" +
                                                  std::string(256, 'b') + R"(", "ApplovinSdkID": "x;rm -rf /"})");
    Menu m(server.address());
    m.enter();
    ASSERT_TRUE(m.untilFetched());
    EXPECT_EQ(m.manager().AdmobBannerID, "");
    EXPECT_EQ(m.manager().FanBannerID, "");
    EXPECT_EQ(m.manager().UnityAppID, std::string(256, 'b'));
    EXPECT_EQ(m.manager().ApplovinSdkID, "");
}

// An interstitial is due on each day divisible by CountNumber, whatever its sign: 3 gives days 3
// and 6, and -2 gives 2, 4 and 6. Zero turns them off. A missing or non-integer entry counts as
// every day.
TEST(AdManager, CountNumberSetsWhichEndsOfDayShowAnInterstitial) {
    struct Case {
        const char* json;  // the CountNumber entry, or none
        std::vector<int> days;
    };
    // The smallest int has no positive counterpart in an int, so dropping its sign would overflow.
    // Its size also means that no day from 1 to 7 is due.
    const std::string smallest = std::to_string(INT_MIN);
    const Case cases[] = {
        {"", {1, 2, 3, 4, 5, 6, 7}},
        {R"("CountNumber": 3)", {3, 6}},
        {R"("CountNumber": 0)", {}},
        {R"("CountNumber": -2)", {2, 4, 6}},
        {nullptr, {}},  // the smallest int, filled in below
        {R"("CountNumber": "abc")", {1, 2, 3, 4, 5, 6, 7}},
        {R"("CountNumber": 2.5)", {1, 2, 3, 4, 5, 6, 7}},
    };
    SettingsServer server;
    for (const Case& c : cases) {
        std::string entry = c.json ? c.json : "\"CountNumber\": " + smallest;
        // The answer must be in place before the menu is entered, as entering it starts the fetch.
        // An empty entry makes the body {}, a good answer without values.
        server.serve(SettingsServer::Mode::Serve, "{" + entry + "}");
        Menu m(server.address());
        m.enter();
        ASSERT_TRUE(m.untilFetched()) << entry;
        std::vector<int> shown;
        for (int day = 1; day <= 7; ++day) {
            // calls only grows, so a day showed an interstitial if the count rose during it.
            int before = m.count("interstitial");
            m.manager().showInterstitialCounter();
            m.world.frame(engine::World::kHeadlessFrame);  // the placeholder closes
            if (m.count("interstitial") > before) shown.push_back(day);
        }
        EXPECT_EQ(shown, c.days) << entry;
    }
}

TEST(AdManager, AFailedHungGarbledOrHugeFetchKeepsTheGoodValuesAndTheFramesRunning) {
    SettingsServer server;
    server.serve(SettingsServer::Mode::Serve, kAllKeys);
    // The service hangs for 1.5 s, well past this wait.
    Menu m(server.address(), std::chrono::milliseconds(400));
    m.enter();
    ASSERT_TRUE(m.untilFetched());
    for (auto mode : {SettingsServer::Mode::Fail, SettingsServer::Mode::Hang, SettingsServer::Mode::Garbage,
                      SettingsServer::Mode::Huge}) {
        server.serve(mode);
        // The values from the first, good fetch are the ones each bad answer must leave alone.
        ASSERT_TRUE(m.remote.fetch());
        long long framesWhileWaiting = 0;
        int before = m.remote.completed();
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Waits here rather than in untilFetched() to count the frames that run while the fetch is
        // open. A failed fetch raises completed() too, which is what ends the loop.
        while (m.remote.completed() == before && std::chrono::steady_clock::now() < giveUp) {
            long long frame = m.world.time().frameCount;
            m.world.frame(engine::World::kHeadlessFrame);
            if (m.remote.fetching()) framesWhileWaiting += m.world.time().frameCount - frame;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_GT(m.remote.completed(), before);
        EXPECT_GT(framesWhileWaiting, 0) << "frames go on while the service is asked";
        EXPECT_EQ(m.manager().AdmobBannerID, "ca-app-pub-1/1");
        EXPECT_EQ(m.manager().CountNumber, 3);
        EXPECT_EQ(m.ads.initializations, 1) << "a bad fetch does not restart the package";
    }
}

TEST(AdManager, ThreeEntriesOfTheMenuLeaveOneManagerAndOneListener) {
    SettingsServer server;
    Menu m(server.address());
    for (int i = 0; i < 3; ++i) {
        m.enter();
        if (i == 0) {
            // Only the first entry brings a fetch; waiting on a later one would run into the 20
            // second limit and fail.
            ASSERT_TRUE(m.untilFetched());
        }
        m.world.frame(engine::World::kHeadlessFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a copy's fetch would have come back
        m.world.frame(engine::World::kHeadlessFrame);
    }
    EXPECT_EQ(m.world.findAllNamed("AdManager").size(), 1u);
    // A second manager left behind by re-entry would show up here as another handler, and below as
    // another request or package start.
    EXPECT_EQ(m.remote.handlerCount(), 1);
    EXPECT_EQ(server.requests.load(), 1) << "only the kept manager asks, at the start";
    EXPECT_EQ(m.ads.initializations, 1);
}

TEST(AdManager, WithoutAnAddressNothingIsFetchedAndTheMenuRuns) {
    Menu m("");
    m.enter();
    m.world.run(3);
    EXPECT_FALSE(m.remote.fetching());
    // The package is started by a fetched answer, so without one it stays off and the banner the
    // menu asks for never shows.
    EXPECT_EQ(m.remote.completed(), 0);
    EXPECT_FALSE(m.ads.initialized());
    EXPECT_FALSE(m.ads.bannerShown());
    EXPECT_EQ(m.world.activeScene(), "1Menu");
}

TEST(Consent, AFreshStoreAsksFirstAndEveryAnswerReachesThePackageBeforeItsNextStart) {
    SettingsServer server;
    Menu m(server.address());
    m.enter();
    ASSERT_TRUE(m.untilFetched());
    EXPECT_TRUE(m.world.findAny("allButtons/GDPRmenu")->active()) << "asked on the first entry";
    EXPECT_FALSE(m.ads.personalisedAtLastStart()) << "no answer yet: not personalised";
    // Answers through the same named handler the buttons use, then fetches again, because a good
    // fetch is what restarts the package. An ASSERT in here leaves only the lambda, and the test
    // goes on.
    auto answerAndRestart = [&](const char* button) {
        m.world.findAny("allButtons/GDPRmenu")->setActive(true);
        ASSERT_TRUE(byTypeName::call(m.world.findAny("allButtons"), "CheckingGDPR", button));
        ASSERT_TRUE(m.remote.fetch());
        ASSERT_TRUE(m.untilFetched());
    };
    answerAndRestart("AcceptGdprButton");
    // GDPRoption records that the question was answered, GDPRconsent what the answer was. A
    // refusal therefore leaves the first at 1 and sets only the second to 0.
    EXPECT_EQ(m.rt.settings().getInt("GDPRoption"), 1);
    EXPECT_EQ(m.rt.settings().getInt("GDPRconsent"), 1);
    EXPECT_TRUE(m.ads.personalised()) << "told at once";
    // personalised() follows the answer at once, while this value changes only when the package
    // starts again.
    EXPECT_TRUE(m.ads.personalisedAtLastStart());
    answerAndRestart("RejectGdprButton");
    EXPECT_EQ(m.rt.settings().getInt("GDPRoption"), 1) << "answered, as before";
    EXPECT_EQ(m.rt.settings().getInt("GDPRconsent"), 0);
    EXPECT_FALSE(m.ads.personalisedAtLastStart());
    m.enter();
    EXPECT_FALSE(m.world.findAny("allButtons/GDPRmenu")->active()) << "answered: not asked again";
}

TEST(Consent, AYesStoredInAnEarlierRunReachesTheFirstStart) {
    SettingsServer server;
    Menu m(server.address());
    // Both values are stored before the menu is entered, as an earlier run would have left them,
    // because the first start follows from that entry's fetch.
    m.rt.settings().setInt("GDPRoption", 1);
    m.rt.settings().setInt("GDPRconsent", 1);
    m.enter();
    ASSERT_TRUE(m.untilFetched());
    EXPECT_TRUE(m.ads.personalisedAtLastStart());
}
