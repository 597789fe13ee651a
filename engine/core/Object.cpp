/*
 * Keeps the tree of scene objects and their poses. Only local values are stored; world position
 * and rotation are worked out on each call by walking up the parents. Each local setter marks the
 * object as moved for the world, and changes of parent or active state end in the world's
 * refreshLive().
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace engine {

Object::Object(World& world, std::string n)
    : name(std::move(n)), m_world(world), m_slot(std::make_shared<ObjectSlot>(ObjectSlot{this})) {}

Object::~Object() {
    // References share this slot and may outlive the object, so clearing it is what makes them
    // read as missing.
    m_slot->object = nullptr;
    if (m_movedAt != kNotMoved) m_world.forgetMoved(m_movedAt);
}

// A set m_movedAt means the object is already listed, so repeated changes add one entry.
void Object::markMoved() {
    if (m_movedAt == kNotMoved && m_inWorld) m_movedAt = m_world.noteMoved(*this);
}

void Object::setLocalPosition(Vec3 local) {
    m_localPosition = local;
    markMoved();
}

void Object::setLocalRotation(Quat local) {
    m_localRotation = local;
    markMoved();
}

void Object::setLocalScale(Vec3 local) {
    m_localScale = local;
    markMoved();
}

void Object::detachFromParent() {
    if (!m_parent) return;
    std::erase(m_parent->m_children, this);
    m_parent = nullptr;
}

void Object::setParent(Object* parent, bool keepWorldPose) {
    // Both are taken while the old parent still applies; after the switch they would already
    // depend on the new one.
    Vec3 pos = position();
    Quat rot = rotation();
    detachFromParent();
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    markMoved();
    if (keepWorldPose) {
        setPosition(pos);
        setRotation(rot);
    }
    m_world.refreshLive(*this);
}

std::string Object::path() const {
    return m_parent ? m_parent->path() + "/" + name : name;
}

Object* Object::findChild(const std::string& childName) const {
    for (Object* c : m_children)
        if (c->name == childName) return c;
    return nullptr;
}

void Object::setActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    m_world.refreshLive(*this);
}

void Object::refreshActive(bool parentActive) {
    m_activeInHierarchy = parentActive && m_activeSelf;
    for (Object* c : m_children) c->refreshActive(m_activeInHierarchy);
}

Vec3 Object::position() const {
    return m_parent ? m_parent->transformPoint(m_localPosition) : m_localPosition;
}

Vec3 Object::transformPoint(Vec3 p) const {
    Vec3 scaled{p.x * m_localScale.x, p.y * m_localScale.y, p.z * m_localScale.z};
    return position() + rotation().rotate(scaled);
}

void Object::setPosition(Vec3 world) {
    if (!m_parent) {
        setLocalPosition(world);
        return;
    }
    // Undoes transformPoint() in reverse order. With an unrotated parent at x = 10 and scale 2,
    // world x = 12 gives 2, then local 1. An axis scaled to 0 gives 0 instead of dividing by zero.
    Vec3 rel = m_parent->rotation().inverse().rotate(world - m_parent->position());
    Vec3 s = m_parent->m_localScale;
    auto div = [](float a, float b) { return b == 0 ? 0 : a / b; };
    setLocalPosition({div(rel.x, s.x), div(rel.y, s.y), div(rel.z, s.z)});
}

Quat Object::rotation() const {
    return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
}

void Object::setRotation(Quat world) {
    setLocalRotation(m_parent ? (m_parent->rotation().inverse() * world).normalized() : world.normalized());
}

Behaviour* Object::addComponent(std::unique_ptr<Behaviour> component) {
    Behaviour* c = component.get();
    // Must be set before registration, because object() dereferences it.
    c->m_object = this;
    m_components.push_back(std::move(component));
    m_world.registerComponent(*c);
    return c;
}

// Compares names, where the template overload casts and so also finds derived types.
Behaviour* Object::getComponent(const std::string& typeName) const {
    for (auto& c : m_components)
        if (typeName == c->typeName()) return c.get();
    return nullptr;
}

}  // namespace engine
