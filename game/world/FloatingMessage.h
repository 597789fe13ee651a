#pragma once
#include "engine/core/Behaviour.h"

/// A message in the yard that shows for 3 s, sinking slowly, then goes.
class TextInactivate : public engine::Behaviour {
public:
    static constexpr float kStartY = 14.15f;  ///< local height it starts from
    bool travelDown = false;
    float timer = 3;  ///< seconds left

    const char* typeName() const override { return "TextInactivate"; }
    void describe(engine::Fields& f) override {
        f("travelDown", travelDown);
        f("timer", timer);
    }
    void created() override;
    void update() override;
};

/// The volume at the front gate that shows the message once.
class NeedToGetOuttrigger : public engine::Behaviour {
public:
    engine::ObjectRef needToGetOutText;  ///< carries TextInactivate

    const char* typeName() const override { return "NeedToGetOuttrigger"; }
    void describe(engine::Fields& f) override { f("needToGetOutText", needToGetOutText); }
    void onTriggerEnter(engine::Collider& other) override;
};
