#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Render.h"

struct SDL_Window;

namespace engine {

/// The real renderer: an SDL window with an OpenGL 3.3 core context.
///
/// Each frame the first active, enabled Camera (in object order) draws every
/// active, enabled Renderer, lit by the scene's ambient light and by the
/// Lights whose range reaches it, and fogged when the scene's fog is on.
/// Opaque surfaces are lit at their corners when they are merged (faces
/// near a light divided into pieces of about 1.25 m, see bakeLighting), so
/// lamps cost nothing per pixel; blended ones are lit per pixel by the
/// kMaxLights nearest lights that reach them. Then come the ParticleEmitters,
/// then every enabled Graphic (screen pictures, canvas images, Text) in
/// `order`, cropped by a FillBar on the same object. Without a camera the screen is black
/// under the pictures.
///
/// Material.shader picks how a surface draws: a name containing
/// "Transparent" ("Legacy Shaders/Transparent/VertexLit", "Mobile/Transparent/
/// Vertex Color") is alpha-blended, one starting "Unlit/" ignores lights
/// ("Unlit/Color", "Unlit/Transparent"), and anything else ("Standard") is
/// opaque and lit. Blended surfaces draw after every opaque one, far to near.
/// The render queue orders draws within each of those two passes. Opaque
/// surfaces of one queue, lighting and texture within an 8 m square of the
/// floor plan share a draw, leaving out the objects the camera cannot see
/// (or, in fog, those wholly past the fog's end). That merged geometry is
/// rebuilt only in frames where one of its objects, or any light, changed;
/// objects that moved in the last half second are merged apart from the
/// still ones.
class GlRender : public RenderBackend {
public:
    static constexpr int kMaxLights = 8;

    struct Options {
        int width = 1280, height = 720;  ///< window size in screen coordinates [Limit: 1..16384]
        bool fullscreen = false;         ///< cover the whole desktop
        bool vsync = true;               ///< wait for the display on each frame
        /// Refuse SDL's invisible offscreen driver when SDL falls back to it
        /// for want of a display; asking for it with SDL_VIDEODRIVER=offscreen still works.
        bool requireDisplay = false;
        std::filesystem::path assets;  ///< textures come from <assets>/textures/<name>.png
        std::string title = "Vexmor";
    };

    /// Counts of the last drawn frame, as sent to GL.
    struct FrameStats {
        int drawCalls = 0;
        long long triangles = 0;
        int batchesRebuilt = 0;       ///< merged opaque draws whose geometry changed this frame
        int objectsRemerged = 0;      ///< objects in those draws
    };

    /// Opens the window and the GL context; nullptr with a reason when there
    /// is no display or no OpenGL 3.3 core.
    static std::unique_ptr<GlRender> create(const Options& options, std::string& error);
    ~GlRender() override;
    GlRender(const GlRender&) = delete;
    GlRender& operator=(const GlRender&) = delete;

    void render(World& world) override;
    /// Writes the last drawn frame as an RGB PNG at the window's pixel size.
    bool screenshot(const std::filesystem::path& file, std::string& error) override;

    /// Off: frames are not drawn (game time runs as fast as it can); the
    /// last drawn frame stays the one screenshots write.
    void setDrawing(bool on);
    bool drawing() const;
    /// Waits for the GPU to finish each frame, so timings include its work (benchmarks).
    void setFinishEachFrame(bool on);
    const FrameStats& lastFrame() const;

    /// Window size in screen coordinates: what mouse and touch positions are measured in.
    int windowWidth() const;
    int windowHeight() const;
    std::uint32_t windowId() const;
    /// The window and its GL context, for tools that draw into the frame.
    SDL_Window* sdlWindow() const;
    void* glContext() const;
    /// Runs after the game's screens each drawn frame, into the same frame
    /// (the developer overlay); an empty function for none.
    void setOverlay(std::function<void(World&)> draw);

    /// The GL_RENDERER string, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    std::string glRenderer() const;

private:
    struct State;
    explicit GlRender(std::unique_ptr<State> state);
    std::unique_ptr<State> m;
};

}  // namespace engine
