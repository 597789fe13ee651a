/*
 * Runs the play text as a cycle. opening() fades it in and arms buttonReady, update() spends that
 * on one tap to swap the menus, and scriptReady or StartFade() begins again. fadeText1 is
 * separate: it waits, then fades its text out once.
 */
#include "game/menus/fadeText.h"

#include "engine/core/World.h"
#include "game/frame/ButtonClicks.h"
#include "game/frame/Fade.h"
#include "game/frame/Switch.h"
#include "game/frame/TouchButton.h"

void fadeText::describe(engine::Fields& f) {
    f("text", text);
    f("fadeTextSpeed", fadeTextSpeed);
    f("buttonReady", buttonReady);
    f("scriptReady", scriptReady);
    f("ljudHolder", ljudHolder);
    f("difficultyMenu", difficultyMenu);
    f("Menu", Menu);
    f("helpButton", helpButton);
    f("quitButton", quitButton);
    f("moreGamesButton", moreGamesButton);
    f("buttonEffect", buttonEffect);
    f("playButton", playButton);
    f.method("StartFade", [this] { StartFade(); });
}

void fadeText::created() {
    startRoutine(opening(false));
}

void fadeText::onEnable() {
    // A flag still set here means opening() began but never got past its fade; a finished fade is
    // not replayed.
    if (hasBeenCreated() && m_fadeCut) StartFade();
}

void fadeText::StartFade() {
    startRoutine(opening(true));
}

engine::Routine fadeText::Fade(float startLevel, float endLevel) {
    float t = 0;
    // fadeTextSpeed must be above 0, or t never reaches 0.5 and opening() never arms the button.
    // At speed 1 the fade lasts about half a second.
    while (t < 0.5f) {
        if (auto* g = text.get()) g->color.a = startLevel + (endLevel - startLevel) * t;
        co_await engine::nextFrame();
        t += world().time().deltaTime * fadeTextSpeed;
    }
}

engine::Routine fadeText::opening(bool again) {
    m_fadeCut = true;
    if (again)
        if (auto* g = text.get()) g->texture = playButton;
    co_await startRoutine(Fade(0, 1));
    m_fadeCut = false;
    buttonReady = true;
    if (auto* g = text.get()) g->texture = buttonEffect;
    for (auto* o : {&helpButton, &quitButton, &moreGamesButton}) setActive(*o, true);
    co_await engine::seconds(again ? 0.1 : 0.05);
    if (auto* g = text.get()) g->texture = playButton;
}

void fadeText::update() {
    // Clearing buttonReady ends the loop after one pass, so two fingers lifting together open the
    // menu once.
    for (int n = touchButton::touchesOn(*this, engine::TouchPhase::Ended); n > 0 && buttonReady; --n) {
        buttonReady = false;
        if (auto* click = engine::componentOn<soundEffectsMenu>(ljudHolder)) click->buttonClick();
        if (auto* g = text.get()) g->color.a = 0;
        for (auto* o : {&helpButton, &quitButton, &moreGamesButton}) setActive(*o, false);
        setActive(difficultyMenu, true);
        setActive(Menu, false);
    }
    if (scriptReady) {
        scriptReady = false;
        StartFade();
    }
}

void fadeText1::created() {
    startRoutine(fadeOut());
}

engine::Routine fadeText1::fadeOut() {
    co_await engine::seconds(2);
    co_await startRoutine(fadeAlpha(world(), text, 1, 0, fadeTextSpeed));
}
