#include "game/world/furnitureControlls.h"

#include <string>

#include "engine/core/World.h"

namespace {
using F = furnitureControlls;
struct Piece {
    const char* name;  // in the scene; the fallen piece carries it with "(Clone)"
    const char* templateField;
    engine::TemplateRef F::*templ;
    const char* homeField;
    engine::ObjectRef F::*home;
};
#define VEXMOR_PIECE(name, templ, home) \
    { name, #templ, &F::templ, #home, &F::home }
const Piece kPieces[] = {
    VEXMOR_PIECE("LitetBordVR", bordVR, bordVRPos),
    VEXMOR_PIECE("LampaVR", lampaVR, lampaVRPos),
    VEXMOR_PIECE("TavlaVR", TavlaVR, TavlaVRPos),
    VEXMOR_PIECE("RumBVTavla", TavlaRumBV, TavlaRumBVPos),
    VEXMOR_PIECE("RumBVLampa", LampaRumBV, LampaRumBVPos),
    VEXMOR_PIECE("LjusstakeHall", LjusstakeHall, LjusstakeHallPos),
    VEXMOR_PIECE("LjusstakeHall2", LjusstakeHall2, LjusstakeHallPos2),
    VEXMOR_PIECE("LjusstakeCellar", LjusstakeCellar, LjusstakeCellarPos),
    VEXMOR_PIECE("LitenTavla1", LitenTavla1, LitenTavla1Pos),
    VEXMOR_PIECE("LitenTavla2", LitenTavla2, LitenTavla2Pos),
    VEXMOR_PIECE("LitenTavla3", LitenTavla3, LitenTavla3Pos),
    VEXMOR_PIECE("TavlaSR1", TavlaSR1, TavlaSR1Pos),
    VEXMOR_PIECE("ChairSR1", ChairSR1, ChairSR1Pos),
    VEXMOR_PIECE("Galge", Galge, GalgePos),
    VEXMOR_PIECE("LampaSR2", LampaSR2, LampaSR2Pos),
    VEXMOR_PIECE("LitetBordSR3", LitetBordSR3, LitetBordSR3Pos),
    VEXMOR_PIECE("TavlaSR3", TavlaSR3, TavlaSR3Pos),
    VEXMOR_PIECE("TavlaKitchen", TavlaKitchen, TavlaKitchenPos),
    VEXMOR_PIECE("Tallrik1", Tallrik1, Tallrik1Pos),
    VEXMOR_PIECE("Tallrik2", Tallrik2, Tallrik2Pos),
    VEXMOR_PIECE("Tallrik3", Tallrik3, Tallrik3Pos),
    VEXMOR_PIECE("GallerDoor", GallerDoor, GallerDoorPos),
    VEXMOR_PIECE("WoodenBox", WoodenBox, WoodenBoxPos),
    VEXMOR_PIECE("Pedistal", Pedistal, PedistalPos),
    VEXMOR_PIECE("ManikinDoll", Manikin, ManikinPos),
    VEXMOR_PIECE("MetalCanOuthouse", BurkOH, BurkOHPos),
};
#undef VEXMOR_PIECE
}  // namespace

void furnitureControlls::describe(engine::Fields& f) {
    for (const Piece& p : kPieces) f(p.templateField, this->*p.templ);
    for (const Piece& p : kPieces) f(p.homeField, this->*p.home);
    f.method("cleanUp", [this] { startRoutine(cleanUp()); });
}

// A piece shoved aside without falling (a table the player walked into) is
// put back as well: otherwise what stood on it comes back onto empty air,
// falls, and draws her to the same spot after every tidy-up.
engine::Object* furnitureControlls::outOfPlace(const char* piece, const engine::Object* home) const {
    constexpr float kShoved = 0.3f;
    engine::Object* o = world().find(piece);
    return o && home && engine::distance(o->position(), home->position()) > kShoved ? o : nullptr;
}

engine::Routine furnitureControlls::cleanUp() {
    for (const Piece& p : kPieces) {
        const std::string fallenName = std::string(p.name) + "(Clone)";
        engine::Object* home = (this->*p.home).get();
        engine::Object* fallen = world().find(fallenName);
        if (!fallen) fallen = outOfPlace(p.name, home);
        if (!fallen) continue;
        world().destroy(fallen);
        if (home) world().instantiate(this->*p.templ, home->position(), home->rotation());
        co_await engine::seconds(0.5);  // the fallen piece is gone by then, so the name finds the fresh copy
        if (engine::Object* fresh = world().find(fallenName)) fresh->name = p.name;
    }
}
