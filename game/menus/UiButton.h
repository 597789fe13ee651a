#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// A button of the canvas menus whose action is wired in the scene: an
/// ended touch on its picture calls `method` of the `component` on `target`.
class UiButton : public engine::Behaviour {
public:
    engine::ObjectRef target;
    std::string component, method;
    const char* typeName() const override { return "UiButton"; }
    void describe(engine::Fields& f) override {
        f("target", target);
        f("component", component);
        f("method", method);
    }
    void update() override;
};
