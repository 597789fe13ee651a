#include "engine/core/Runtime.h"

namespace engine {

Runtime::Runtime(SettingsStore settings, Options options)
    : m_settings(std::move(settings)),
      m_audio(options.audio ? std::move(options.audio) : std::make_unique<NullAudio>()),
      m_render(options.render ? std::move(options.render) : std::make_unique<NullRender>()) {
    registerEngineComponents(m_registry);
    if (options.registerComponents) options.registerComponents(m_registry);
    m_world = std::make_unique<World>(Services{*m_audio, *m_render, m_input, m_settings}, m_registry, options.seed);
}

}  // namespace engine
