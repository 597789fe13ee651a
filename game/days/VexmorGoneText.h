#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"

/// Shows a message picture for five seconds after textOnOff is raised.
class VexmorGoneText : public engine::Behaviour {
public:
    bool textOnOff = false;
    float timer = 0;  ///< seconds the message has shown
    engine::Ref<engine::ScreenPicture> text;

    const char* typeName() const override { return "VexmorGoneText"; }
    void describe(engine::Fields& f) override {
        f("textOnOff", textOnOff);
        f("timer", timer);
        f("text", text);
    }
    void update() override;
};
