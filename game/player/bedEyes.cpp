/*
 * Sets the bed camera's starting yaw and finds its look control by name once, at creation. From
 * then on update() idles until lookAtVexmor is set, then turns the view toward the enemy and keeps
 * the player's own look control off.
 */
#include "game/player/bedEyes.h"

#include "engine/core/World.h"
#include "game/player/CameraFollowExample.h"

void BedView::describe(engine::Fields& f) {
    f("lookAtVexmor", lookAtVexmor);
    f("vexmor", vexmor);
    f("speed", speed);
    f("playerStop", playerStop);
    f("playerStopscript", playerStopscript);
}

void BedView::created() {
    object().setLocalEulerAngles({0, m_yaw, 0});
    // The view is only switched on while he hides, so look for it among the inactive too.
    engine::Object* cam = world().findAny(m_cameraName);
    playerStop = cam ? cam->ref() : engine::ObjectRef();
    auto* look = cam ? cam->getComponent<CameraFollowExample>() : nullptr;
    playerStopscript = look ? engine::Ref<CameraFollowExample>(cam->slot(), look) : engine::Ref<CameraFollowExample>();
}

void BedView::update() {
    if (!lookAtVexmor) return;
    faceVexmorBed();
    if (auto* look = playerStopscript.get()) look->setEnabled(false);
}

void BedView::faceVexmorBed() {
    engine::Object* her = vexmor.get();
    if (!her) return;
    engine::Vec3 toHer = her->position() - object().position();
    // The step is capped by speed times frame time: at speed 1 and 60 frames per second, about
    // 0.017 radians or one degree.
    engine::Vec3 look = engine::rotateTowards(object().forward(), toHer, speed * world().time().deltaTime);
    object().setRotation(engine::Quat::lookRotation(look));
}
