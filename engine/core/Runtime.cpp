/*
 * Assembles a world with its services: backends first, then component types, then the world, then
 * its systems. The world is handed references to the backends, input and settings, so those must
 * exist before it and outlive it.
 */
#include "engine/core/Runtime.h"

#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/AppControl.h"
#include "engine/platform/Browser.h"

namespace engine {

Runtime::Runtime(SettingsStore settings, Options options)
    : m_settings(std::move(settings)),
      m_audio(options.audio ? std::move(options.audio) : std::make_unique<NullAudio>()),
      m_render(options.render ? std::move(options.render) : std::make_unique<NullRender>()) {
    registerEngineComponents(m_registry);
    // The game's types go into the same registry, after the engine's and before the world is
    // created with it.
    if (options.registerComponents) options.registerComponents(m_registry);
    m_world = std::make_unique<World>(Services{*m_audio, *m_render, m_input, m_settings}, m_registry, options.seed);
    m_world->addSystem(std::make_unique<PhysicsWorld>());
    auto& nav = m_world->addSystem(std::make_unique<NavMeshSystem>());
    // Settings kept only in memory mean a throwaway run (tests): its meshes stay out of the user's cache.
    if (m_settings.filePath().empty()) nav.setCacheDirectory(NavMeshSystem::defaultCacheDirectory(false));
    m_world->addSystem(std::make_unique<RemoteSettings>(std::move(options.remoteSettings)));
    m_world->addSystem(std::make_unique<SimulatedAds>());
    m_world->addSystem(std::make_unique<Browser>());
    m_world->addSystem(std::make_unique<AppControl>());
}

}  // namespace engine
