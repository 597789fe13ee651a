/*
 * Shows the consent menu and stores the answer. clickPrivacyOption leaves the opening to
 * CheckingGDPR if the world has one and otherwise switches the objects itself. CheckingGDPR
 * remembers what was shown, and its answer updates settings and ads before restoring that view.
 * GDPRPopup is separate: its yes and no both just close it.
 */
#include "game/menus/Consent.h"

#include "engine/core/World.h"
#include "engine/platform/Browser.h"
#include "engine/platform/SettingsStore.h"
#include "game/ads/AdMAnagerRemote.h"
#include "game/frame/Consent.h"
#include "game/frame/Switch.h"
#include "game/frame/TouchButton.h"

void clickPrivacyOption::describe(engine::Fields& f) {
    f("GDPRmenu", GDPRmenu);
    f("menuButtons", menuButtons);
    f("optionMenu", optionMenu);
}

void clickPrivacyOption::update() {
    if (touchButton::touchesOn(*this, engine::TouchPhase::Ended) == 0) return;
    if (auto* consentMenu = world().findComponent<CheckingGDPR>()) {
        consentMenu->open();
        return;
    }
    setActive(GDPRmenu, true);
    setActive(menuButtons, false);
    setActive(optionMenu, false);
}

void CheckingGDPR::describe(engine::Fields& f) {
    f("GDPRmenu", GDPRmenu);
    f("menuButtons", menuButtons);
    f("optionMenu", optionMenu);
    f.method("AcceptGdprButton", [this] { AcceptGdprButton(); });
    f.method("RejectGdprButton", [this] { RejectGdprButton(); });
}

void CheckingGDPR::created() {
    if (!consent::answered(world().settings())) open();
}

void CheckingGDPR::open() {
    // A second open() must not record again: the menus are already hidden, so answer() would
    // restore both as off.
    if (!m_open) {
        m_menuButtonsWereOn = menuButtons && menuButtons->activeSelf();
        m_optionMenuWasOn = optionMenu && optionMenu->activeSelf();
        m_open = true;
    }
    setActive(GDPRmenu, true);
    setActive(menuButtons, false);
    setActive(optionMenu, false);
}

void CheckingGDPR::answer(bool personalised) {
    engine::SettingsStore& s = world().settings();
    s.setInt(consent::kChoice, personalised ? 1 : 0);
    s.setInt(consent::kAnswered, 1);
    // applyConsent gets the world and not the choice, so both settings are written first.
    AdMAnagerRemote::applyConsent(world());
    setActive(GDPRmenu, false);
    // If the menu was shown without open(), nothing was remembered and both objects are switched
    // on.
    setActive(menuButtons, m_open ? m_menuButtonsWereOn : true);
    setActive(optionMenu, m_open ? m_optionMenuWasOn : true);
    m_open = false;
}

void GDPRPopup::describe(engine::Fields& f) {
    f("privacyURL", privacyURL);
    f.method("YesButtonPressed", [this] { YesButtonPressed(); });
    f.method("NoButtonPressed", [this] { NoButtonPressed(); });
    f.method("OpenPopUp", [this] { OpenPopUp(); });
    f.method("ClosePopUp", [this] { ClosePopUp(); });
    f.method("openPricvy", [this] { openPricvy(); });
}

void GDPRPopup::openLink(const std::string& URL) {
    // Without a Browser system the link does nothing.
    if (auto* browser = world().system<engine::Browser>()) browser->open(world(), URL);
}
