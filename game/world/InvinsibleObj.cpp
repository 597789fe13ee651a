/*
 * Gives every renderer on an object and its descendants the same render queue, once at creation,
 * by recursing through the children.
 */
#include "game/world/InvinsibleObj.h"

#include "engine/render/Renderer.h"

namespace {
void setQueue(engine::Object& o, int queue) {
    for (auto& c : o.components())
        if (auto* r = dynamic_cast<engine::Renderer*>(c.get())) r->material.renderQueue = queue;
    for (engine::Object* child : o.children()) setQueue(*child, queue);
}
}  // namespace

void InvinsibleObj::created() {
    setQueue(object(), kQueue);
}
