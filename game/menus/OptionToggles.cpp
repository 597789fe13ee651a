/*
 * Keeps on/off options in the settings and shows their state by swapping a texture. OptionToggle
 * does the work for its subclasses, which supply a key and a reference to their own flag, so
 * writing to flag() changes the subclass's field. ClickOnOffMusic follows the same pattern but
 * stores the opposite numbers and passes changes to the scene's stopMusik if there is one.
 */
#include "game/menus/OptionToggles.h"

#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "game/audio/Music.h"
#include "game/frame/TouchButton.h"

namespace {
void showTexture(const engine::Ref<engine::Graphic>& picture, const std::string& texture) {
    if (auto* g = picture.get()) g->texture = texture;
}
}  // namespace

void OptionToggle::describe(engine::Fields& f) {
    f("OnOffButton", OnOffButton);
    f("OnTexture", OnTexture);
    f("OffTexture", OffTexture);
}

void OptionToggle::show(bool on) {
    showTexture(OnOffButton, on ? OnTexture : OffTexture);
}

void OptionToggle::created() {
    int stored = world().settings().getInt(key());
    // Values other than 0 and 1 keep the flag and picture set in the scene.
    if (stored != 0 && stored != 1) return;
    flag() = stored == 1;
    show(flag());
}

void OptionToggle::update() {
    // Flips once per touch, so two fingers landing in the same frame cancel out.
    for (int n = touchButton::touchesOn(*this, engine::TouchPhase::Began); n > 0; --n) {
        flag() = !flag();
        show(flag());
        world().settings().setInt(key(), flag() ? 1 : 0);
    }
}

void ClickOnOffMusic::describe(engine::Fields& f) {
    f("musicOnOff", musicOnOff);
    f("OnOffButton", OnOffButton);
    f("OnTexture", OnTexture);
    f("OffTexture", OffTexture);
    f("musicOnOffHolder", musicOnOffHolder);
}

void ClickOnOffMusic::created() {
    int stored = world().settings().getInt("musikOnOff");
    if (stored != 0 && stored != 1) return;
    // Reversed against OptionToggle: here 0 means on and 1 means off.
    musicOnOff = stored == 0;
    showTexture(OnOffButton, musicOnOff ? OnTexture : OffTexture);
}

void ClickOnOffMusic::update() {
    for (int n = touchButton::touchesOn(*this, engine::TouchPhase::Began); n > 0; --n) {
        musicOnOff = !musicOnOff;
        showTexture(OnOffButton, musicOnOff ? OnTexture : OffTexture);
        // Looked up at the touch, so a missing holder or component leads to the branch that writes
        // the setting directly.
        auto* music = engine::componentOn<stopMusik>(musicOnOffHolder);
        if (!music) {
            // No music in this scene: the switch still holds for the next one.
            world().settings().setInt("musikOnOff", musicOnOff ? 0 : 1);
        } else if (musicOnOff) {
            music->turnOn();
        } else {
            music->turnOff();
        }
    }
}
