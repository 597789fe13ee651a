/*
 * Checks which addresses the remote settings accept for fetching, and that the simulated ads
 * ignore requests made before they are initialised.
 */
#include <gtest/gtest.h>

#include "engine/platform/AdMediation.h"
#include "engine/platform/RemoteSettings.h"

TEST(RemoteSettings, OnlyHttpAndHttpsAddressesWithAHostAreFetched) {
    struct Case {
        const char* address;
        bool used;
    };
    const Case cases[] = {
        {"", false},
        {"ftp://127.0.0.1/settings", false},
        {"file:///etc/passwd", false},
        {"http://", false},
        {"127.0.0.1:8080/settings", false},
        {"http://127.0.0.1:9/settings", true},
        {"https://127.0.0.1:9", true},
    };
    for (const Case& c : cases) {
        engine::RemoteSettings::Options o;
        o.address = c.address;
        o.timeout = std::chrono::milliseconds(50);
        engine::RemoteSettings remote(o);
        EXPECT_EQ(remote.configured(), c.used) << c.address;
        // A usable address gives true on the first call and false on the next, as one fetch is
        // already under way. A refused address gives false both times.
        EXPECT_EQ(remote.fetch(), c.used) << c.address;
        EXPECT_FALSE(remote.fetch()) << "one fetch at a time: " << c.address;
    }
}

TEST(SimulatedAds, NothingShowsBeforeTheStartAndThePlaceholdersSayWhatKindTheyAre) {
    engine::SimulatedAds ads;
    ads.showBanner("top", "adaptive");
    ads.showInterstitial({});
    EXPECT_TRUE(ads.draws(1280, 720).empty());
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"banner ignored", "interstitial ignored"}));
    ads.setPersonalised(false);
    ads.initialize({{"AdmobBannerID", "x"}});
    // The earlier request was recorded as ignored, so the banner is asked for again.
    ads.showBanner("top", "adaptive");
    auto draws = ads.draws(1280, 720);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].text, "Ad placeholder: banner (non-personalised)");
    // With y counting upward, the top of a 720 high screen means a large y.
    EXPECT_GT(draws[0].rect.y, 600) << "at the top";
}
