/*
 * Links the collider, body and joint components to the physics world. Enabling a component
 * registers it with the world, which keeps an entry for it; disabling or destroying it takes that
 * entry out. Collider setters store the value first and then mark the entry through
 * shapeChanged(), so the world reads the new shape later. Rigidbody getters prefer the state of
 * the built Bullet body and fall back on stored fields, while the force calls only add to sums
 * held in the component.
 */
#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

// Collider ----------------------------------------------------------------------

void Collider::describe(Fields& f) {
    f("isTrigger", m_isTrigger);
    f("center", m_center);
}

void Collider::shapeChanged() {
    if (m_physics && m_entry) PhysicsAccess::impl(*m_physics).colliderChanged(*m_entry);
}

void Collider::setTrigger(bool trigger) {
    m_isTrigger = trigger;
    shapeChanged();
}

void Collider::setCenter(Vec3 center) {
    m_center = center;
    shapeChanged();
}

void Collider::onEnable() {
    // The world may still be set from an earlier enable, since onDisable() keeps it while an
    // ignored pair names this collider. The entry, not the world pointer, therefore tells whether
    // it is registered.
    if (!m_physics) m_physics = PhysicsWorld::of(world());
    if (m_physics && !m_entry) PhysicsAccess::impl(*m_physics).addCollider(*this);
}

void Collider::onDisable() {
    if (!m_physics) return;
    auto& impl = PhysicsAccess::impl(*m_physics);
    impl.removeCollider(*this);
    // Kept only while an ignored pair names it, so the world can clear it.
    if (!impl.inIgnoreList(*this)) m_physics = nullptr;
}

Collider::~Collider() {
    if (!m_physics) return;
    auto& impl = PhysicsAccess::impl(*m_physics);
    impl.removeCollider(*this);
    // Ignored pairs hold the collider's address and can outlast its entry; left behind, they would
    // point at freed memory.
    impl.forget(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Once the structure is resolved the entry's answer stands, even when it is no body. Before
    // that the search climbs from this object, passing over a disabled or inactive body in favour
    // of one higher up.
    if (m_entry && m_entry->resolved) return m_entry->owner ? m_entry->owner->rigidbody : nullptr;
    for (const Object* o = &object(); o; o = o->parent())
        for (auto& c : o->components())
            if (auto* r = dynamic_cast<Rigidbody*>(c.get()); r && r->activeAndEnabled()) return r;
    return nullptr;
}

void BoxCollider::describe(Fields& f) {
    Collider::describe(f);
    f("size", m_size);
}

void BoxCollider::setSize(Vec3 metres) {
    m_size = metres;
    shapeChanged();
}

ColliderShape BoxCollider::shape() const { return ColliderShape::box(m_size); }

bool BoxCollider::hasShape(const ColliderShape& s) const {
    // Only the kind, radius and height of this box are compared; its size is a filler, as the real
    // one is m_size. Radius and height must match the constants box() fills in, or the result
    // would differ from shape() == s.
    const ColliderShape box = ColliderShape::box({});
    return s.kind == box.kind && s.size == m_size && s.radius == box.radius && s.height == box.height && s.mesh.empty();
}

void SphereCollider::describe(Fields& f) {
    Collider::describe(f);
    f("radius", m_radius);
}

void SphereCollider::setRadius(float metres) {
    m_radius = metres;
    shapeChanged();
}

ColliderShape SphereCollider::shape() const { return ColliderShape::sphere(m_radius); }

bool SphereCollider::hasShape(const ColliderShape& s) const {
    const ColliderShape sphere = ColliderShape::sphere(m_radius);
    return s.kind == sphere.kind && s.size == sphere.size && s.radius == m_radius && s.height == sphere.height &&
           s.mesh.empty();
}

void CapsuleCollider::describe(Fields& f) {
    Collider::describe(f);
    f("radius", m_radius);
    f("height", m_height);
}

void CapsuleCollider::setRadius(float metres) {
    m_radius = metres;
    shapeChanged();
}

void CapsuleCollider::setHeight(float metres) {
    m_height = metres;
    shapeChanged();
}

ColliderShape CapsuleCollider::shape() const { return ColliderShape::capsule(m_radius, m_height); }

void MeshCollider::describe(Fields& f) {
    Collider::describe(f);
    f("mesh", m_mesh);
}

void MeshCollider::setMesh(std::string name) {
    m_mesh = std::move(name);
    shapeChanged();
}

ColliderShape MeshCollider::shape() const { return ColliderShape::meshNamed(m_mesh); }

// Rigidbody ---------------------------------------------------------------------

void Rigidbody::describe(Fields& f) {
    f("mass", mass);
    f("drag", drag);
    f("angularDrag", angularDrag);
    f("useGravity", useGravity);
    f("isKinematic", isKinematic);
    f("freezeRotation", freezeRotation);
    f.method("wakeUp", [this] { wakeUp(); });
}

void Rigidbody::onEnable() {
    if (!m_physics) m_physics = PhysicsWorld::of(world());
    if (m_physics && !m_entry) PhysicsAccess::impl(*m_physics).addBody(*this);
}

void Rigidbody::onDisable() {
    if (m_physics) PhysicsAccess::impl(*m_physics).removeBody(*this);
    // Cleared so that the destructor does not remove the body a second time and the next enable
    // looks the world up afresh.
    m_physics = nullptr;
}

Rigidbody::~Rigidbody() {
    if (m_physics) PhysicsAccess::impl(*m_physics).removeBody(*this);
}

namespace {
// Goes by how the body was built, not by isKinematic, which may have changed since. Null for a
// body not built yet or a kinematic one, and callers then leave Bullet alone.
btRigidBody* simulated(BodyEntry* e) { return e && e->body && !e->builtKinematic ? e->body.get() : nullptr; }
}  // namespace

Vec3 Rigidbody::velocity() const {
    if (m_entry && m_entry->body) return fromBt(m_entry->body->getLinearVelocity());
    return m_velocity;
}

void Rigidbody::setVelocity(Vec3 v) {
    // Stored even with no simulated body, so velocity() can return it until a body is built.
    m_velocity = v;
    if (btRigidBody* b = simulated(m_entry)) {
        b->setLinearVelocity(toBt(v));
        // A sleeping body would not act on its new velocity until something else woke it.
        b->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (m_entry && m_entry->body) return fromBt(m_entry->body->getAngularVelocity());
    return m_angularVelocity;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    m_angularVelocity = w;
    if (btRigidBody* b = simulated(m_entry)) {
        b->setAngularVelocity(toBt(w));
        b->activate(true);
    }
}

void Rigidbody::addForce(Vec3 force) { m_force = m_force + force; }

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 point) {
    m_force = m_force + force;
    m_moment = m_moment + cross(point, force);
}

void Rigidbody::addTorque(Vec3 torque) { m_torque = m_torque + torque; }

Vec3 Rigidbody::worldCenterOfMass() const {
    if (m_entry && m_entry->body) return fromBt(m_entry->body->getCenterOfMassPosition());
    return object().position();
}

bool Rigidbody::isSleeping() const {
    // A kinematic or unbuilt body counts as awake here.
    btRigidBody* b = simulated(m_entry);
    return b && !b->isActive();
}

void Rigidbody::wakeUp() {
    if (btRigidBody* b = simulated(m_entry)) b->activate(true);
}

// HingeJoint --------------------------------------------------------------------

void HingeJoint::describe(Fields& f) {
    f("connectedBody", connectedBody);
    f("anchor", anchor);
    f("axis", axis);
    f("useLimits", useLimits);
    f("minAngle", minAngle);
    f("maxAngle", maxAngle);
}

void HingeJoint::onEnable() {
    if (!m_physics) m_physics = PhysicsWorld::of(world());
    if (m_physics && !m_entry) PhysicsAccess::impl(*m_physics).addJoint(*this);
}

void HingeJoint::onDisable() {
    if (m_physics) PhysicsAccess::impl(*m_physics).removeJoint(*this);
    m_physics = nullptr;
}

HingeJoint::~HingeJoint() {
    if (m_physics) PhysicsAccess::impl(*m_physics).removeJoint(*this);
}

Rigidbody* HingeJoint::body() const { return m_entry && m_entry->bodyA ? m_entry->bodyA->rigidbody : nullptr; }

float HingeJoint::angle() const {
    if (!m_entry || !m_entry->constraint) return 0;
    // Bullet gives radians: 1.5708 comes out as 90.
    return m_entry->constraint->getHingeAngle() * 180.0f / 3.14159265358979f;
}

}  // namespace engine
