#pragma once

/// The head-bob clip of the day: the player walks differently on days 2 and 3.
inline const char* headBobClip(bool day2, bool day3) {
    return day2 ? "HeadBobAnimation2" : day3 ? "HeadBobAnimation3" : "HeadBobAnimation";
}
