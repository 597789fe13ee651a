#pragma once
#include "engine/core/Behaviour.h"

/// A noise marker removes itself 5 s after it was placed, even if nothing tidies it.
class destroyTempNav : public engine::Behaviour {
public:
    const char* typeName() const override { return "destroyTempNav"; }
    void created() override;
};

/// Removes another object `timer` seconds after this one is created.
class destroyObjects : public engine::Behaviour {
public:
    engine::ObjectRef object;
    float timer = 0;  ///< seconds

    const char* typeName() const override { return "destroyObjects"; }
    void describe(engine::Fields& f) override {
        f("object", object);
        f("timer", timer);
    }
    void created() override;
};

/// Removes its own object 1.3 s after it is created.
class destroyInSeconds : public engine::Behaviour {
public:
    const char* typeName() const override { return "destroyInSeconds"; }
    void created() override;
};
