#pragma once
#include "engine/core/Behaviour.h"

/// Opens its panel over a darkened background and closes it with its
/// "Close" clip, then removes both. Opening again while open keeps the one
/// background, so no dark layer is ever left behind.
class Popup : public engine::Behaviour {
public:
    engine::Color backgroundColor{10.0f / 255, 10.0f / 255, 10.0f / 255, 0.6f};
    engine::ObjectRef m_background;  ///< the background it made
    engine::ObjectRef bgcanvas;      ///< whose size the background takes

    const char* typeName() const override { return "Popup"; }
    void describe(engine::Fields& f) override;
    void Open();
    void Close();

private:
    engine::Routine closing();
    engine::Routine fadeBackground(float to, float seconds);
    bool m_closing = false;
};
