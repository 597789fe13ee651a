/*
 * Keeps one ad manager alive across scenes and feeds it ids from the remote settings. created()
 * subscribes to the fetch and starts it; ApplyRemoteSettings() then checks the ids, applies
 * consent and initializes the ad mediation. Banner requests made before that are remembered in
 * bannerWanted and carried out afterwards. The show methods do nothing but log when the world has
 * no AdMediation system.
 */
#include "game/ads/AdMAnagerRemote.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "engine/core/World.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/AppControl.h"
#include "game/frame/Consent.h"

namespace {

// Tells whether g_kept may still be used: the raw pointer is not cleared when its object goes, so
// read it through instance().
engine::ObjectRef g_keptObject;
AdMAnagerRemote* g_kept = nullptr;

// The remote keys in the order they are read, with their fields.
struct RemoteId {
    // The name asked of the remote settings; field is the name used in describe() and in the ids
    // given to the mediation. The two may differ, so keep them apart.
    const char* key;
    const char* field;
    std::string AdMAnagerRemote::*member;
};
constexpr RemoteId kIds[] = {
    {"AdmobBannerID", "AdmobBannerID", &AdMAnagerRemote::AdmobBannerID},
    {"AdmobInterstitialID", "AdmobInterstitialID", &AdMAnagerRemote::AdmobInterstitialID},
    {"AdmobRewaredID", "AdmobRewaredID", &AdMAnagerRemote::AdmobRewaredID},
    {"FanBannerID", "FanBannerID", &AdMAnagerRemote::FanBannerID},
    {"FanInterstitialID", "FanInterstitialID", &AdMAnagerRemote::FanInterstitialID},
    {"FanRewaredID ", "FanRewaredID", &AdMAnagerRemote::FanRewaredID},
    {"UnityAppID", "UnityAppID", &AdMAnagerRemote::UnityAppID},
    {"UnityBannerID", "UnityBannerID", &AdMAnagerRemote::UnityBannerID},
    {"UnityInterstitialID", "UnityInterstitialID", &AdMAnagerRemote::UnityInterstitialID},
    {"UnityRewaredID", "UnityRewaredID", &AdMAnagerRemote::UnityRewaredID},
    {"ApplovinSdkID", "ApplovinSdkID", &AdMAnagerRemote::ApplovinSdkID},
    {"ApplovinBannerID", "ApplovinBannerID", &AdMAnagerRemote::ApplovinBannerID},
    {"ApplovinInterstitialID", "ApplovinInterstitialID", &AdMAnagerRemote::ApplovinInterstitialID},
    {"ApplovinRewaredID", "ApplovinRewaredID", &AdMAnagerRemote::ApplovinRewaredID},
    {"IronsourceAppkeyID", "IronsourceAppkeyID", &AdMAnagerRemote::IronsourceAppkeyID},
    {"IronsourceBannerID", "IronsourceBannerID", &AdMAnagerRemote::IronsourceBannerID},
    {"IronsourceInterstitialID", "IronsourceInterstitialID", &AdMAnagerRemote::IronsourceInterstitialID},
    {"IronsourceRewaredID", "IronsourceRewaredID", &AdMAnagerRemote::IronsourceRewaredID},
};

}  // namespace

// Null before the first created() and again once the kept object is gone, so a later manager can
// take its place.
AdMAnagerRemote* AdMAnagerRemote::instance() {
    return g_keptObject ? g_kept : nullptr;
}

void AdMAnagerRemote::describe(engine::Fields& f) {
    for (const RemoteId& id : kIds) f(id.field, this->*id.member);
    f("CountNumber", CountNumber);
    f("Counter", Counter);
    f("bannerWanted", bannerWanted);
    f.method("showBanner", [this] { showBanner(); });
    f.method("hideBanner", [this] { hideBanner(); });
    f.method("showInterstitial", [this] { showInterstitial(); });
    f.method("showInterstitialCounter", [this] { showInterstitialCounter(); });
    f.method("showRewardedVideo", [this] { showRewardedVideo(); });
}

void AdMAnagerRemote::created() {
    // A second manager, such as one from a reloaded scene, removes its own object and returns
    // before it subscribes, leaving the first in charge.
    if (instance()) {
        world().destroy(&object());
        return;
    }
    g_kept = this;
    g_keptObject = object().ref();
    object().surviveSceneLoad = true;
    if (auto* remote = world().system<engine::RemoteSettings>()) {
        // Subscribed before fetch(), so the response cannot arrive ahead of the listener.
        remote->addFetchCompleted(*this, [this](const engine::RemoteSettings::Response& r) { ApplyRemoteSettings(r); });
        remote->fetch();
    }
}

// Returns the id unchanged, or empty if it is longer than 256 bytes or holds one character outside
// the accepted set. Nothing is trimmed: "ab/12" passes, while "ab 12" becomes empty.
std::string AdMAnagerRemote::checkedId(const std::string& id) {
    if (id.size() > 256) return {};
    for (char c : id) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  std::string_view("._:/~-").find(c) != std::string_view::npos;
        if (!ok) return {};
    }
    return id;
}

void AdMAnagerRemote::ApplyRemoteSettings(const engine::RemoteSettings::Response& response) {
    auto* remote = world().system<engine::RemoteSettings>();
    auto* ads = world().system<engine::AdMediation>();
    // A bad fetch keeps the last good values, and the package as it runs.
    if (!response.ok || !remote || !ads) return;
    engine::AdMediation::NetworkIds ids;
    for (const RemoteId& id : kIds) {
        // A missing or rejected id overwrites the earlier one with an empty string; only a failed
        // fetch keeps old values.
        this->*id.member = checkedId(remote->getString(id.key, ""));
        ids[id.field] = this->*id.member;
    }
    auto count = remote->getInteger("CountNumber");
    // Checked before the cast to int. A missing or oversized count becomes 1, which makes every
    // showInterstitialCounter() call show an ad.
    bool fits = count && *count >= std::numeric_limits<int>::min() && *count <= std::numeric_limits<int>::max();
    CountNumber = fits ? static_cast<int>(*count) : 1;
    // Consent goes in before initialize(), so the choice is already set when the networks start.
    applyConsent(world());
    ads->initialize(ids);
    // Carries out a showBanner() that came before the mediation was initialized.
    if (bannerWanted) ads->showBanner("top", "adaptive");
}

void AdMAnagerRemote::applyConsent(engine::World& world) {
    if (auto* ads = world.system<engine::AdMediation>())
        ads->setPersonalised(consent::personalisedAllowed(world.settings()));
}

void AdMAnagerRemote::debug(bool error, std::string text) const {
    if (auto* app = world().system<engine::AppControl>())
        app->debugLog(error ? engine::AppControl::Level::Error : engine::AppControl::Level::Info, std::move(text));
}

void AdMAnagerRemote::showBanner() {
    debug(true, "banner is showed now...");
    // Set even when the banner cannot show yet, for ApplyRemoteSettings() to read; hideBanner()
    // clears it and so cancels a waiting request.
    bannerWanted = true;
    if (auto* ads = world().system<engine::AdMediation>(); ads && ads->initialized())
        ads->showBanner("top", "adaptive");
}

void AdMAnagerRemote::hideBanner() {
    debug(true, "banner is hided now...");
    bannerWanted = false;
    if (auto* ads = world().system<engine::AdMediation>()) ads->hideBanner();
}

void AdMAnagerRemote::showInterstitial() {
    debug(true, "interstitial is showed now...");
    if (auto* ads = world().system<engine::AdMediation>())
        ads->showInterstitial([alive = object().ref(), this] {
            if (alive) InterstitialClosed();
        });
}

// With CountNumber 3 or -3, an ad shows when Counter reaches 3, 6, 9 and so on.
void AdMAnagerRemote::showInterstitialCounter() {
    ++Counter;
    // The period's size, in 64 bits so that the smallest int has one too.
    std::int64_t period = std::llabs(static_cast<std::int64_t>(CountNumber));
    // A period of 0 would divide by zero, so Counter itself is tested instead, and a positive
    // Counter then shows nothing.
    std::int64_t r = period == 0 ? Counter : Counter % period;
    if (r == 0) showInterstitial();
}

void AdMAnagerRemote::InterstitialClosed() {
    debug(true, "interstitialclosed...");
}

void AdMAnagerRemote::showRewardedVideo() {
    debug(true, "video showed...");
    if (auto* ads = world().system<engine::AdMediation>())
        ads->showRewardedVideo([alive = object().ref(), this](bool completed, const std::string& advertiser) {
            if (alive) CompleteMethod(completed, advertiser);
        });
}

// The outcome is only logged here, at Info level, while the other messages go out as Error.
void AdMAnagerRemote::CompleteMethod(bool completed, const std::string& advertiser) {
    debug(false, "Closed rewarded from: " + advertiser + " -> Completed " + (completed ? "True" : "False"));
}
