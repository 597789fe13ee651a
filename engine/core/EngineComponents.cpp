/*
 * Fills a component registry with the engine's built-in types, after which each can be created by
 * its type name.
 */
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/input/TouchKit.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

// add() default-constructs a T just to read its typeName(), so each type here must be
// constructible while it has no object or world. Factories are keyed by that name: if two types
// returned the same one, the later line would win. Otherwise the order of the lines does not
// matter.
void registerEngineComponents(ComponentRegistry& r) {
    r.add<AudioSource>();
    r.add<Animation>();
    r.add<Camera>();
    r.add<NavMeshAgent>();
    r.add<NavMeshObstacle>();
    r.add<BoxCollider>();
    r.add<CapsuleCollider>();
    r.add<CharacterController>();
    r.add<HingeJoint>();
    r.add<MeshCollider>();
    r.add<Renderer>();
    r.add<Rigidbody>();
    r.add<ScreenPicture>();
    r.add<SphereCollider>();
    r.add<UiImage>();
    r.add<TouchPad>();
    r.add<Joystick>();
    r.add<LookPad>();
    r.add<Light>();
    r.add<ParticleEmitter>();
    r.add<Text>();
    r.add<FillBar>();
    r.add<DropDown>();
}

}  // namespace engine
