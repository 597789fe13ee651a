#pragma once
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/gl/GlRender.h"
#include "game/registerComponents.h"
#include "tests/TempDir.h"

namespace rendertest {

struct Rgb {
    int r, g, b;
};

// A screenshot read back, addressed like the screen: origin bottom left.
struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // as the file has it: top row first
    Rgb at(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(height - 1 - y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

inline Shot readPng(const std::filesystem::path& file) {
    Shot s;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &s.width, &s.height, &channels, 3);
    if (!data) {
        ADD_FAILURE() << "cannot read " << file;
        return s;
    }
    s.rgb.assign(data, data + static_cast<std::size_t>(s.width) * s.height * 3);
    stbi_image_free(data);
    return s;
}

// Writes a PNG from rows listed top first, RGBA.
inline void writePng(const std::filesystem::path& file, int w, int h, const std::vector<unsigned char>& rgba) {
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4));
}

// An offscreen window (Mesa through EGL) with a world of its own, game components included.
struct Offscreen {
    engine::GlRender* gl = nullptr;
    std::unique_ptr<engine::Runtime> rt;

    explicit Offscreen(const std::filesystem::path& assets = {}, engine::SettingsStore settings = engine::SettingsStore::inMemory()) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::GlRender::Options o;
        o.vsync = false;
        o.assets = assets.empty() ? std::filesystem::path("/nonexistent") : assets;
        std::string error;
        auto render = engine::GlRender::create(o, error);
        if (!render) {
            ADD_FAILURE() << "no offscreen GL: " << error;
            return;
        }
        gl = render.get();
        engine::Runtime::Options ro;
        ro.render = std::move(render);
        ro.registerComponents = game::registerComponents;
        rt = std::make_unique<engine::Runtime>(std::move(settings), std::move(ro));
        world().setScenesDirectory(VEXMOR_RENDER_TEST_SCENES);
    }
    bool ok() const { return gl != nullptr; }
    engine::World& world() { return rt->world(); }

    // Draws one frame and reads it back.
    Shot frame() {
        world().frame(engine::World::kHeadlessFrame);
        return shot();
    }
    Shot shot() {
        TempDir d;
        std::string error;
        EXPECT_TRUE(gl->screenshot(d.path / "shot.png", error)) << error;
        return readPng(d.path / "shot.png");
    }
};

}  // namespace rendertest
