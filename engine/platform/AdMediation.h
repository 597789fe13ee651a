#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/ui/UiDraw.h"

namespace engine {

/// The ad package as the game sees it: one mediation layer in front of
/// several ad networks, each reached through an adapter that takes its ids
/// from `initialize`.
class AdMediation : public WorldSystem {
public:
    /// Network ids by name ("AdmobBannerID", "UnityAppID", ...).
    using NetworkIds = std::map<std::string, std::string>;
    using Closed = std::function<void()>;
    using Rewarded = std::function<void(bool completed, const std::string& advertiser)>;

    /// Whether the player allowed personalised ads. Without a yes the
    /// package serves non-personalised ads only.
    virtual void setPersonalised(bool allowed) = 0;
    /// Starts (or restarts) the package with these ids.
    virtual void initialize(const NetworkIds& ids) = 0;
    virtual bool initialized() const = 0;
    /// position "top" or "bottom"; type "adaptive" or "standard".
    virtual void showBanner(const std::string& position, const std::string& type) = 0;
    virtual void hideBanner() = 0;
    virtual void showInterstitial(Closed closed) = 0;
    virtual void showRewardedVideo(Rewarded done) = 0;
    /// What it shows this frame, drawn over everything else.
    virtual std::vector<UiDraw> draws(int screenWidth, int screenHeight) const = 0;
};

/// A stand-in for a real package: it records every request, and shows a
/// labelled placeholder banner and full-screen ad in the game's own look
/// that never take a touch. Until `initialize` it shows nothing, as a real
/// package would. A full-screen ad closes itself after `showSeconds` of
/// wall time, even while the game is paused.
class SimulatedAds : public AdMediation {
public:
    float showSeconds = 3;
    /// Every request in order: "personalised 0", "initialize", "banner top adaptive",
    /// "banner ignored", "hide banner", "interstitial", "interstitial ignored",
    /// "rewarded", "rewarded ignored". Ids are never recorded.
    std::vector<std::string> calls;
    int initializations = 0;
    NetworkIds ids;  ///< as the adapters received them at the last start

    void setPersonalised(bool allowed) override;
    void initialize(const NetworkIds& ids) override;
    bool initialized() const override { return initializations > 0; }
    void showBanner(const std::string& position, const std::string& type) override;
    void hideBanner() override;
    void showInterstitial(Closed closed) override;
    void showRewardedVideo(Rewarded done) override;
    std::vector<UiDraw> draws(int screenWidth, int screenHeight) const override;
    void frameEnd(World& world) override;

    bool personalised() const { return m_personalised; }
    bool bannerShown() const { return m_banner; }
    bool fullScreenShown() const { return m_fullScreen; }
    /// The personalised flag as it was at the last start.
    bool personalisedAtLastStart() const { return m_personalisedAtStart; }

private:
    void showFullScreen(std::function<void()> finish, const char* what);

    bool m_personalised = false, m_personalisedAtStart = false;
    bool m_banner = false, m_bannerTop = true;
    bool m_fullScreen = false;
    std::string m_fullScreenLabel;
    float m_left = 0;
    std::function<void()> m_finish;
};

}  // namespace engine
