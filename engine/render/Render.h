#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;

/// Scene-wide look of the house: fog and ambient light.
struct RenderSettings {
    bool fog = false;
    Color fogColor{0.05f, 0.05f, 0.06f, 1};
    float fogStart = 0;   ///< metres from the camera where fog begins
    float fogEnd = 18;    ///< metres where fog hides everything
    Color ambient{0.2f, 0.2f, 0.22f, 1};
};

/// The rendering platform: draws the world once per frame.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void render(World& world) = 0;
    /// Writes the last frame as PNG; false with a reason when it cannot.
    virtual bool screenshot(const std::filesystem::path& file, std::string& error) = 0;
};

/// Draws nothing. It counts frames and can tell what the last one would
/// have shown; that is worked out only when asked, so headless frames stay cheap.
class NullRender : public RenderBackend {
public:
    void render(World& world) override {
        ++frames;
        m_world = &world;
    }
    bool screenshot(const std::filesystem::path&, std::string& error) override {
        error = "screenshots need a renderer: run without --headless";
        return false;
    }

    long long frames = 0;
    /// Screen pictures that would be drawn, as object paths in draw order.
    std::vector<std::string> picturesShown() const;
    /// Far clip plane of the camera that would draw; 0 without one.
    float farClipShown() const;

private:
    World* m_world = nullptr;
};

}  // namespace engine
