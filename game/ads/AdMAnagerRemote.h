#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/platform/RemoteSettings.h"

/// The one ad manager of the app: it survives scene loads, takes the ad
/// networks' ids from the remote settings, starts the ad package with them
/// and with the player's consent, and shows the banner and the end-of-day
/// interstitials. A second copy that a scene brings destroys itself.
class AdMAnagerRemote : public engine::Behaviour {
public:
    /// The live kept manager, or nullptr.
    static AdMAnagerRemote* instance();

    // Network ids from the remote settings; empty until a good fetch.
    std::string AdmobBannerID, AdmobInterstitialID, AdmobRewaredID;
    std::string FanBannerID, FanInterstitialID, FanRewaredID;
    std::string UnityAppID, UnityBannerID, UnityInterstitialID, UnityRewaredID;
    std::string ApplovinSdkID, ApplovinBannerID, ApplovinInterstitialID, ApplovinRewaredID;
    std::string IronsourceAppkeyID, IronsourceBannerID, IronsourceInterstitialID, IronsourceRewaredID;
    int CountNumber = 1;        ///< every CountNumber-th end of day shows an interstitial; 0 never
    int Counter = 0;            ///< end-of-day calls in this run of the app; never stored
    bool bannerWanted = false;  ///< the banner was asked for; it shows once the package has started

    const char* typeName() const override { return "AdMAnagerRemote"; }
    void describe(engine::Fields& f) override;
    void created() override;

    void ApplyRemoteSettings(const engine::RemoteSettings::Response& response);
    void showBanner();
    void hideBanner();
    void showInterstitial();
    void showInterstitialCounter();
    void InterstitialClosed();
    void showRewardedVideo();
    void CompleteMethod(bool completed, const std::string& advertiser);

    /// Hands the stored consent to the ad package: personalised only after a
    /// yes. Runs before every start of the package and on every change.
    static void applyConsent(engine::World& world);
    /// An id as the package may take it: at most 256 letters, digits and
    /// "._:/~-"; anything else counts as empty.
    static std::string checkedId(const std::string& id);

private:
    void debug(bool error, std::string text) const;
};

/// Asks the kept ad manager for the banner when its object is created.
class AdsBanner : public engine::Behaviour {
public:
    const char* typeName() const override { return "AdsBanner"; }
    void created() override {
        if (auto* ads = AdMAnagerRemote::instance()) ads->showBanner();
    }
};
