#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// The well's winch. With its handle fitted, looking at the crank shows the
/// winch button; holding it turns the crank and drum and draws the rope up,
/// until the rope's end reaches the top.
class playerVevar : public engine::Behaviour {
public:
    int layerMask = 256;            ///< turned into "every layer but 8" at start
    bool playerHoldButton = false;  ///< the winch button is held
    engine::ObjectRef brunnsVevButton;
    engine::ObjectRef doorRay;  ///< origin and direction of the winch ray (the view)
    engine::ObjectRef rope, winch;
    bool noMoreVev = false;        ///< the rope is fully wound, for good
    bool vevInPlace = false;       ///< the handle is fitted
    engine::ObjectRef brunnsLjud;  ///< carries vevarBrunnLjud

    const char* typeName() const override { return "playerVevar"; }
    void describe(engine::Fields& f) override;
    void created() override { layerMask = ~layerMask; }
    void update() override;

    /// The winding stops: the button is let go and the sound ends.
    void letGo();
};

/// The winding sound: it plays from the start each time winding begins and
/// stops in the first frame without it.
class vevarBrunnLjud : public engine::Behaviour {
public:
    std::string vevLjud;
    bool PlayerVevar = false;  ///< the player is winding
    bool soundPlaying = false;

    const char* typeName() const override { return "vevarBrunnLjud"; }
    void describe(engine::Fields& f) override;
    void update() override;
    void vevar();
    void vevarInte();
};

/// The winch button, held with a finger. It holds while a finger rests or
/// moves on it and lets go as soon as no finger is on it, however the finger left.
class vevaBrunnsVev : public engine::Behaviour {
public:
    engine::ObjectRef brunnsVevScriptHolder;  ///< carries playerVevar
    engine::ObjectRef brunnsLjud;             ///< carries vevarBrunnLjud

    const char* typeName() const override { return "vevaBrunnsVev"; }
    void describe(engine::Fields& f) override {
        f("brunnsVevScriptHolder", brunnsVevScriptHolder);
        f("brunnsLjud", brunnsLjud);
    }
    void update() override;
};

/// The volume at the top of the well: the rope's end reaching it ends the winding for good.
class stopRopeTrigger : public engine::Behaviour {
public:
    engine::ObjectRef vevaHolder;  ///< carries playerVevar
    engine::ObjectRef vev;         ///< the crank
    engine::ObjectRef vevButton;
    engine::ObjectRef brunnsLjud;  ///< carries vevarBrunnLjud

    const char* typeName() const override { return "stopRopeTrigger"; }
    void describe(engine::Fields& f) override {
        f("vevaHolder", vevaHolder);
        f("vev", vev);
        f("vevButton", vevButton);
        f("brunnsLjud", brunnsLjud);
    }
    void onTriggerEnter(engine::Collider& other) override;
};
