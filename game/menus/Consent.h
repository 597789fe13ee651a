#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// Ended touch in the options: opens the consent menu.
class clickPrivacyOption : public engine::Behaviour {
public:
    engine::ObjectRef GDPRmenu, menuButtons, optionMenu;
    const char* typeName() const override { return "clickPrivacyOption"; }
    void describe(engine::Fields& f) override;
    void update() override;
};

/// The consent menu's answers. It asks by itself when the menu starts and
/// nobody has answered yet; the answer reaches the ad package at once, and
/// closing puts back what was shown before the menu opened.
class CheckingGDPR : public engine::Behaviour {
public:
    engine::ObjectRef GDPRmenu, menuButtons, optionMenu;
    const char* typeName() const override { return "CheckingGDPR"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void open();
    void AcceptGdprButton() { answer(true); }
    void RejectGdprButton() { answer(false); }

private:
    void answer(bool personalised);
    bool m_open = false, m_menuButtonsWereOn = true, m_optionMenuWasOn = false;
};

/// A small popup with yes and no, and links to web pages.
class GDPRPopup : public engine::Behaviour {
public:
    std::string privacyURL;  ///< must be listed in links.json
    const char* typeName() const override { return "GDPRPopup"; }
    void describe(engine::Fields& f) override;
    void YesButtonPressed() { ClosePopUp(); }
    void NoButtonPressed() { ClosePopUp(); }
    void OpenPopUp() { object().setActive(true); }
    void ClosePopUp() { object().setActive(false); }
    void openLink(const std::string& URL);
    void openPricvy() { openLink(privacyURL); }
};
