#pragma once
#include <array>

#include "engine/core/Behaviour.h"

/// A plate held by screws: once every screw is out it drops 1 s later.
/// The screwdriver sets the screw flags and starts the screw routines here.
template <int N>
class screwPlate : public engine::Behaviour {
public:
    std::array<bool, N> skruv{};             ///< the screw is out
    std::array<engine::ObjectRef, N> Screw;  ///< the screws, removed 0.8 s after they are turned out
    bool skruvBorta = false;                 ///< the plate has been let go

    void describe(engine::Fields& f) override;
    void update() override;

private:
    engine::Routine screwOut(int i);
    engine::Routine release();
};

/// The vent's plate in the tunnel room, two screws.
class skruvplatta : public screwPlate<2> {
public:
    const char* typeName() const override { return "skruvplatta"; }
};

/// The plate on the garage's outside wall, four screws.
class skruvplattaOutside : public screwPlate<4> {
public:
    const char* typeName() const override { return "skruvplattaOutside"; }
};
