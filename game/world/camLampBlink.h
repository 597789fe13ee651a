#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// The security camera's lamp: once started it blinks red with a beep every
/// second until told to stop, then stays grey.
class camLampBlink : public engine::Behaviour {
public:
    bool startBlink = false;  ///< run one blink cycle
    bool soundOff = false;    ///< stop blinking for good
    std::string red, grey;    ///< textures: lamp on, lamp off
    std::string pipljud;      ///< the beep

    const char* typeName() const override { return "camLampBlink"; }
    void describe(engine::Fields& f) override;
    void update() override;

private:
    engine::Routine blink();
    void show(const std::string& texture);
};
