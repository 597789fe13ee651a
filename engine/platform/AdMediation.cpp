/*
 * Simulates an ad package by keeping a log of requests and a little display state, which draws
 * turns into placeholder panels each frame. Both full-screen kinds go through one path that stores
 * a finish callback and a countdown; frameEnd runs the countdown down and then calls back. Nothing
 * is shown before initialize has run, and one full-screen ad runs at a time.
 */
#include "engine/platform/AdMediation.h"

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

namespace engine {

void SimulatedAds::setPersonalised(bool allowed) {
    m_personalised = allowed;
    calls.push_back(std::string("personalised ") + (allowed ? "1" : "0"));
}

void SimulatedAds::initialize(const NetworkIds& networkIds) {
    ids = networkIds;
    ++initializations;
    // Frozen here because draws labels ads by this copy: a later setPersonalised changes the label
    // only after another initialize.
    m_personalisedAtStart = m_personalised;
    calls.push_back("initialize");
}

void SimulatedAds::showBanner(const std::string& position, const std::string& type) {
    if (!initialized()) {
        calls.push_back("banner ignored");
        return;
    }
    m_banner = true;
    m_bannerTop = position != "bottom";
    calls.push_back("banner " + position + " " + type);
}

void SimulatedAds::hideBanner() {
    m_banner = false;
    calls.push_back("hide banner");
}

void SimulatedAds::showFullScreen(std::function<void()> finish, const char* what) {
    // A request refused here drops its callback without running it, so the caller hears nothing
    // back.
    if (!initialized() || m_fullScreen) {
        calls.push_back(std::string(what) + " ignored");
        return;
    }
    calls.push_back(what);
    m_fullScreen = true;
    m_fullScreenLabel = what;
    m_left = showSeconds;
    m_finish = std::move(finish);
}

void SimulatedAds::showInterstitial(Closed closed) {
    showFullScreen(
        [closed = std::move(closed)] {
            if (closed) closed();
        },
        "interstitial");
}

void SimulatedAds::showRewardedVideo(Rewarded done) {
    showFullScreen(
        [done = std::move(done)] {
            if (done) done(true, "Simulated");
        },
        "rewarded");
}

void SimulatedAds::frameEnd(World& world) {
    if (!m_fullScreen) return;
    // With showSeconds at 3 and frames of 0.5 seconds, the sixth call reaches 0 and closes the ad.
    m_left -= world.time().unscaledDeltaTime;
    if (m_left > 0) return;
    m_fullScreen = false;
    // The flag is cleared and the callback moved out before it runs, so the callback can itself
    // start another full-screen ad without being ignored or having its own callback wiped.
    auto finish = std::move(m_finish);
    m_finish = {};
    if (finish) finish();
}

std::vector<UiDraw> SimulatedAds::draws(int sw, int sh) const {
    std::vector<UiDraw> out;
    // Sizes below are in units of the reference height: on a screen twice as high s is 2, and the
    // 640 by 56 banner covers 1280 by 112 pixels.
    const float s = static_cast<float>(sh) / Graphic::kReferenceHeight;
    const std::string kind = m_personalisedAtStart ? "personalised" : "non-personalised";
    const Color panel{0.08f, 0.07f, 0.07f, 0.85f}, label{0.85f, 0.8f, 0.7f, 1};
    if (m_banner) {
        ScreenRect r{static_cast<float>(sw) / 2 - 320 * s, m_bannerTop ? static_cast<float>(sh) - 56 * s : 0, 640 * s,
                     56 * s};
        out.push_back(UiDraw::picture(r, "optionsBackground", panel));
        out.push_back(UiDraw::textLine({r.x + 16 * s, r.y, r.w - 32 * s, r.h}, "Ad placeholder: banner (" + kind + ")",
                                       label, 22 * s));
    }
    if (m_fullScreen) {
        ScreenRect r{static_cast<float>(sw) / 2 - 400 * s, static_cast<float>(sh) / 2 - 220 * s, 800 * s, 440 * s};
        out.push_back(UiDraw::picture({0, 0, static_cast<float>(sw), static_cast<float>(sh)}, {}, {0, 0, 0, 0.6f}));
        out.push_back(UiDraw::picture(r, "optionsBackground", panel));
        out.push_back(UiDraw::textLine({r.x + 40 * s, r.y, r.w - 80 * s, r.h},
                                       "Ad placeholder: " + m_fullScreenLabel + " (" + kind + ")", label, 30 * s));
    }
    return out;
}

}  // namespace engine
