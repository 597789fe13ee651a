/*
 * Drops a plate once its screws are out. update watches the skruv flags and starts the delayed
 * release, while each screw object is removed by its own routine, which does not touch the flags.
 */
#include "game/world/ScrewPlates.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/world/OwnParts.h"

namespace {
constexpr double kScrewTurnsOut = 0.8;
constexpr double kPlateLetGo = 1;
}  // namespace

template <int N>
void screwPlate<N>::describe(engine::Fields& f) {
    // The name tables have four entries, so N must not exceed 4.
    static constexpr const char* flags[] = {"skruv1", "skruv2", "skruv3", "skruv4"};
    static constexpr const char* screws[] = {"Screw1", "Screw2", "Screw3", "Screw4"};
    static constexpr const char* routines[] = {"Screw1Bort", "Screw2Bort", "Screw3Bort", "Screw4Bort"};
    for (int i = 0; i < N; ++i) {
        f(flags[i], skruv[i]);
        f(screws[i], Screw[i]);
        // i is captured by value because the method runs after the loop has ended.
        f.method(routines[i], [this, i] { startRoutine(screwOut(i)); });
    }
    f("skruvBorta", skruvBorta);
}

template <int N>
void screwPlate<N>::update() {
    if (skruvBorta || !std::all_of(skruv.begin(), skruv.end(), [](bool out) { return out; })) return;
    // Set before the wait; otherwise update would start another release each frame.
    skruvBorta = true;
    startRoutine(release());
}

template <int N>
engine::Routine screwPlate<N>::screwOut(int i) {
    co_await engine::seconds(kScrewTurnsOut);
    if (engine::Object* screw = Screw[i].get()) world().destroy(screw);
}

template <int N>
engine::Routine screwPlate<N>::release() {
    co_await engine::seconds(kPlateLetGo);
    ownParts::letFall(object());
}

// The template bodies are in this .cpp, so each screw count in use needs its instantiation here.
template class screwPlate<2>;
template class screwPlate<4>;
