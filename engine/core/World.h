#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/Render.h"

namespace engine {

class AudioBackend;
class Gui;
class Input;
class SceneLibrary;
class SettingsStore;

/// The services a world runs on. Headless runs use the null backends.
struct Services {
    AudioBackend& audio;
    RenderBackend& render;
    Input& input;
    SettingsStore& settings;
};

/// Every object of the running game, the frame loop and the scene loads.
class World {
public:
    World(Services services, const ComponentRegistry& registry, std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Objects ---------------------------------------------------------------
    Object* createObject(std::string name, Object* parent = nullptr);
    /// Active object with this exact name; any one when there are several.
    Object* find(const std::string& name) const;
    Object* findWithTag(const std::string& tag) const;
    std::vector<Object*> findAllWithTag(const std::string& tag) const;
    /// Every object of that exact name, active or not (scene checks count them).
    std::vector<Object*> findAllNamed(const std::string& name) const;
    /// "Root/Child/Grandchild" from the scene root, active or not.
    Object* findPath(const std::string& path) const;
    /// The script driver's lookup: a path with '/', else the first active
    /// object of that name, else the first inactive one.
    Object* findAny(const std::string& nameOrPath) const;
    int count(const std::string& name) const;    ///< active objects of that name
    int countTag(const std::string& tag) const;  ///< active objects with that tag
    template <class T>
    T* findComponent() const;  ///< on an active object
    Behaviour* findComponent(const std::string& typeName) const;
    const std::vector<std::unique_ptr<Object>>& objects() const { return m_objects; }

    /// Marks for removal at the end of the frame (or after delay seconds of
    /// scaled time); until then it can still be found.
    void destroy(Object* object, double delaySeconds = 0);
    /// Copies a template into the scene, active at once, named "<name>(Clone)".
    Object* instantiate(const TemplateRef& templ, Vec3 position, Quat rotation, Object* parent = nullptr);
    bool hasTemplate(const std::string& name) const;
    /// A clip of the loaded scene, or nullptr.
    const struct ClipDef* clip(const std::string& name) const;

    // Time and chance --------------------------------------------------------
    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    Random& random() { return m_random; }

    // Services ----------------------------------------------------------------
    AudioBackend& audio() const { return m_services.audio; }
    RenderBackend& renderer() const { return m_services.render; }
    Input& input() const { return m_services.input; }
    SettingsStore& settings() const { return m_services.settings; }
    RenderSettings& renderSettings() { return m_renderSettings; }
    /// What the loaded scene brings besides its objects; null before the first load.
    const SceneLibrary* library() const { return m_library.get(); }
    /// The immediate-mode GUI of this frame's onGui() calls.
    Gui& gui() const { return *m_gui; }
    const ComponentRegistry& registry() const { return m_registry; }

    // Scenes -------------------------------------------------------------------
    /// Where scene files live; scenes.json there lists them in build order.
    void setScenesDirectory(const std::filesystem::path& dir);
    const std::filesystem::path& scenesDirectory() const { return m_scenesDir; }
    /// Loads at the end of the current frame.
    void loadScene(const std::string& name);
    /// Loads now; throws SceneError and keeps the old scene when the file does not fit.
    void loadSceneNow(const std::string& name);
    const std::string& activeScene() const { return m_activeScene; }
    int activeSceneIndex() const;  ///< position in scenes.json, -1 when unlisted
    const std::vector<std::string>& sceneList() const { return m_sceneList; }

    // Systems ------------------------------------------------------------------
    /// Adds an engine system; the world owns it and runs it every frame.
    template <class T>
    T& addSystem(std::unique_ptr<T> system) {
        T& s = *system;
        m_systems.push_back(std::move(system));
        return s;
    }
    /// The system of that type, or nullptr.
    template <class T>
    T* system() const {
        for (auto& s : m_systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Frame loop ---------------------------------------------------------------
    /// One frame of dt seconds of wall time.
    void frame(float dt);
    /// Frames of 1/60 s (the headless rate) until seconds have passed.
    void run(double seconds);
    static constexpr float kHeadlessFrame = 1.0f / 60.0f;

    /// Hands over the objects moved, scaled or re-parented since the last
    /// call (each once, in the order they first changed; null where one has
    /// since gone) and starts a new list. For the one system that caches poses.
    void takeMoved(std::vector<Object*>& out);

    // Used by Object and Behaviour ------------------------------------------
    std::size_t noteMoved(Object& object);
    void forgetMoved(std::size_t at) { m_moved[at] = nullptr; }
    void refreshLive(Object& root);
    void refreshLive(Behaviour& component);
    RoutineHandle adopt(Behaviour& owner, Routine routine);
    void stopRoutinesOf(const Behaviour& owner);
    void registerComponent(Behaviour& component);
    int runningRoutines() const;
    /// Whether a routine owned by a component of this object is still running
    /// (deactivating the object would stop it).
    bool routinesRunningOn(const Object& object) const;
    /// Counts components joining the world, for caches that hold while none do.
    std::uint64_t componentsAdded() const { return m_componentsAdded; }

private:
    friend class SceneLoader;
    void runFixedStep();
    void createPending();
    /// Calls `call` on the first `count` components (all when larger) that
    /// run `hook`; components it adds wait for the next call.
    template <class F>
    void callHook(Behaviour::Hook hook, F&& call, std::size_t count = ~std::size_t(0));
    /// Component i found a hook empty: so it is for every component of its type.
    void learnUnused(std::size_t i);
    static std::uint8_t hooksToSkip(const Behaviour& b);
    void setHooksToSkip(std::size_t i, std::uint8_t skip);
    void rebuildRunners();
    void addBehaviour(Behaviour& b);
    void spreadUnused();
    void resumeRoutines();
    void removeDestroyed();
    void applyPendingLoad();
    void stopRoutinesOfInactive();
    void destroyNow(Object* object);
    void replaceScene(std::vector<std::unique_ptr<Object>> objects, std::unique_ptr<SceneLibrary> library,
                      const std::string& name);
    /// Takes built objects (parents before children) into the world and wakes them.
    void adoptObjects(std::vector<std::unique_ptr<Object>> objects);

    Services m_services;
    std::vector<std::unique_ptr<WorldSystem>> m_systems;  // before objects: components may reach them while dying
    const ComponentRegistry& m_registry;
    Time m_time;
    Random m_random;
    RenderSettings m_renderSettings;
    std::unique_ptr<Gui> m_gui;

    std::vector<Object*> m_moved;  // see takeMoved
    std::vector<std::unique_ptr<Object>> m_objects;
    std::vector<Behaviour*> m_behaviours;   // creation order; compacted on removal
    // Per component, the hooks not to call: its Behaviour::m_unused, and all
    // of them while it is not active and enabled. Read without touching it.
    std::vector<std::uint8_t> m_skipHooks;
    // For each frame hook (update, fixedUpdate, lateUpdate, onGui), the
    // components whose skip byte lets it run, in order; stale once a byte changes.
    std::vector<std::uint32_t> m_runners[4];
    bool m_runnersStale = true;
    std::unordered_map<std::type_index, std::uint8_t> m_unusedByType;  // hooks known empty, per class
    bool m_unusedSpread = true;  // every component has its class's hooks
    std::vector<Behaviour*> m_pendingCreate;
    std::uint64_t m_componentsAdded = 0;
    bool m_pendingReady = false;  // a component joined or came alive since createPending looked
    std::vector<Behaviour*> m_creating;     // createPending's pass, kept for its capacity
    std::vector<std::shared_ptr<RoutineState>> m_routines;
    struct DelayedDestroy {
        ObjectRef object;
        double at;
    };
    std::vector<DelayedDestroy> m_delayedDestroys;
    bool m_anyDestroyed = false;

    std::filesystem::path m_scenesDir;
    std::vector<std::string> m_sceneList;
    std::string m_activeScene;
    std::string m_pendingLoad;
    std::unique_ptr<SceneLibrary> m_library;
};

template <class F>
void World::callHook(Behaviour::Hook hook, F&& call, std::size_t count) {
    const std::size_t n = std::min(count, m_behaviours.size());
    if (m_runnersStale) rebuildRunners();
    auto runAt = [&](std::size_t i) {
        if (m_skipHooks[i] & hook) return;
        Behaviour* b = m_behaviours[i];
        if (!b->runsHook(hook)) return;
        call(*b);
        if (b->m_unused & ~m_skipHooks[i]) learnUnused(i);
    };
    std::size_t rest = n;
    for (std::uint32_t i : m_runners[std::countr_zero(static_cast<unsigned>(hook))]) {
        if (i >= n) break;
        runAt(i);
        if (m_runnersStale) {
            rest = i + 1;
            break;
        }
    }
    // A hook switched components on or off: only the skip bytes know, so read
    // them for the rest of the pass.
    for (std::size_t i = rest; i < n; ++i) runAt(i);
}

template <class T>
T* World::findComponent() const {
    for (Behaviour* b : m_behaviours)
        if (b->object().active() && !b->object().destroyed())
            if (auto* t = dynamic_cast<T*>(b)) return t;
    return nullptr;
}

}  // namespace engine
