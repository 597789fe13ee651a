#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"

union SDL_Event;

namespace engine {

class GlRender;
class Object;
class World;

/// The developer overlay of the window build (Dear ImGui): the objects as a
/// tree with their active flags, and the chosen object's transform and
/// component fields, read and written through each component's describe().
/// Hidden until F1; the game's own screens never use it.
class DevOverlay {
public:
    /// Starts ImGui on the renderer's window and context; nullptr with a reason when it cannot.
    static std::unique_ptr<DevOverlay> create(GlRender& gl, std::string& error);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    /// Takes an SDL event first: F1 shows and hides the overlay; while it
    /// shows, clicks, wheel and typing that land on it do not reach the
    /// game. True when the game must not see the event.
    bool handle(const SDL_Event& event);
    /// Draws over the frame, after the game's screens; nothing while hidden.
    void draw(World& world);

    bool visible() const { return m_visible; }
    void setVisible(bool on);
    void select(Object* object);

private:
    DevOverlay() = default;
    void objectTree(Object& object);
    void inspector(Object& object);

    bool m_visible = false;
    ObjectRef m_selected;
};

}  // namespace engine
