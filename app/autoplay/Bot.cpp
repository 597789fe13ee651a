#include "app/autoplay/Bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/FieldAccess.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"

namespace autoplay {

using engine::Object;
using engine::Vec3;

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr long long kSecond = 60;  // headless frames
constexpr float kStandOff = 1.6f;  // horizontal distance he stops from what he wants to reach
constexpr float kCornerReached = 0.45f;
constexpr float kLookSpeed = 150 * 1.2f;  // degrees a second of turn per unit of "Mouse X"
constexpr float kPitchSpeed = 75 * 1.2f;  // the same of "Mouse Y"
constexpr float kHerNear = 6;             // she is this close (path metres): away from her
constexpr float kHideWithin = 14;         // she is this close and a hiding place is at hand: in
constexpr float kHerGone = 16;            // she is this far for a while: come out

// What opens each lock, in the order he works through them. The house key
// goes last: the door only opens once the rest are gone.
struct LockStep {
    const char* lock;
    const char* itemTag;  ///< nullptr: the lock needs no item
    const char* hand;     ///< the hand model that shows that item
};
constexpr std::array<LockStep, 9> kLocks = {{
    {"bluekabel", "avbitare", "avbitare"},
    {"bluekabelcellar", "avbitare", "avbitare"},
    {"batteryholder", "battery", "battery"},
    {"spak", nullptr, nullptr},
    {"dpadlock", "dpadlockCode", "padlockCode"},
    {"hanglock", "hanglockkey", "hanglockKey"},
    {"planka", "hammer", "hammare"},
    {"safedoor", "safekey", "safeKey"},
    {"exitdoor", "exitkey", "exitKey"},
}};
// Small changes of where he aims, tried in turn when the take button does not show.
constexpr std::array<Vec3, 6> kAimOffsets = {
    {{0, 0.02f, 0}, {0, 0.12f, 0}, {0, -0.1f, 0}, {0.12f, 0, 0}, {-0.12f, 0, 0}, {0, 0, 0.12f}}};

std::string where(Vec3 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " at %.2f %.2f %.2f", p.x, p.y, p.z);
    return buf;
}

float wrapDegrees(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

float flatDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

float routeLength(const std::vector<Vec3>& route) {
    float length = 0;
    for (std::size_t i = 1; i < route.size(); ++i) length += (route[i] - route[i - 1]).length();
    return length;
}

// Across the floor: a door on another storey is no obstacle.
float distanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    if (std::fabs(p.y - a.y) > 2.5f && std::fabs(p.y - b.y) > 2.5f) return 1e9f;
    Vec3 ab{b.x - a.x, 0, b.z - a.z}, ap{p.x - a.x, 0, p.z - a.z};
    float len2 = ab.x * ab.x + ab.z * ab.z;
    float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.z * ab.z) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(ap.x - ab.x * t, ap.z - ab.z * t);
}

bool under(const Object* o, const Object* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

}  // namespace

Bot::Bot(engine::World& world, engine::InputRecorder& controls, std::ostream& log)
    : m_world(world), m_controls(controls), m_log(log) {}

Object* Bot::player() const {
    return m_world.find("Player");
}

Vec3 Bot::eye() const {
    Object* ray = m_world.findAny("Player/CameraShakeAnim/Main Camera/SeeRay");
    return ray ? ray->position() : Vec3{};
}

bool Bot::shows(const std::string& path) const {
    Object* o = m_world.findAny(path);
    return o && o->active();
}

bool Bot::holding(const char* hand) const {
    return hand && *hand && shows(std::string("Player/CameraShakeAnim/Main Camera/Hands/") + hand);
}

bool Bot::lockPresent(const std::string& tag) const {
    if (tag == "planka") return m_planks < 0 || static_cast<int>(m_world.findAllWithTag(tag).size()) >= m_planks;
    return !m_world.findAllWithTag(tag).empty();
}

bool Bot::blocked(const Object* o) const {
    return std::any_of(m_blocked.begin(), m_blocked.end(),
                       [&](const Blocked& b) { return b.target == o && b.until > now(); });
}

std::vector<Object*> Bot::itemsTagged(const std::string& tag) const {
    std::vector<Object*> out;
    Object* me = player();
    for (Object* o : m_world.findAllWithTag(tag))
        if (!under(o, me) && !blocked(o)) out.push_back(o);
    return out;
}

Object* Bot::nearest(const std::vector<Object*>& candidates, std::vector<Vec3>* route) const {
    auto* nav = m_world.system<engine::NavMeshSystem>();
    Object* me = player();
    if (!nav || !me) return nullptr;
    Object* best = nullptr;
    float bestLength = 1e9f;
    for (Object* o : candidates) {
        auto ground = nav->nearestPoint(o->position(), 2.5f);
        if (!ground) continue;
        std::vector<Vec3> corners = nav->path(me->position(), *ground);
        if (corners.empty()) continue;
        float length = 0;
        for (std::size_t i = 1; i < corners.size(); ++i) length += (corners[i] - corners[i - 1]).length();
        if (length < bestLength) {
            bestLength = length;
            best = o;
            if (route) *route = std::move(corners);
        }
    }
    return best;
}

void Bot::say(const std::string& line) {
    long long s = now() / kSecond;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[day %d %2lld:%02lld] ", static_cast<int>(m_lastDay), s / 60, s % 60);
    m_log << stamp << line << "\n";
}

void Bot::tap(const std::string& picture) {
    Object* o = m_world.findAny(picture);
    auto* g = o ? o->getComponent<engine::Graphic>() : nullptr;
    if (!g) return;
    const engine::Input& in = m_world.input();
    engine::ScreenRect r = g->screenRect(in.screenWidth, in.screenHeight);
    m_tapAt = {r.x + r.w / 2, r.y + r.h / 2, 0};
    m_controls.feedTouch(0, engine::TouchPhase::Began, m_tapAt.x, m_tapAt.y);
    m_tapEnd = now() + 1;
}

void Bot::stand() {
    m_controls.setAxis("Horizontal", 0);
    m_controls.setAxis("Vertical", 0);
    m_controls.setAxis("Mouse X", 0);
    m_controls.setAxis("Mouse Y", 0);
}

// Turns the body (yaw) and the head (pitch) a share of the way each frame.
bool Bot::turnTowards(Vec3 point, float& yawError, float& pitchError) {
    Object* me = player();
    Object* head = m_world.findAny("Player/CameraShakeAnim");
    if (!me || !head) return false;
    Vec3 to = point - eye();
    float flat = std::hypot(to.x, to.z);
    yawError = wrapDegrees(std::atan2(to.x, to.z) * kRadToDeg - me->eulerAngles().y);
    float pitch = -wrapDegrees(head->localEulerAngles().x);  // the head's x is minus the look-up angle
    pitchError = std::atan2(to.y, flat) * kRadToDeg - pitch;
    constexpr float dt = engine::World::kHeadlessFrame;
    m_controls.setAxis("Mouse X", std::clamp(yawError * 0.35f / (kLookSpeed * dt), -4.0f, 4.0f));
    m_controls.setAxis("Mouse Y", std::clamp(pitchError * 0.35f / (kPitchSpeed * dt), -4.0f, 4.0f));
    return true;
}

void Bot::watchEvents() {
    if (Object* gc = m_world.find("GameController")) {
        auto* days = gc->getComponent("startNewDay");
        auto day = days ? engine::readField(*days, "daysCounter") : std::nullopt;
        float d = day ? std::stof(*day) : 0;
        if (d != m_lastDay) {
            if (m_lastDay > 0) {
                ++m_outcome.captures;
                say("caught: the day ends");
            }
            m_lastDay = d;
            m_outcome.days = static_cast<int>(d);
            say("day " + std::to_string(m_outcome.days));
            m_phase = Phase::Plan;
            m_hideButton.clear();
            m_lockedAt.clear();
            m_waitingFor.clear();
        }
    }
    if (Object* her = m_world.find("VexmorParent")) {
        auto* brain = her->getComponent("EnemyAIVexmor");
        auto seen = brain ? engine::readField(*brain, "seePlayer") : std::nullopt;
        bool s = seen && *seen == "true";
        if (s && !m_wasSeen) say("seen");
        m_wasSeen = s;
        if (s) m_lastSeen = now();
    }
}

bool Bot::lockOpenable(const char* lock) const {
    if (!lockPresent(lock)) return false;
    // The door itself comes last: it only opens once the rest are gone.
    if (std::string(lock) == "exitdoor" &&
        std::any_of(kLocks.begin(), kLocks.end() - 1, [&](const LockStep& o) { return lockPresent(o.lock); }))
        return false;
    auto locks = m_world.findAllWithTag(lock);
    return std::any_of(locks.begin(), locks.end(), [&](Object* o) { return !blocked(o); });
}

bool Bot::plan() {
    // What is in the hand goes where it fits first, so he does not swap items back and forth.
    for (const LockStep& l : kLocks)
        if (l.itemTag && holding(l.hand) && lockOpenable(l.lock) &&
            chooseTarget(m_world.findAllWithTag(l.lock), l.lock, "", false))
            return true;
    for (const LockStep& l : kLocks) {
        if (!lockOpenable(l.lock)) continue;
        if (!l.itemTag) {
            if (chooseTarget(m_world.findAllWithTag(l.lock), l.lock, "", false)) return true;
            continue;
        }
        if (chooseTarget(itemsTagged(l.itemTag), l.itemTag, l.hand, true)) return true;
        if (m_waitingFor.insert(l.itemTag).second)
            say(std::string("cannot reach any ") + l.itemTag + " for the " + l.lock + " yet");
    }
    return false;
}

bool Bot::chooseTarget(std::vector<Object*> candidates, const std::string& tag, const char* hand, bool take) {
    std::erase_if(candidates, [&](Object* o) { return blocked(o); });
    std::vector<Vec3> route;
    Object* o = nearest(candidates, &route);
    if (!o) return false;
    m_goal = {o, tag, hand, take, o->position()};
    say("heads for the " + tag);
    if (!planRoute(m_goal.aim)) m_route = std::move(route), m_corner = 1;
    m_phase = Phase::Walk;
    startWalking();
    m_aimTry = 0;
    m_presses = 0;
    m_side = 0;
    m_standAt.reset();
    return true;
}

void Bot::giveUp() {
    m_blocked.push_back({m_goal.target, {}, now() + 40 * kSecond});
    m_phase = Phase::Plan;
    stand();
}

bool Bot::followRoute(float standOff) {
    Object* me = player();
    Vec3 at = me->position();
    if (flatDistance(at, m_goal.aim) < standOff && std::fabs(at.y - m_goal.aim.y) < 3.2f) return true;
    while (m_corner < m_route.size() && flatDistance(at, m_route[m_corner]) < kCornerReached) ++m_corner;
    // At the path's end but not close enough: the thing is beyond what the mesh reaches.
    if (m_corner >= m_route.size()) return true;
    Vec3 corner = m_route[m_corner];
    float yawError = 0, pitchError = 0;
    turnTowards({corner.x, eye().y, corner.z}, yawError, pitchError);
    float ahead = std::fabs(yawError) < 25 ? 1.0f : std::fabs(yawError) < 60 ? 0.4f : 0.0f;
    m_controls.setAxis("Horizontal", 0);
    if (m_doorTapAt > 0) {
        // A door swings toward him as it opens: he steps back, opens it and lets it swing.
        if (now() == m_doorTapAt && shows("OpenDoorButton")) tap("OpenDoorButton");
        m_controls.setAxis("Vertical", now() < m_doorTapAt ? -1.0f : 0.0f);
        if (now() > m_doorTapAt + kSecond) {
            m_doorTapAt = 0;
            // An open door carves the mesh: the way round its leaf is new. A door
            // that stays in his way after three tries is locked: around it.
            if (++m_doorTries >= 3) {
                m_doorTries = 0;
                Vec3 door = (at + corner) * 0.5f;
                if (avoidsLockedDoors({door, door})) {
                    m_lockedAt.push_back({nullptr, door, now() + 60 * kSecond});
                    say("finds a door locked");
                }
            }
            planRoute(m_goal.aim);
        }
        return false;
    }
    m_controls.setAxis("Vertical", ahead);

    // Progress is a shorter way left to go, not being pushed about or a new plan.
    float left = flatDistance(at, corner);
    for (std::size_t i = m_corner + 1; i < m_route.size(); ++i) left += flatDistance(m_route[i - 1], m_route[i]);
    if (left < m_bestLeft - 0.5f) {
        m_bestLeft = left;
        m_lastProgress = now();
        m_doorTries = 0;
    }
    long long stuck = now() - m_lastProgress;
    if (stuck > kSecond / 2 && shows("OpenDoorButton")) m_doorTapAt = now() + kSecond * 2 / 5;
    if (stuck > 3 * kSecond && stuck % (2 * kSecond) == kSecond) {
        // Something the mesh does not know stands at the corner (a door's edge, a
        // leaf): plan again from here, with the corner moved a little to one side.
        planRoute(m_goal.aim);
        if (m_corner < m_route.size()) {
            Vec3 along = m_route[m_corner] - at;
            float len = std::max(0.01f, std::hypot(along.x, along.z));
            float side = (stuck / (2 * kSecond)) % 2 ? 0.45f : -0.45f;
            m_route[m_corner] = m_route[m_corner] + Vec3{-along.z / len * side, 0, along.x / len * side};
        }
    }
    return false;
}

bool Bot::avoidsLockedDoors(const std::vector<Vec3>& route) const {
    for (const Blocked& locked : m_lockedAt)
        for (std::size_t i = 1; i < route.size(); ++i)
            if (locked.until > now() && distanceToSegment(locked.at, route[i - 1], route[i]) < 1.0f) return false;
    return true;
}

// Her waypoints, and the middle of every doorway whose door is not locked.
std::vector<Vec3> Bot::waysThrough() const {
    std::vector<Vec3> out;
    for (int i = 1; i <= 16; ++i)
        if (Object* w = m_world.findAny("Nav" + std::to_string(i))) out.push_back(w->position());
    for (const char* tag : {"innerdoorClosed", "innerdoorOpen"})
        for (Object* door : m_world.findAllWithTag(tag))
            if (auto* leaf = door->getComponent<engine::Collider>())
                out.push_back(door->position() + door->rotation().rotate(leaf->center()));
    return out;
}

// The shortest walk that keeps clear of the doors he found locked today: straight
// there, or by way of one of her waypoints or a doorway.
bool Bot::planRoute(Vec3 to) {
    auto* nav = m_world.system<engine::NavMeshSystem>();
    auto ground = nav ? nav->nearestPoint(to, 2.5f) : std::nullopt;
    if (!ground) return false;
    Vec3 from = player()->position();
    std::vector<Vec3> best = nav->path(from, *ground);
    if (best.empty()) return false;
    if (!avoidsLockedDoors(best)) {
        float bestLength = 1e9f;
        std::vector<Vec3> direct = std::move(best);
        best.clear();
        for (Vec3 viaPoint : waysThrough()) {
            auto viaGround = nav->nearestPoint(viaPoint, 2.5f);
            if (!viaGround) continue;
            std::vector<Vec3> route = nav->path(from, *viaGround);
            std::vector<Vec3> rest = nav->path(*viaGround, *ground);
            if (route.empty() || rest.empty()) continue;
            route.insert(route.end(), rest.begin() + 1, rest.end());
            float length = routeLength(route);
            if (avoidsLockedDoors(route) && length < bestLength) {
                bestLength = length;
                best = std::move(route);
            }
        }
        if (best.empty()) best = std::move(direct);
    }
    m_route = std::move(best);
    m_corner = 1;
    return true;
}

void Bot::startWalking() {
    m_phaseStart = m_lastProgress = now();
    m_bestLeft = 1e9f;
    m_doorTapAt = 0;
}

void Bot::walk() {
    bool there = m_standAt ? (followRoute(0),
                              flatDistance(player()->position(), *m_standAt) < 0.5f || m_corner >= m_route.size())
                           : followRoute(kStandOff);
    if (there) {
        stand();
        m_phase = Phase::Aim;
        m_phaseStart = now();
    } else if (now() - m_lastProgress > 12 * kSecond) {
        say("gives up on the " + m_goal.tag + where(m_goal.aim) + ": no way through");
        giveUp();
    }
}

void Bot::aim() {
    m_controls.setAxis("Vertical", 0);
    m_controls.setAxis("Horizontal", 0);
    float yawError = 0, pitchError = 0;
    turnTowards(m_goal.aim + kAimOffsets[static_cast<std::size_t>(m_aimTry) % kAimOffsets.size()], yawError,
                pitchError);
    long long waited = now() - m_phaseStart;
    bool steady = std::fabs(yawError) < 1.0f && std::fabs(pitchError) < 1.0f;
    if (steady && shows("PickUpButton") && m_tapEnd < 0) {
        tap("PickUpButton");
        ++m_presses;
        m_phase = Phase::Settle;
        m_phaseStart = now();
        return;
    }
    if (waited > kSecond) {
        ++m_aimTry;
        m_phaseStart = now();
        if (m_aimTry >= static_cast<int>(kAimOffsets.size()) && tryAnotherSide()) return;
        if (m_aimTry >= static_cast<int>(kAimOffsets.size())) {
            say("cannot take hold of the " + m_goal.tag + where(m_goal.aim));
            giveUp();
        }
    }
}

// Something stands between him and it: round to another side of it.
bool Bot::tryAnotherSide() {
    auto* nav = m_world.system<engine::NavMeshSystem>();
    while (nav && m_side < 6) {
        float a = static_cast<float>(m_side++) * 1.0472f;
        Vec3 spot = m_goal.aim + Vec3{std::sin(a) * 1.3f, 0, std::cos(a) * 1.3f};
        auto ground = nav->nearestPoint(spot, 2.5f);
        if (!ground || flatDistance(*ground, spot) > 0.3f || !planRoute(*ground)) continue;
        m_standAt = *ground;
        m_aimTry = 0;
        m_phase = Phase::Walk;
        startWalking();
        return true;
    }
    return false;
}

void Bot::settle() {
    stand();
    // A plank and the safe door move for a while after a press.
    long long wait = m_goal.tag == "planka" || m_goal.tag == "safedoor" ? 3 * kSecond : kSecond / 2;
    if (now() - m_phaseStart < wait) return;
    if (m_goal.take) {
        if (holding(m_goal.hand)) {
            ++m_outcome.itemsTaken;
            say("took the " + m_goal.tag);
            m_waitingFor.clear();
            m_phase = Phase::Plan;
        } else {
            m_phase = Phase::Aim;
            m_phaseStart = now();
        }
        return;
    }
    if (m_goal.tag == "exitdoor") {
        m_phase = Phase::Plan;  // the escape, or the door says it cannot open yet
        return;
    }
    if (!lockPresent(m_goal.tag)) {
        ++m_outcome.locksOpened;
        m_outcome.opened.push_back(m_goal.tag);
        say("opened the " + m_goal.tag);
        m_waitingFor.clear();
        m_phase = Phase::Plan;
        return;
    }
    // A plank wants a second press; anything else is tried again from a fresh aim.
    m_phase = Phase::Aim;
    m_phaseStart = now();
    if (m_presses > 4) {
        say("the " + m_goal.tag + " does not give");
        giveUp();
    }
}

std::optional<float> Bot::herWay() const {
    Object* her = m_world.find("VexmorParent");
    Object* me = m_world.findAny("Player");
    auto* nav = m_world.system<engine::NavMeshSystem>();
    if (!her || !me || !nav) return std::nullopt;
    return nav->pathLength(her->position(), me->position());
}

void Bot::findHidingPlaces() {
    for (auto& o : m_world.objects()) {
        auto* volume = o->active() ? o->getComponent("bedTrigger") : nullptr;
        auto button = volume ? engine::readField(*volume, "button") : std::nullopt;
        if (button && !button->empty()) m_hidingPlaces.push_back({o->position(), *button});
    }
}

// Never while she is after him: she would come straight for the place he went into.
bool Bot::hide() {
    if (seenLately()) return false;
    for (const HidingPlace& place : m_hidingPlaces) {
        if (!shows(place.button)) continue;
        tap(place.button);
        m_hideButton = place.button;
        m_phase = Phase::Hidden;
        m_herAwaySince = now();
        say("hides (" + place.button.substr(place.button.rfind('/') + 1) + ")");
        return true;
    }
    return false;
}

bool Bot::seenLately() const {
    return m_lastSeen >= 0 && now() - m_lastSeen < 6 * kSecond;
}

// She is near and has not seen him: under a bed, into a coffin or the car if
// one is at hand. She is after him: away, to wherever he gets before her.
bool Bot::evade() {
    auto way = herWay();
    bool near = way && *way < kHerNear;
    if (way && *way < kHideWithin && !seenLately() && hide()) return true;
    if (!(near || seenLately()) || m_phase == Phase::Flee) return false;
    auto* nav = m_world.system<engine::NavMeshSystem>();
    Object* her = m_world.find("VexmorParent");
    if (!nav || !her) return false;
    std::vector<Vec3> refuges;
    for (const HidingPlace& place : m_hidingPlaces) refuges.push_back(place.at);
    for (int i = 1; i <= 16; ++i)
        if (Object* w = m_world.findAny("Nav" + std::to_string(i))) refuges.push_back(w->position());
    const Vec3* best = nullptr;
    float bestLead = -1e9f;
    for (const Vec3& at : refuges) {
        auto mine = nav->pathLength(player()->position(), at);
        auto hers = nav->pathLength(her->position(), at);
        if (!mine || *mine < 4) continue;
        float lead = (hers ? *hers : 100) - *mine;
        if (lead > bestLead) bestLead = lead, best = &at;
    }
    if (!best || !planRoute(*best)) return false;
    m_goal = {nullptr, "refuge", "", false, *best};
    m_phase = Phase::Flee;
    startWalking();
    if (!m_fleeing) say("runs from her");
    m_fleeing = true;
    return true;
}

void Bot::flee() {
    auto way = herWay();
    if (way && *way < kHerGone && !seenLately() && hide()) return;
    bool arrived = followRoute(0.5f);
    bool safe = !seenLately() && (!way || *way > kHerGone);
    // Where to run is chosen afresh every second, as she moves.
    if (arrived || safe || now() - m_phaseStart > kSecond) {
        stand();
        m_phase = Phase::Plan;
        if (safe) m_fleeing = false;
    }
}

void Bot::stayHidden() {
    stand();
    auto way = herWay();
    if (way && *way < kHerGone) m_herAwaySince = now();
    if (now() - m_herAwaySince > 4 * kSecond && shows(m_hideButton)) {
        tap(m_hideButton);
        say("comes out");
        m_hideButton.clear();
        m_phase = Phase::Plan;
    }
}

void Bot::step() {
    if (m_tapEnd >= 0 && now() >= m_tapEnd) {
        m_controls.feedTouch(0, engine::TouchPhase::Ended, m_tapAt.x, m_tapAt.y);
        m_tapEnd = -1;
    }
    const std::string& scene = m_world.activeScene();
    if (scene == "EndScene" && !m_outcome.escaped) {
        m_outcome.escaped = true;
        say("escaped");
    } else if (scene != "Scene" && scene != "EndScene" && m_hadControl && !m_outcome.escaped) {
        m_outcome.gameOver = true;
        say("game over");
    }
    if (finished() || scene != "Scene") return;
    watchEvents();
    if (m_phase == Phase::Hidden) return stayHidden();
    bool control = shows("HUD/JoystickParent");
    if (!control || m_tapEnd >= 0) {
        if (!control) stand();
        return;
    }
    if (!m_hadControl) {
        m_hadControl = true;
        m_planks = static_cast<int>(m_world.findAllWithTag("planka").size());
        findHidingPlaces();
    }
    if (m_phase != Phase::Settle && evade()) return;
    switch (m_phase) {
        case Phase::Plan:
            if (!plan()) stand();
            break;
        case Phase::Walk:
            walk();
            break;
        case Phase::Aim:
            aim();
            break;
        case Phase::Settle:
            settle();
            break;
        case Phase::Flee:
            flee();
            break;
        case Phase::Hidden:
            break;
    }
}

}  // namespace autoplay
