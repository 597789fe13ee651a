#pragma once
#include "engine/platform/SettingsStore.h"

/// The look sensitivity, kept in memory across scene loads and mirrored in
/// "slideData". Yaw speed is the value, pitch speed half of it.
class saveSensitivityData {
public:
    /// The raw process-wide value; 0 when the app starts.
    static inline float sliderValue = 0;

    /// Reads the value, falling back to the store and then to 150.
    static float get(const engine::SettingsStore& settings);
    /// Takes values above 10 only (the slider's low end stores nothing).
    static void set(engine::SettingsStore& settings, float value);
    /// "slideData" when the slider could show it (10 to 600), else 150: a
    /// value out of that range counts as none.
    static int stored(const engine::SettingsStore& settings);
    /// Writes the current value, truncated, under "slideData".
    static void store(engine::SettingsStore& settings);
};
