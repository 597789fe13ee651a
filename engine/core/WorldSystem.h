#pragma once

namespace engine {

class World;

/// An engine service that runs inside the frame loop (physics, navigation).
/// The world calls these at fixed points of every frame.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// After the per-step updates of every fixed step: simulate, report contacts.
    virtual void fixedStep(World&, float /*step*/) {}
    /// After the frame's routines, before clips, audio and rendering.
    virtual void frameEnd(World&) {}
    /// A new scene has been loaded (its objects are awake).
    virtual void sceneLoaded(World&) {}
};

}  // namespace engine
