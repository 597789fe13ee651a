#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// A tile of the sliding board. It slides half a unit of its board into the
/// first free neighbouring cell, trying up, left, down and right in turn.
/// The slide takes a few frames, so that the side volumes see it leave
/// (a jump of a whole cell would count as a teleport and report no exit).
class plattaflyttas : public engine::Behaviour {
public:
    bool Upp = false, H = false, Ner = false, V = false;  ///< that side is free; the scene gives the start
    std::string flyttaPlatta;                             ///< the sliding sound

    const char* typeName() const override { return "plattaflyttas"; }
    void describe(engine::Fields& f) override;
    void fixedUpdate() override {
        if (!m_gliding) m_settling = false;
    }

    void MovePlatta();
    /// The cell it stands in, or slides to.
    engine::Vec3 cell() const { return m_gliding ? m_target : object().localPosition(); }

private:
    bool cellTaken(engine::Vec3 localTarget) const;
    engine::Routine glide(engine::Vec3 from);
    // Moving, or moved since the last physics step: its side volumes have not
    // yet told it what is free around its new cell.
    bool m_settling = false;
    bool m_gliding = false;
    engine::Vec3 m_target;
};

/// A volume on one side of a tile: another tile in it blocks that side.
class tileSide : public engine::Behaviour {
public:
    void onTriggerEnter(engine::Collider& other) override { report(other, false); }
    void onTriggerExit(engine::Collider& other) override { report(other, true); }

protected:
    engine::Ref<plattaflyttas> tile;
    virtual bool plattaflyttas::*side() const = 0;

private:
    void report(const engine::Collider& other, bool free);
};

class TriggerU : public tileSide {
public:
    const char* typeName() const override { return "TriggerU"; }
    void describe(engine::Fields& f) override { f("plattaU", tile); }

protected:
    bool plattaflyttas::*side() const override { return &plattaflyttas::Upp; }
};

class TriggerH : public tileSide {
public:
    const char* typeName() const override { return "TriggerH"; }
    void describe(engine::Fields& f) override { f("plattaH", tile); }

protected:
    bool plattaflyttas::*side() const override { return &plattaflyttas::H; }
};

class TriggerN : public tileSide {
public:
    const char* typeName() const override { return "TriggerN"; }
    void describe(engine::Fields& f) override { f("plattaN", tile); }

protected:
    bool plattaflyttas::*side() const override { return &plattaflyttas::Ner; }
};

class TriggerV : public tileSide {
public:
    const char* typeName() const override { return "TriggerV"; }
    void describe(engine::Fields& f) override { f("plattaV", tile); }

protected:
    bool plattaflyttas::*side() const override { return &plattaflyttas::V; }
};

/// Taps on the sliding board: a touch that begins on a tile, within 8 units
/// of the camera, slides that tile.
class movePlatta : public engine::Behaviour {
public:
    const char* typeName() const override { return "movePlatta"; }
    void update() override;
};
