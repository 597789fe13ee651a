#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class World;
class Collider;
class Gui;
struct ControllerHit;

/// A component: one behaviour on one object. The world calls its hooks while
/// the object is active and the component enabled.
class Behaviour {
public:
    virtual ~Behaviour() = default;

    /// The registered type name, as scene files and scripts spell it.
    virtual const char* typeName() const = 0;
    /// Lists the fields and operations, once, for every tool that needs them.
    virtual void describe(Fields&) {}
    /// After a scene file, script or tool wrote fields through describe().
    virtual void fieldsWritten() {}

    // The frame and trigger hooks' empty defaults mark themselves unused on
    // their first call, so the world stops calling them: most components
    // override one hook or none. An override must not call these defaults.

    /// Once, the first time the component is both active and enabled.
    virtual void created() {}
    virtual void update() { m_unused |= kUpdate; }
    virtual void fixedUpdate() { m_unused |= kFixedUpdate; }
    /// After the routines, before audio and rendering: where clips apply.
    virtual void lateUpdate() { m_unused |= kLateUpdate; }
    virtual void onEnable() {}
    virtual void onDisable() {}
    /// Contacts of trigger volumes, on components of both objects involved.
    virtual void onTriggerEnter(Collider& /*other*/) { m_unused |= kTriggerEnter; }
    virtual void onTriggerStay(Collider& /*other*/) { m_unused |= kTriggerStay; }  ///< once per physics step per pair
    virtual void onTriggerExit(Collider& /*other*/) { m_unused |= kTriggerExit; }
    /// While a character controller on this object moves into something.
    virtual void onControllerColliderHit(const ControllerHit& /*hit*/) {}
    /// Once per frame after lateUpdate, where immediate-mode controls are
    /// called and drawn (Gui::horizontalSlider).
    virtual void onGui(Gui& /*gui*/) { m_unused |= kOnGui; }
    /// After a scene load, on every component of the world.
    virtual void sceneLoaded(const std::string& /*scene*/) {}

    Object& object() const { return *m_object; }
    bool hasObject() const { return m_object != nullptr; }
    World& world() const;
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    /// Enabled and on an active object.
    bool activeAndEnabled() const { return m_enabled && m_object->active(); }
    bool hasBeenCreated() const { return m_created; }

    /// Starts a routine owned by this component. It stops at its next wait
    /// once this object is deactivated or destroyed (not when disabled).
    RoutineHandle startRoutine(Routine routine);
    void stopAllRoutines();

    enum Hook : std::uint8_t {
        kUpdate = 1,
        kFixedUpdate = 2,
        kLateUpdate = 4,
        kOnGui = 8,
        kTriggerEnter = 16,
        kTriggerStay = 32,
        kTriggerExit = 64,
    };
    /// Whether the hook may do something: false once its default has run.
    bool usesHook(Hook hook) const { return !(m_unused & hook); }
    /// Created, enabled, on an active object, and the hook not known to be empty.
    bool runsHook(Hook hook) const { return !(m_unused & hook) && m_created && activeAndEnabled(); }

private:
    friend class Object;
    friend class World;
    friend class SceneLoader;
    Object* m_object = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_live = false;  // last reported active-and-enabled state
    std::uint8_t m_unused = 0;  // Hook bits of defaults that have run
    std::size_t m_index = ~std::size_t(0);  // place in the world's list
};

}  // namespace engine
