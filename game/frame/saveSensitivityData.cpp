/*
 * Holds one process-wide sensitivity and mirrors it in the settings as a whole number. Zero in
 * memory means not loaded yet, which sends get to the store.
 */
#include "game/frame/saveSensitivityData.h"

#include <cmath>
#include <limits>

float saveSensitivityData::get(const engine::SettingsStore& settings) {
    if (std::fabs(sliderValue) < std::numeric_limits<float>::min())
        sliderValue = static_cast<float>(settings.getInt("slideData", 0));
    if (sliderValue == 0) sliderValue = 150;
    return sliderValue;
}

void saveSensitivityData::set(engine::SettingsStore& settings, float value) {
    // The negated test also turns NaN away.
    if (!(value > 10)) return;
    // The store loses the fraction but memory keeps it: 32.7 is saved as 32.
    settings.setInt("slideData", static_cast<int>(value));
    sliderValue = value;
}

int saveSensitivityData::stored(const engine::SettingsStore& settings) {
    int v = settings.getInt("slideData");
    return v >= 10 && v <= 600 ? v : 150;
}

void saveSensitivityData::store(engine::SettingsStore& settings) {
    settings.setInt("slideData", static_cast<int>(get(settings)));
}
