#pragma once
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

    /// Once, the first time the component is both active and enabled.
    virtual void created() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    /// After the routines, before audio and rendering: where clips apply.
    virtual void lateUpdate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    /// Contacts of trigger volumes, on components of both objects involved.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}  ///< once per physics step per pair
    virtual void onTriggerExit(Collider& /*other*/) {}
    /// While a character controller on this object moves into something.
    virtual void onControllerColliderHit(const ControllerHit& /*hit*/) {}
    /// Once per frame after lateUpdate, where immediate-mode controls are
    /// called and drawn (Gui::horizontalSlider).
    virtual void onGui(Gui& /*gui*/) {}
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

private:
    friend class Object;
    friend class World;
    friend class SceneLoader;
    Object* m_object = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_live = false;  // last reported active-and-enabled state
};

}  // namespace engine
