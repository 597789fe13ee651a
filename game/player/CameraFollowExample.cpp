/*
 * Turns look input into rotation each frame: the sensitivity is read afresh, yaw goes straight
 * onto the body, and pitch is accumulated in rotationx and then written to the head. With a
 * sensitivity of 10, a full axis and a 0.02 s frame, the body yaws 0.24 degrees and the head
 * pitches 0.12.
 */
#include "game/player/CameraFollowExample.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/frame/saveSensitivityData.h"

void CameraFollowExample::describe(engine::Fields& f) {
    f("PitchSpeed", PitchSpeed);
    f("YawSpeed", YawSpeed);
    f("player", player);
    f("playerHead", playerHead);
    f("rotationx", rotationx);
    f("playerActive", playerActive);
}

void CameraFollowExample::update() {
    const engine::Input& input = world().input();
    float dt = world().time().deltaTime;
    YawSpeed = saveSensitivityData::get(world().settings());
    // Zero stops rotationx from changing, but the head is still set to the stored pitch.
    PitchSpeed = playerActive && playerActive->active() ? YawSpeed * 0.5f : 0;

    if (auto* body = player.get())
        body->setRotation(engine::Quat::angleAxis(input.axis("Mouse X") * YawSpeed * 1.2f * dt, {0, 1, 0}) *
                          body->rotation());
    rotationx = std::clamp(rotationx + input.axis("Mouse Y") * PitchSpeed * 1.2f * dt, -80.0f, 80.0f);
    if (auto* head = playerHead.get()) {
        float r = head->localEulerAngles().y;
        head->setLocalEulerAngles({-rotationx, 0, r});
    }
}
