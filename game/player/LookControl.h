#pragma once
#include "engine/core/Object.h"

class CameraFollowExample;

/// The look control that turns a camera: on the camera's object or on the
/// rig above it (the player's sits on the body, which yaws, not on the head).
engine::Ref<CameraFollowExample> lookControlOf(engine::Object* camera);
