#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

/// Puts fallen furniture back. A piece that fell carries its name with
/// "(Clone)" appended; cleanUp replaces each such piece by a fresh copy of
/// its template standing at its home, half a second apart; so is a piece
/// that was shoved away from its home.
class furnitureControlls : public engine::Behaviour {
public:
    // Per piece: the template (named like the piece) and its home transform.
    engine::TemplateRef bordVR, lampaVR, TavlaVR, TavlaRumBV, LampaRumBV, LjusstakeHall, LjusstakeHall2,
        LjusstakeCellar, LitenTavla1, LitenTavla2, LitenTavla3, TavlaSR1, ChairSR1, Galge, LampaSR2, LitetBordSR3,
        TavlaSR3, TavlaKitchen, Tallrik1, Tallrik2, Tallrik3, GallerDoor, WoodenBox, Pedistal, Manikin, BurkOH;
    engine::ObjectRef bordVRPos, lampaVRPos, TavlaVRPos, TavlaRumBVPos, LampaRumBVPos, LjusstakeHallPos,
        LjusstakeHallPos2, LjusstakeCellarPos, LitenTavla1Pos, LitenTavla2Pos, LitenTavla3Pos, TavlaSR1Pos, ChairSR1Pos,
        GalgePos, LampaSR2Pos, LitetBordSR3Pos, TavlaSR3Pos, TavlaKitchenPos, Tallrik1Pos, Tallrik2Pos, Tallrik3Pos,
        GallerDoorPos, WoodenBoxPos, PedistalPos, ManikinPos, BurkOHPos;

    const char* typeName() const override { return "furnitureControlls"; }
    void describe(engine::Fields& f) override;

    /// One pass over the table; n fallen pieces take n × 0.5 s.
    engine::Routine cleanUp();

private:
    engine::Object* outOfPlace(const char* piece, const engine::Object* home) const;
};
