#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Render.h"

namespace engine {

/// A world with its services, owned together. Backends left empty are the
/// null ones, which is what headless runs and tests use. The platform
/// services (remote settings, the simulated ad package, the browser, the
/// app control) are world systems: `world().system<Browser>()`.
class Runtime {
public:
    struct Options {
        std::uint64_t seed = 1;
        std::unique_ptr<AudioBackend> audio;
        std::unique_ptr<RenderBackend> render;
        std::function<void(ComponentRegistry&)> registerComponents;  ///< the game's own
        RemoteSettings::Options remoteSettings;  ///< no address: nothing is fetched
    };
    Runtime(SettingsStore settings, Options options);
    explicit Runtime(SettingsStore settings) : Runtime(std::move(settings), Options{}) {}

    World& world() { return *m_world; }
    Input& input() { return m_input; }
    SettingsStore& settings() { return m_settings; }
    AudioBackend& audio() { return *m_audio; }
    RenderBackend& render() { return *m_render; }
    /// The null backends, when those are in use; nullptr otherwise.
    NullAudio* nullAudio() { return dynamic_cast<NullAudio*>(m_audio.get()); }
    NullRender* nullRender() { return dynamic_cast<NullRender*>(m_render.get()); }

private:
    ComponentRegistry m_registry;
    SettingsStore m_settings;
    Input m_input;
    std::unique_ptr<AudioBackend> m_audio;
    std::unique_ptr<RenderBackend> m_render;
    std::unique_ptr<World> m_world;
};

}  // namespace engine
