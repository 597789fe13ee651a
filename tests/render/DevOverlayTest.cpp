// The developer overlay: hidden until F1, drawn over the frame while shown.
#include <SDL.h>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/DevOverlay.h"
#include "tests/render/RenderSupport.h"

using namespace engine;
using rendertest::Offscreen;
using rendertest::Shot;

namespace {

SDL_Event key(SDL_Keycode sym, Uint32 type = SDL_KEYDOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return e;
}

// Share of pixels that differ between two frames inside a rect (origin bottom left).
double changed(const Shot& a, const Shot& b, int x0, int y0, int x1, int y1) {
    int n = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++total) {
            auto p = a.at(x, y), q = b.at(x, y);
            n += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    return static_cast<double>(n) / total;
}

}  // namespace

TEST(DevOverlay, F1ShowsAndHidesTheObjectTreeAndTheInspector) {
    Offscreen s;
    ASSERT_TRUE(s.ok());
    World& w = s.world();
    Object* cam = w.createObject("Cam");
    cam->addComponent<Camera>();
    Object* box = w.createObject("Box");
    box->setLocalPosition({0, 0, 4});
    box->addComponent<Renderer>()->material.color = {0.8f, 0.3f, 0.2f, 1};
    Shot plain = s.frame();

    std::string error;
    auto overlay = DevOverlay::create(*s.gl, error);
    ASSERT_TRUE(overlay) << error;
    s.gl->setOverlay([&](World& world) { overlay->draw(world); });
    Shot hidden = s.frame();
    EXPECT_EQ(changed(plain, hidden, 0, 0, 1280, 720), 0) << "off by default: not a pixel changes";
    EXPECT_FALSE(overlay->handle(key(SDLK_w))) << "game keys pass while it is hidden";

    EXPECT_TRUE(overlay->handle(key(SDLK_F1))) << "F1 is the overlay's own";
    EXPECT_FALSE(overlay->handle(key(SDLK_F1, SDL_KEYUP)));
    overlay->select(box);
    s.frame();  // ImGui lays windows out in its first frame
    Shot shown = s.frame();
    // The object tree at the top left (10..350 across, 10..530 down), the inspector beside it.
    EXPECT_GT(changed(hidden, shown, 20, 200, 340, 700), 0.5) << "the object tree";
    EXPECT_GT(changed(hidden, shown, 370, 200, 770, 700), 0.5) << "the inspector";
    EXPECT_LT(changed(hidden, shown, 900, 0, 1280, 150), 0.01) << "the rest of the frame stays the game's";

    overlay->handle(key(SDLK_F1));
    EXPECT_FALSE(overlay->visible());
    EXPECT_EQ(changed(plain, s.frame(), 0, 0, 1280, 720), 0) << "hidden again";
    s.gl->setOverlay({});
}
