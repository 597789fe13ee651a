/*
 * Shows a popup with a dark layer behind it and later takes both away. Open builds the layer once
 * and starts a fade-in; Close starts a routine that fades it out, waits, and destroys both
 * objects.
 */
#include "game/menus/Popup.h"

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

void Popup::describe(engine::Fields& f) {
    f("backgroundColor", backgroundColor);
    f("m_background", m_background);
    f("bgcanvas", bgcanvas);
    f.method("Open", [this] { Open(); });
    f.method("Close", [this] { Close(); });
}

void Popup::Open() {
    if (!m_background) {
        engine::Object* bg = world().createObject("PopupBackground");
        auto* image = bg->addComponent<engine::UiImage>();
        image->texture = "white";
        image->color = backgroundColor;
        image->insetX = 0;
        image->insetY = 0;
        image->width = 1280;
        image->height = engine::Graphic::kReferenceHeight;
        // The 1280-wide default size remains unless the canvas has a Graphic to copy from.
        if (engine::Object* canvas = bgcanvas.get()) {
            if (auto* area = canvas->getComponent<engine::Graphic>()) {
                image->insetX = area->insetX;
                image->insetY = area->insetY;
                image->width = area->width;
                image->height = area->height;
            }
            bg->setParent(canvas, false);
        }
        // Directly behind the popup.
        if (auto* own = object().getComponent<engine::Graphic>()) image->order = own->order - 1;
        m_background = bg->ref();
    }
    startRoutine(fadeBackground(1, 0.4f));
}

engine::Routine Popup::fadeBackground(float to, float seconds) {
    engine::ObjectRef bg = m_background;
    auto* image = engine::componentOn<engine::UiImage>(bg);
    if (!image) co_return;
    // to and from are shares of the full alpha. Opening with alpha 0.6 gives 0.3 after 0.2 of 0.4
    // seconds; closing at that point starts from 0.5 instead of jumping to full.
    const float full = backgroundColor.a, from = to > 0 ? 0 : image->color.a / full;
    for (float t = 0; t < seconds; t += world().time().deltaTime) {
        // Looked up again on each pass, as the layer may be destroyed while the routine waits.
        if (auto* i = engine::componentOn<engine::UiImage>(bg)) i->color.a = full * (from + (to - from) * t / seconds);
        co_await engine::nextFrame();
    }
    // The loop stops short of the end value, so it is set exactly here.
    if (auto* i = engine::componentOn<engine::UiImage>(bg)) i->color.a = full * to;
}

void Popup::Close() {
    if (m_closing) return;
    // Not reset anywhere, since the popup is destroyed at the end of closing.
    m_closing = true;
    startRoutine(closing());
}

engine::Routine Popup::closing() {
    if (auto* anim = object().getComponent<engine::Animation>(); anim && anim->isPlaying("Open")) anim->play("Close");
    startRoutine(fadeBackground(0, 0.2f));
    co_await engine::seconds(0.5);
    // The layer is an object of its own, so destroying the popup would not remove it.
    if (engine::Object* bg = m_background.get()) world().destroy(bg);
    world().destroy(&object());
}
