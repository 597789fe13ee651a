#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"

/// An on/off option: a began touch on its own picture flips it, stores it
/// and shows its state on OnOffButton. Fog and two-locks differ only in the key.
class OptionToggle : public engine::Behaviour {
public:
    engine::Ref<engine::Graphic> OnOffButton;
    std::string OnTexture, OffTexture;

    void describe(engine::Fields& f) override;
    void created() override;
    void update() override;

protected:
    virtual const char* key() const = 0;
    virtual bool& flag() = 0;
    void show(bool on);
};

class FogOnOff : public OptionToggle {
public:
    bool fogOnOff = false;
    const char* typeName() const override { return "FogOnOff"; }
    void describe(engine::Fields& f) override {
        OptionToggle::describe(f);
        f("fogOnOff", fogOnOff);
    }

protected:
    const char* key() const override { return "fogOnOff"; }
    bool& flag() override { return fogOnOff; }
};

class LocksOnOff : public OptionToggle {
public:
    bool twoLocksOnOff = false;
    const char* typeName() const override { return "LocksOnOff"; }
    void describe(engine::Fields& f) override {
        OptionToggle::describe(f);
        f("twoLocksOnOff", twoLocksOnOff);
    }

protected:
    const char* key() const override { return "twoLocksOnOff"; }
    bool& flag() override { return twoLocksOnOff; }
};

/// The music switch: acts at once through the music's stopMusik, which stores it.
class ClickOnOffMusic : public engine::Behaviour {
public:
    bool musicOnOff = true;
    engine::Ref<engine::Graphic> OnOffButton;
    std::string OnTexture, OffTexture;
    engine::ObjectRef musicOnOffHolder;

    const char* typeName() const override { return "ClickOnOffMusic"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void update() override;
};
