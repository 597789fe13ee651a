#pragma once
#include <cstdint>
#include <string>

namespace engine {

/// What one variant of the world program is compiled for. Each leaves out
/// what it does not need (lights, the texture, fog), because a software
/// rasteriser pays for every instruction on every pixel.
struct WorldVariant {
    int lights = 0;         ///< 0..8; none for unlit
    bool unlit = false;     ///< ignores lights and ambient
    bool textured = true;   ///< false: the vertex colour alone (no texture, or the plain white one)
    bool fog = false;
    int index() const { return ((lights * 2 + unlit) * 2 + textured) * 2 + fog; }
    static constexpr int kCount = 9 * 8;
};

/// Uniform locations of one variant of the world program.
struct WorldProgram {
    std::uint32_t id = 0;
    int viewProjection = -1, texture = -1, ambient = -1, camera = -1;
    int lightPosition = -1, lightColor = -1, lightDirection = -1, lightInner = -1;
    int fog = -1, fogColor = -1;
};

/// Uniform locations of the screen program: pictures and text in pixels.
struct UiProgram {
    std::uint32_t id = 0;
    int screen = -1, texture = -1;
};

/// Compile and link a program; false with the compiler's log when it fails.
bool buildWorldProgram(WorldProgram& out, const WorldVariant& variant, std::string& error);
bool buildUiProgram(UiProgram& out, std::string& error);

}  // namespace engine
