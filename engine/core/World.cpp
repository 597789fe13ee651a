/*
 * Keeps the objects, components and routines of the running game and steps them through its
 * frames. A frame runs fixed steps, updates, waiting routines, late hooks, sound and drawing, then
 * removes what was destroyed and applies a requested scene load. Components stand in one
 * creation-ordered list beside a parallel list of skip bytes; the runner lists hold slot numbers
 * into both, so a change to one must be carried to the others. Destroying or stopping something
 * mid-frame sets marks that later steps act on, which keeps the lists steady while hooks walk
 * them.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/Audio.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/ui/Gui.h"

namespace engine {

// Starts with an empty library, so clip(), hasTemplate() and instantiate() have one to read before
// any scene is loaded.
World::World(Services services, const ComponentRegistry& registry, std::uint64_t seed)
    : m_services(services),
      m_registry(registry),
      m_random(seed),
      m_gui(std::make_unique<Gui>(services.input)),
      m_library(std::make_unique<SceneLibrary>()) {}

World::~World() {
    // Routine frames go before the objects, as their locals may still refer to components.
    for (auto& r : m_routines) r->destroyFrame();
    m_routines.clear();
    m_behaviours.clear();
    m_skipHooks.clear();
    m_pendingCreate.clear();
    // Children first would be nicer, but nothing reads the hierarchy while tearing down.
    m_objects.clear();
}

// Objects ---------------------------------------------------------------------

std::size_t World::noteMoved(Object& object) {
    // The returned slot is what forgetMoved() takes to null the entry. Entries are nulled rather
    // than erased, so the other slots keep their numbers.
    m_moved.push_back(&object);
    return m_moved.size() - 1;
}

void World::takeMoved(std::vector<Object*>& out) {
    out.clear();
    // The world goes on with the caller's emptied vector, so the two buffers trade places and keep
    // their capacity.
    out.swap(m_moved);
    for (Object* o : out)
        if (o) o->m_movedAt = Object::kNotMoved;
}

Object* World::createObject(std::string name, Object* parent) {
    auto obj = std::make_unique<Object>(*this, std::move(name));
    Object* o = obj.get();
    // Must be set before refreshLive(), which returns at once for an object outside the world.
    o->m_inWorld = true;
    m_objects.push_back(std::move(obj));
    if (parent) o->setParent(parent);
    refreshLive(*o);
    return o;
}

Object* World::find(const std::string& name) const {
    for (auto& o : m_objects)
        if (o->active() && o->name == name) return o.get();
    return nullptr;
}

Object* World::findWithTag(const std::string& tag) const {
    for (auto& o : m_objects)
        if (o->active() && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<Object*> World::findAllWithTag(const std::string& tag) const {
    std::vector<Object*> found;
    for (auto& o : m_objects)
        if (o->active() && o->tag == tag) found.push_back(o.get());
    return found;
}

std::vector<Object*> World::findAllNamed(const std::string& name) const {
    std::vector<Object*> found;
    for (auto& o : m_objects)
        if (o->name == name) found.push_back(o.get());
    return found;
}

Object* World::findPath(const std::string& path) const {
    // Without a slash the position is npos: substr then yields the whole path, the descent below
    // is skipped and the root itself is the result.
    std::size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    for (auto& o : m_objects) {
        if (o->parent() || o->name != rootName) continue;
        Object* cur = o.get();
        std::size_t start = slash;
        while (cur && start != std::string::npos) {
            std::size_t next = path.find('/', start + 1);
            // For "A/B/C" the slashes are at 1 and 3: the first pass takes one character from 2,
            // "B", and the second takes the rest from 4, "C".
            cur = cur->findChild(path.substr(start + 1, next == std::string::npos ? next : next - start - 1));
            start = next;
        }
        // Several roots may share a name, so a failed descent moves on to the next root instead of
        // giving up.
        if (cur) return cur;
    }
    return nullptr;
}

Object* World::findAny(const std::string& nameOrPath) const {
    if (nameOrPath.find('/') != std::string::npos) return findPath(nameOrPath);
    if (Object* o = find(nameOrPath)) return o;
    for (auto& o : m_objects)
        if (o->name == nameOrPath) return o.get();
    return nullptr;
}

int World::count(const std::string& name) const {
    return static_cast<int>(std::count_if(m_objects.begin(), m_objects.end(),
                                          [&](auto& o) { return o->active() && o->name == name; }));
}

int World::countTag(const std::string& tag) const {
    return static_cast<int>(std::count_if(m_objects.begin(), m_objects.end(),
                                          [&](auto& o) { return o->active() && o->tag == tag; }));
}

Behaviour* World::findComponent(const std::string& typeName) const {
    for (Behaviour* b : m_behaviours)
        if (b->object().active() && typeName == b->typeName()) return b;
    return nullptr;
}

void World::destroy(Object* object, double delaySeconds) {
    if (!object || object->destroyed()) return;
    // A delay of 2 given at scaled time 10 is due at 12, and the first frame whose time reaches 12
    // carries it out. The entry holds a reference that can turn out empty, as the object may go
    // earlier.
    if (delaySeconds > 0) {
        m_delayedDestroys.push_back({object->ref(), m_time.time + delaySeconds});
        return;
    }
    // Marks the whole subtree, which removeDestroyed() relies on: a child never outlives its
    // destroyed parent.
    std::vector<Object*> stack{object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->m_destroyed = true;
        for (Object* c : o->children()) stack.push_back(c);
    }
    m_anyDestroyed = true;
    for (auto& r : m_routines)
        if (r->owner && r->owner->object().destroyed()) r->stopped = true;
}

Object* World::instantiate(const TemplateRef& templ, Vec3 position, Quat rotation, Object* parent) {
    // The first built object is the root of the copy. Its pointer is taken before the batch is
    // moved into the world.
    auto built = SceneLoader::instantiate(*this, *m_library, templ.name);
    if (built.empty()) return nullptr;
    Object* o = built.front().get();
    adoptObjects(std::move(built));
    if (parent) o->setParent(parent);
    o->setPosition(position);
    o->setRotation(rotation);
    return o;
}

bool World::hasTemplate(const std::string& name) const { return m_library->hasTemplate(name); }

const ClipDef* World::clip(const std::string& name) const {
    auto it = m_library->clips.find(name);
    return it == m_library->clips.end() ? nullptr : &it->second;
}

void World::adoptObjects(std::vector<std::unique_ptr<Object>> objects) {
    // A root of the batch is an object whose parent is not part of it.
    std::vector<Object*> roots;
    // Roots are picked before the loop below sets m_inWorld; after it, a parent from this batch
    // would look like one already in the world.
    for (auto& o : objects)
        if (!o->parent() || o->parent()->m_inWorld) roots.push_back(o.get());
    for (auto& o : objects) {
        o->m_inWorld = true;
        for (auto& c : o->m_components) {
            addBehaviour(*c);
            m_pendingCreate.push_back(c.get());
        }
        m_objects.push_back(std::move(o));
    }
    // Waking comes last, so an onEnable() that looks up another object of the batch finds it
    // already listed.
    for (Object* r : roots) refreshLive(*r);
}

// Lifecycle -------------------------------------------------------------------

void World::registerComponent(Behaviour& c) {
    // Components of an object still being built are skipped here; adoptObjects() adds them when
    // the object enters the world.
    if (!c.object().m_inWorld) return;
    addBehaviour(c);
    m_pendingCreate.push_back(&c);
    refreshLive(c);
}

void World::addBehaviour(Behaviour& b) {
    // A later component of a known class starts with the hooks its class is known to leave empty.
    if (auto it = m_unusedByType.find(typeid(b)); it != m_unusedByType.end()) b.m_unused |= it->second;
    b.m_index = m_behaviours.size();
    m_behaviours.push_back(&b);
    m_skipHooks.push_back(hooksToSkip(b));
    m_runnersStale = true;
    ++m_componentsAdded;
    m_pendingReady = true;
}

void World::learnUnused(std::size_t i) {
    Behaviour& b = *m_behaviours[i];
    setHooksToSkip(i, m_skipHooks[i] | b.m_unused);
    std::uint8_t& known = m_unusedByType[typeid(b)];
    // With known bits 001, a component showing 011 adds a bit and asks for a new spread; one
    // showing 001 changes nothing and ends here.
    if ((known | b.m_unused) == known) return;
    known |= b.m_unused;
    m_unusedSpread = false;
}

// Virtual calls depend on the class alone, so what one component showed
// holds for its whole class, including those on inactive objects that are
// never called and would otherwise cost a look every frame.
void World::spreadUnused() {
    if (m_unusedSpread) return;
    m_unusedSpread = true;
    for (std::size_t i = 0; i < m_behaviours.size(); ++i) {
        Behaviour& b = *m_behaviours[i];
        if (auto it = m_unusedByType.find(typeid(b)); it != m_unusedByType.end()) b.m_unused |= it->second;
        setHooksToSkip(i, hooksToSkip(b));
    }
}

std::uint8_t World::hooksToSkip(const Behaviour& b) {
    // Sets all of bits 0 to 6, so a component that is off is passed over whatever its class has
    // shown.
    constexpr std::uint8_t kAllHooks = 0x7f;
    return b.m_unused | (b.activeAndEnabled() ? 0 : kAllHooks);
}

void World::setHooksToSkip(std::size_t i, std::uint8_t skip) {
    // An unchanged byte leaves the runner lists valid and spares a rebuild.
    if (m_skipHooks[i] == skip) return;
    m_skipHooks[i] = skip;
    m_runnersStale = true;
}

void World::rebuildRunners() {
    m_runnersStale = false;
    for (auto& r : m_runners) r.clear();
    // Going up through the slots keeps each list ascending, which callHook() needs to stop at the
    // first slot past its count.
    for (std::size_t i = 0; i < m_skipHooks.size(); ++i)
        for (unsigned h = 0; h < std::size(m_runners); ++h)
            if (!(m_skipHooks[i] & (1u << h))) m_runners[h].push_back(static_cast<std::uint32_t>(i));
}

void World::refreshLive(Behaviour& c) {
    if (!c.object().m_inWorld) return;
    // The index means something only once the component is listed, so the slot is checked to hold
    // this very component before its byte is written.
    if (c.m_index < m_behaviours.size() && m_behaviours[c.m_index] == &c) setHooksToSkip(c.m_index, hooksToSkip(c));
    bool live = c.activeAndEnabled() && !c.object().destroyed();
    if (live == c.m_live) return;
    // Recorded before the hook is called, so a refresh from inside onEnable() or onDisable() sees
    // no change and does not call it twice.
    c.m_live = live;
    if (live) {
        m_pendingReady = true;
        c.onEnable();
    } else {
        c.onDisable();
    }
}

void World::refreshLive(Object& root) {
    if (!root.m_inWorld) return;
    bool wasActive = root.active();
    // A root without a parent is treated as if its parent were active.
    root.refreshActive(root.parent() ? root.parent()->active() : true);
    std::vector<Object*> stack{&root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        for (auto& c : o->m_components) refreshLive(*c);
        for (Object* ch : o->children()) stack.push_back(ch);
    }
    // Runs only when the root goes from active to inactive. The single-component overload stops no
    // routines.
    if (wasActive && !root.active()) stopRoutinesOfInactive();
}

void World::stopRoutinesOfInactive() {
    for (auto& r : m_routines)
        if (r->owner && !r->owner->object().active()) r->stopped = true;
}

void World::createPending() {
    // Only a component that came alive can be created: most steps none did,
    // and the inactive ones waiting are not looked at again.
    if (!m_pendingReady || m_pendingCreate.empty()) return;
    // Lowered before any created() runs, so a component added or woken by one raises it again for
    // the next pass.
    m_pendingReady = false;
    // Components added by created() wait for the next pass. The two lists
    // trade places, so no step allocates.
    std::vector<Behaviour*>& pending = m_creating;
    pending.clear();
    pending.swap(m_pendingCreate);
    for (Behaviour* c : pending) {
        if (c->m_created) continue;
        if (c->activeAndEnabled() && !c->object().destroyed()) {
            c->m_created = true;
            c->created();
        } else {
            // Still off, so it queues again; refreshLive() raises m_pendingReady once it comes
            // alive, and removeDestroyed() drops it if its object goes.
            m_pendingCreate.push_back(c);
        }
    }
}

// Routines ----------------------------------------------------------------------

RoutineHandle World::adopt(Behaviour& owner, Routine routine) {
    std::shared_ptr<RoutineState> s = routine.state();
    s->adopted = true;
    s->owner = &owner;
    // Keeps a wait for seconds or for the next frame from counting the frame the routine started
    // in.
    s->stamp = m_time.frameCount;
    if (s->done) {
        // Only the frame is freed; the returned handle shares the state and can still be asked
        // about it.
        s->destroyFrame();
    } else if (!owner.object().active() || owner.object().destroyed()) {
        // Started on an inactive object: it ran to its first wait and stops there.
        s->stopped = true;
        s->destroyFrame();
    } else {
        m_routines.push_back(s);
    }
    return RoutineHandle(s);
}

// Marks without freeing, so a routine can stop its owner's routines, itself among them, while it
// is running.
void World::stopRoutinesOf(const Behaviour& owner) {
    for (auto& r : m_routines)
        if (r->owner == &owner) r->stopped = true;
}

int World::runningRoutines() const {
    return static_cast<int>(std::count_if(m_routines.begin(), m_routines.end(),
                                          [](auto& r) { return !r->finished(); }));
}

bool World::routinesRunningOn(const Object& object) const {
    return std::any_of(m_routines.begin(), m_routines.end(), [&](auto& r) {
        return !r->finished() && r->owner && r->owner->hasObject() && &r->owner->object() == &object;
    });
}

void World::resumeRoutines() {
    auto ready = [this](RoutineState& r) {
        if (r.finished()) return false;
        switch (r.wait) {
            case RoutineState::Wait::Seconds:
                // A wait of 0.05 s begun in frame 10, with frames of 0.02 s, has 0.03 left after
                // frame 11 and 0.01 after 12, and resumes in 13. At timeScale 0 nothing is taken
                // off.
                if (r.stamp >= m_time.frameCount) return false;
                r.remaining -= m_time.deltaTime;
                return r.remaining <= 0;
            case RoutineState::Wait::Frame:
                return r.stamp < m_time.frameCount;
            case RoutineState::Wait::Routine:
                return !r.awaited || r.awaited->finished();
            case RoutineState::Wait::None:
                return false;
        }
        return false;
    };
    auto resume = [this](RoutineState& r) {
        // Cleared before resuming because the routine sets its next wait while it runs; clearing
        // afterwards would wipe that out.
        r.wait = RoutineState::Wait::None;
        r.awaited.reset();
        r.handle.resume();
        r.stamp = m_time.frameCount;
    };

    // Routines started while resuming wait for the next frame. States are
    // owned by shared pointers, so they stay put while the list grows.
    std::size_t n = m_routines.size();
    bool anyEnded = false;
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState* r = m_routines[i].get();
        if (ready(*r)) resume(*r);
        anyEnded = anyEnded || r->finished();
    }
    // A routine waiting on one that just ended goes on in the same frame.
    for (bool progressed = anyEnded; progressed;) {
        // Passes repeat until one resumes nothing. With C waiting on B and B on A, listed in that
        // order, A ending lets B go on in the first pass and C in the second.
        progressed = false;
        for (std::size_t i = 0; i < m_routines.size(); ++i) {
            RoutineState* r = m_routines[i].get();
            if (!r->finished() && r->wait == RoutineState::Wait::Routine && ready(*r)) {
                resume(*r);
                progressed = true;
            }
        }
    }
    // Erasing waits until both loops are done, since they walk the list by index.
    std::erase_if(m_routines, [](const std::shared_ptr<RoutineState>& r) {
        if (!r->finished()) return false;
        r->destroyFrame();
        return true;
    });
}

// Frame loop ----------------------------------------------------------------------

void World::runFixedStep() {
    createPending();
    float frameDelta = m_time.deltaTime;
    // Hooks and systems in this step read 0.02 as deltaTime; the frame's own value is put back
    // below for the updates that follow.
    m_time.deltaTime = static_cast<float>(Time::kFixedStep);
    callHook(Behaviour::kFixedUpdate, [](Behaviour& b) { b.fixedUpdate(); });
    for (auto& s : m_systems) s->fixedStep(*this, static_cast<float>(Time::kFixedStep));
    m_time.deltaTime = frameDelta;
}

void World::frame(float dt) {
    ++m_time.frameCount;
    m_time.unscaledDeltaTime = dt;
    // The cap applies before the scale: a stall of 1 s gives 1/3 s at timeScale 1 and 2/3 s at
    // timeScale 2, while unscaledDeltaTime keeps the full second.
    float scaled = std::min(dt, static_cast<float>(Time::kMaxFrame)) * m_time.timeScale;
    m_time.deltaTime = scaled;
    m_time.time += scaled;

    // (1) fixed steps in scaled time
    m_time.fixedAccumulator += scaled;
    // The remainder carries over, so six frames of 1/60 s give five steps, the first frame none.
    // The 1e-9 accepts a sum that rounding left just short of a step.
    while (m_time.fixedAccumulator >= Time::kFixedStep - 1e-9) {
        m_time.fixedAccumulator -= Time::kFixedStep;
        runFixedStep();
    }

    // (2) input, then per-frame updates
    input().beginFrame();
    // Needed besides the call in runFixedStep(), as a frame may run no fixed step, or its last
    // step may have added components.
    createPending();
    std::size_t n = m_behaviours.size();
    callHook(Behaviour::kUpdate, [](Behaviour& b) { b.update(); }, n);

    // (3) timed routines
    resumeRoutines();

    // (4) clips, audio, rendering
    for (auto& s : m_systems) s->frameEnd(*this);
    // Counted again to take in components added since update(). Those that lateUpdate() adds lie
    // past n and sit out both this pass and onGui().
    n = m_behaviours.size();
    callHook(Behaviour::kLateUpdate, [](Behaviour& b) { b.lateUpdate(); }, n);
    m_gui->beginFrame();
    callHook(Behaviour::kOnGui, [this](Behaviour& b) { b.onGui(*m_gui); }, n);
    audio().update(m_time.time);
    renderer().render(*this);

    spreadUnused();

    // (5) removals, then a pending scene load
    for (auto& d : m_delayedDestroys)
        if (d.at <= m_time.time) destroy(d.object.get());
    // Drops the entries just carried out along with those whose object went some other way; the
    // rest wait on.
    std::erase_if(m_delayedDestroys, [&](const DelayedDestroy& d) { return !d.object || d.object->destroyed(); });
    removeDestroyed();
    applyPendingLoad();
}

void World::run(double seconds) {
    // Rounds to the nearest frame: as a float, 1/60 is slightly too large, so one second divides
    // to just under 60 and plain truncation would run 59 frames.
    long long frames = static_cast<long long>(seconds / kHeadlessFrame + 0.5);
    for (long long i = 0; i < frames; ++i) frame(kHeadlessFrame);
}

void World::removeDestroyed() {
    if (!m_anyDestroyed) return;
    m_anyDestroyed = false;
    // Frames of routines owned by dying components go first: their locals may still use them.
    std::erase_if(m_routines, [](const std::shared_ptr<RoutineState>& r) {
        if (!r->owner || !r->owner->object().destroyed()) return false;
        r->stopped = true;
        r->destroyFrame();
        return true;
    });
    auto dying = [](Behaviour* b) { return b->object().destroyed(); };
    // All dying components hear onDisable() before any object is freed, so they can still reach
    // each other.
    for (Behaviour* b : m_behaviours)
        if (dying(b) && b->m_live) {
            b->m_live = false;
            b->onDisable();
        }
    // Closes the gaps in order: when B of A, B, C dies, C moves to slot 1 with its skip byte and
    // its m_index becomes 1.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_behaviours.size(); ++i)
        if (!dying(m_behaviours[i])) {
            m_behaviours[kept] = m_behaviours[i];
            m_behaviours[kept]->m_index = kept;
            m_skipHooks[kept++] = m_skipHooks[i];
        }
    m_behaviours.resize(kept);
    m_skipHooks.resize(kept);
    // The runner lists hold slot numbers, which the compaction has just shifted.
    m_runnersStale = true;
    std::erase_if(m_pendingCreate, dying);
    // A dying child of a surviving parent is unhooked first, or the parent would keep a pointer to
    // a freed object.
    for (auto& o : m_objects)
        if (o->destroyed() && o->parent() && !o->parent()->destroyed()) o->detachFromParent();
    std::erase_if(m_objects, [](const std::unique_ptr<Object>& o) { return o->destroyed(); });
}

// Scenes ------------------------------------------------------------------------

void World::setScenesDirectory(const std::filesystem::path& dir) {
    m_scenesDir = dir;
    m_sceneList = SceneLoader::readSceneList(dir);
}

int World::activeSceneIndex() const {
    auto it = std::find(m_sceneList.begin(), m_sceneList.end(), m_activeScene);
    return it == m_sceneList.end() ? -1 : static_cast<int>(it - m_sceneList.begin());
}

// A second call in the same frame replaces the first, so the last name wins.
void World::loadScene(const std::string& name) { m_pendingLoad = name; }

void World::applyPendingLoad() {
    if (m_pendingLoad.empty()) return;
    std::string name;
    // Emptied before loading, so a loadScene() made by a hook during the load is kept for the next
    // frame.
    name.swap(m_pendingLoad);
    try {
        loadSceneNow(name);
    } catch (const SceneError& e) {
        // A scene that does not fit is reported and the game goes on in the old one.
        std::fprintf(stderr, "vexmor: %s\n", e.what());
    }
}

void World::loadSceneNow(const std::string& name) {
    SceneLoader loader(*this, m_scenesDir / (name + ".json"));
    auto built = loader.build();  // throws before anything of the old scene is touched
    replaceScene(std::move(built.objects), std::move(built.library), name);
}

void World::replaceScene(std::vector<std::unique_ptr<Object>> objects, std::unique_ptr<SceneLibrary> library,
                         const std::string& name) {
    for (auto& o : m_objects) {
        Object* root = o.get();
        while (root->parent()) root = root->parent();
        // The flag of the topmost parent decides for its whole tree; a child's own flag has no
        // say.
        if (!root->surviveSceneLoad) o->m_destroyed = true;
    }
    // The marks above bypass destroy(), so the flag is raised by hand or removeDestroyed() would
    // return at once.
    m_anyDestroyed = true;
    removeDestroyed();
    m_delayedDestroys.clear();

    // In place before adoptObjects(), whose onEnable() calls may already ask for templates or
    // clips of the new scene.
    m_library = std::move(library);
    m_renderSettings = m_library->renderSettings;
    m_activeScene = name;
    adoptObjects(std::move(objects));
    for (auto& s : m_systems) s->sceneLoaded(*this);
    // Inactive components and survivors of the old scene are told too. The count is fixed first,
    // so components added by these calls are not.
    std::size_t n = m_behaviours.size();
    for (std::size_t i = 0; i < n; ++i) m_behaviours[i]->sceneLoaded(name);
}

}  // namespace engine
