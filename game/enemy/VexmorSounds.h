#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

/// Her voice: a line drawn from Vlaugh on her own source, or the laugh left
/// behind where she stood.
class VexmorSounds : public engine::Behaviour {
public:
    std::vector<std::string> Vlaugh;
    std::string skratt;

    const char* typeName() const override { return "VexmorSounds"; }
    void describe(engine::Fields& f) override;

    void startVexmorSound();
    void vexmorSkrattar();
};
