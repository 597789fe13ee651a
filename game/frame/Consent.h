#pragma once
#include "engine/platform/SettingsStore.h"

/// The player's answer to the personal-data question. "GDPRoption" = 1 only
/// says that he answered (stored files rely on it); the answer itself is
/// "GDPRconsent": 1 yes, 0 no.
namespace consent {

inline constexpr const char* kAnswered = "GDPRoption";
inline constexpr const char* kChoice = "GDPRconsent";

inline bool answered(const engine::SettingsStore& s) {
    return s.getInt(kAnswered) == 1;
}
/// Personalised ads only after an explicit yes; no answer yet means no.
inline bool personalisedAllowed(const engine::SettingsStore& s) {
    return answered(s) && s.getInt(kChoice) == 1;
}

}  // namespace consent
