#pragma once
#include <array>
#include <cstddef>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

/// Switches one of N alternative places of an item on when the house opens,
/// drawn uniformly from 1 to N; the others stay as the scene has them.
template <std::size_t N>
class RandomPlace : public engine::Behaviour {
public:
    std::array<engine::ObjectRef, N> places;
    int number = 0;  ///< the place drawn, 1..N

    void created() override {
        number = world().random().range(1, static_cast<int>(N) + 1);
        if (engine::Object* place = places[static_cast<std::size_t>(number - 1)].get()) place->setActive(true);
    }

protected:
    void describePlaces(engine::Fields& f, const std::array<const char*, N>& names) {
        for (std::size_t i = 0; i < N; ++i) f(names[i], places[i]);
        f("number", number);
    }
};

/// A key.
class RandomKeyPlace : public RandomPlace<3> {
public:
    const char* typeName() const override { return "RandomKeyPlace"; }
    void describe(engine::Fields& f) override { describePlaces(f, {"keyPlace1", "keyPlace2", "keyPlace3"}); }
};

/// A can.
class RandomDunkPlace : public RandomPlace<4> {
public:
    const char* typeName() const override { return "RandomDunkPlace"; }
    void describe(engine::Fields& f) override {
        describePlaces(f, {"dunkPlace1", "dunkPlace2", "dunkPlace3", "dunkPlace4"});
    }
};

/// A crowbar.
class RandomKofotPlace : public RandomPlace<3> {
public:
    const char* typeName() const override { return "RandomKofotPlace"; }
    void describe(engine::Fields& f) override { describePlaces(f, {"kofotPlace1", "kofotPlace2", "kofotPlace3"}); }
};
