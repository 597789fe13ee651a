#include "app/autoplay/Bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/FieldAccess.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Graphic.h"

namespace autoplay {

using engine::Object;
using engine::Vec3;

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr long long kSecond = 60;  // headless frames
constexpr float kStandOff = 1.6f;  // horizontal distance he stops from what he wants to reach
constexpr float kCornerReached = 0.45f;
constexpr float kLookSpeed = 150 * 1.2f;     // degrees a second of turn per unit of "Mouse X"
constexpr float kPitchSpeed = 75 * 1.2f;     // the same of "Mouse Y"
constexpr float kHideWithin = 24;            // the farthest walk to a hiding place when she comes
constexpr float kHideLead = 6;               // he gets there this much before her, or he runs
constexpr float kHerGone = 20;               // she is this far and out of sight for a while: come out
constexpr float kPassHer = 9;                // a walk that comes this close by her waits
constexpr long long kLongestWait = 90 * 60;  // frames he waits for her to pass before he goes all the same
constexpr float kPutDownBeforeWell = 5;      // how far from the well he puts down what he holds
constexpr const char* kDropButton = "HUD/ActionButtons/DropButtonHolder/DropObjectButton";
constexpr const char* kTrapButton = "HUD/ActionButtons/TrapButton";
constexpr const char* kCrouchButton = "HUD/CrouchButtonParent/PlayerHukarSigButton";
constexpr float kFullStride = 5;         // his forward speed once he has stood up from a crouch
constexpr float kBodyOverFloor = 1.39f;  // his body's middle over the floor he stands on
constexpr float kSeenOnTheWay = 100;     // a refuge she would watch him run to comes after all others
constexpr int kHoldFinger = 1;  // a held button keeps its own finger, so taps go on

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
// The last ones reach up a door, past a plank still hanging across it.
constexpr std::array<Vec3, 8> kAimOffsets = {{{0, 0.02f, 0},
                                              {0, 0.12f, 0},
                                              {0, -0.1f, 0},
                                              {0.12f, 0, 0},
                                              {-0.12f, 0, 0},
                                              {0, 0, 0.12f},
                                              {0, 1.6f, 0},
                                              {0, 2.2f, 0}}};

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

// Whether some leg of the walk passes the spot closer than within, across the floor.
bool comesBy(const std::vector<Vec3>& route, Vec3 spot, float within) {
    for (std::size_t i = 1; i < route.size(); ++i)
        if (distanceToSegment(spot, route[i - 1], route[i]) < within) return true;
    return false;
}

// Whether the walk from a to b passes through the doorway from c to d, on the same storey.
bool crosses(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    if (std::fabs(a.y - c.y) > 2.5f && std::fabs(b.y - c.y) > 2.5f) return false;
    auto side = [](Vec3 p, Vec3 q, Vec3 r) { return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x); };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

bool under(const Object* o, const Object* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// How near the middle of a box on the floor he may come: half its widest
// side and a little more.
float roomAround(const engine::BoxCollider& box) {
    return std::max(box.size().x, box.size().z) * 0.5f + 0.45f;
}

}  // namespace

Bot::Bot(engine::World& world, engine::InputRecorder& controls, std::ostream& log)
    : m_world(world), m_controls(controls), m_log(log) {
    // The farthest she sees a standing player on the difficulty he plays.
    int difficulty = world.settings().getInt("DiffData");
    m_sightRange = difficulty == 1 ? 14.2f : difficulty == 0 ? 26.5f : 28.3f;
    // The faster she runs on a difficulty, the further off she is too near.
    m_herNear = difficulty == 1 ? 12.0f : difficulty == 0 ? 16.0f : difficulty == 2 ? 20.0f : 26.0f;
}

Object* Bot::player() const {
    return m_world.find("Player");
}

// Where he stands on the floor the paths know; up on a piece of furniture,
// the nearest floor beside it.
Vec3 Bot::standing() const {
    Vec3 at = player()->position();
    auto* nav = m_world.system<engine::NavMeshSystem>();
    auto floor = nav ? nav->nearestPoint(at, 3.0f) : std::nullopt;
    return floor ? *floor : at;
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
        if (!under(o, me) && !blocked(o) && !inTheWell(o)) out.push_back(o);
    return out;
}

// Down in the well's bucket: out of reach until the bucket is wound up.
bool Bot::inTheWell(const Object* item) const {
    auto wells = m_world.findAllWithTag("brunn");
    return atTheWell(item->position()) && std::any_of(wells.begin(), wells.end(), [&](const Object* w) {
               return item->position().y < w->position().y - 3;
           });
}

bool Bot::atTheWell(Vec3 at) const {
    auto wells = m_world.findAllWithTag("brunn");
    return std::any_of(wells.begin(), wells.end(),
                       [&](const Object* w) { return flatDistance(w->position(), at) < 2.5f; });
}

// Where he stands for something: the floor under it, or under a thing hung high (the well's crank).
std::optional<Vec3> Bot::ground(Vec3 at) const {
    auto* nav = m_world.system<engine::NavMeshSystem>();
    if (!nav) return std::nullopt;
    if (auto floor = nav->nearestPoint(at, 2.5f)) return floor;
    return nav->nearestPoint(at - Vec3{0, 3.5f, 0}, 2.5f);
}

Object* Bot::nearest(const std::vector<Object*>& candidates, std::vector<Vec3>* route) const {
    auto* nav = m_world.system<engine::NavMeshSystem>();
    Object* me = player();
    if (!nav || !me) return nullptr;
    Object* best = nullptr;
    float bestLength = 1e9f;
    // She may stand still for good: after a while he goes by her all the same.
    bool patient = m_waitingForHer < 0 || now() - m_waitingForHer < kLongestWait;
    for (Object* o : candidates) {
        auto floor = ground(o->position());
        if (!floor) continue;
        std::vector<Vec3> corners = nav->path(standing(), *floor);
        if (corners.empty()) continue;
        if (patient && passesHer(corners)) {
            m_herInTheWay = true;
            continue;
        }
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

// A finger down on the middle of a picture.
bool Bot::press(const std::string& picture, int finger) {
    Object* o = m_world.findAny(picture);
    auto* g = o ? o->getComponent<engine::Graphic>() : nullptr;
    if (!g) return false;
    const engine::Input& in = m_world.input();
    engine::ScreenRect r = g->screenRect(in.screenWidth, in.screenHeight);
    Vec3& at = finger == kHoldFinger ? m_holdAt : m_tapAt;
    at = {r.x + r.w / 2, r.y + r.h / 2, 0};
    m_controls.feedTouch(finger, engine::TouchPhase::Began, at.x, at.y);
    return true;
}

void Bot::tap(const std::string& picture) {
    if (press(picture, 0)) m_tapEnd = now() + 1;
}

void Bot::release() {
    if (!m_holding) return;
    m_controls.feedTouch(kHoldFinger, engine::TouchPhase::Ended, m_holdAt.x, m_holdAt.y);
    m_holding = false;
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
            release();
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
        if (s && !m_wasSeen) {
            auto way = herWay();
            say("seen, " + std::to_string(static_cast<int>(way ? *way : -1)) + " from her" +
                where(player()->position()) + "; she" + where(her->position()));
        }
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
    // While she stands in the way to where it fits, he waits with it rather than swap it for another.
    m_herInTheWay = false;
    for (const LockStep& l : kLocks) {
        if (!l.itemTag || !holding(l.hand) || !lockOpenable(l.lock)) continue;
        if (chooseTarget(m_world.findAllWithTag(l.lock), l.lock, "", false)) return true;
        if (m_herInTheWay) return waitForHer();
    }
    for (const LockStep& l : kLocks) {
        if (!lockOpenable(l.lock)) continue;
        if (!l.itemTag) {
            if (chooseTarget(m_world.findAllWithTag(l.lock), l.lock, "", false)) return true;
            continue;
        }
        if (chooseTarget(itemsTagged(l.itemTag), l.itemTag, l.hand, true) || workMachineFor(l.itemTag)) return true;
        if (m_waitingFor.insert(l.itemTag).second)
            say(std::string("cannot reach any ") + l.itemTag + " for the " + l.lock + " yet");
    }
    return m_herInTheWay ? waitForHer() : false;
}

bool Bot::waitForHer() {
    if (m_waitingForHer < 0) {
        m_waitingForHer = now();
        say("waits for her to pass");
    }
    return false;
}

bool Bot::chooseTarget(std::vector<Object*> candidates, const std::string& tag, const char* hand, bool take) {
    std::erase_if(candidates, [&](Object* o) { return blocked(o); });
    std::vector<Vec3> route;
    Object* o = nearest(candidates, &route);
    if (!o) return false;
    m_goal = {o, tag, hand, take, o->position()};
    m_waitingForHer = -1;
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

bool Bot::chooseMachine(const std::string& tag, const char* button, const char* puts, bool hold) {
    if (!chooseTarget(m_world.findAllWithTag(tag), tag, "", false)) return false;
    m_goal.button = button;
    m_goal.puts = puts;
    m_goal.hold = hold;
    m_goal.machine = true;
    return true;
}

// The safe's key lies in the melon the guillotine cuts, the padlock's key in
// the well's bucket: he works the machine that gives it up.
bool Bot::workMachineFor(const std::string& itemTag) {
    if (itemTag == "safekey") {
        if (shows("MelonInPlace")) return chooseMachine("giljotinspak", "OpenDoorButton", nullptr, false);
        if (holding("melon")) return chooseMachine("giljocutarea", "PickUpButton", "melon", false);
        // The other machine's part stays in hand: swapping the two back and forth gets neither worked.
        return !holding("brunnsvev") && chooseTarget(itemsTagged("melon"), "melon", "melon", true);
    }
    if (itemTag == "hanglockkey") {
        if (!m_world.findAllWithTag("brunnsvev").empty())
            return chooseMachine("brunnsvev", "BrunnsVevButton", nullptr, true);
        if (holding("brunnsvev")) return chooseMachine("brunn", "PickUpButton", "brunnsvev", false);
        return !holding("melon") && chooseTarget(itemsTagged("brunnsvevpickup"), "brunnsvevpickup", "brunnsvev", true);
    }
    return false;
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

// A walk that takes him close by her (while she walks her rounds, slowly) waits.
bool Bot::passesHer(const std::vector<Vec3>& route) const {
    Object* her = m_world.find("VexmorParent");
    return her && comesBy(route, her->position(), kPassHer);
}

// The walk keeps clear of the doors he found locked today and goes through no door tagged locked.
bool Bot::avoidsLockedDoors(const std::vector<Vec3>& route) const {
    for (const Blocked& locked : m_lockedAt)
        if (locked.until > now() && comesBy(route, locked.at, 1.0f)) return false;
    // A door tagged locked: only a key or her hand opens it.
    for (Object* door : m_world.findAllWithTag("innerdoorLocked")) {
        auto* leaf = door->getComponent<engine::BoxCollider>();
        if (!leaf) continue;
        Vec3 middle = door->position() + door->rotation().rotate(leaf->center());
        Vec3 across = door->rotation().rotate(leaf->size().x > leaf->size().z ? Vec3{leaf->size().x * 0.5f, 0, 0}
                                                                              : Vec3{0, 0, leaf->size().z * 0.5f});
        for (std::size_t i = 1; i < route.size(); ++i)
            if (crosses(route[i - 1], route[i], middle - across, middle + across)) return false;
    }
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
    auto floor = ground(to);
    if (!nav || !floor) return false;
    Vec3 from = standing();
    std::vector<Vec3> best = nav->path(from, *floor);
    if (best.empty()) return false;
    if (!avoidsLockedDoors(best)) {
        float bestLength = 1e9f;
        std::vector<Vec3> direct = std::move(best);
        best.clear();
        for (Vec3 viaPoint : waysThrough()) {
            auto viaGround = nav->nearestPoint(viaPoint, 2.5f);
            if (!viaGround) continue;
            std::vector<Vec3> route = nav->path(from, *viaGround);
            std::vector<Vec3> rest = nav->path(*viaGround, *floor);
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
    stepAround();
    m_corner = 1;
    return true;
}

std::vector<Bot::Spot> Bot::creakingFloors() const {
    std::vector<Spot> spots;
    for (const char* group : {"House/KnarrandeGolv", "House/KnarrandeGolvExtreme"}) {
        Object* zones = m_world.findAny(group);
        if (!zones || !zones->active()) continue;
        for (Object* zone : zones->children())
            if (auto* box = zone->getComponent<engine::BoxCollider>())
                spots.push_back({zone->position(), roomAround(*box)});
    }
    return spots;
}

// Bear traps and the floors that creak for her: small, so he steps round them
// beside the straight way, on whichever side the floor is.
std::vector<Bot::Spot> Bot::spotsToStepRound() const {
    std::vector<Spot> spots;
    for (Object* trap : m_world.findAllWithTag("beartrap")) spots.push_back({trap->position(), 1.2f});
    // Loose furniture: walked into, it tips over or knocks down what stands on it, and she hears it.
    Object* me = player();
    for (auto& o : m_world.objects()) {
        auto* body = o->active() ? o->getComponent<engine::Rigidbody>() : nullptr;
        auto* box = body && !body->isKinematic ? o->getComponent<engine::BoxCollider>() : nullptr;
        if (box && !under(o.get(), me) && std::fabs(o->position().y - me->position().y) < 3)
            spots.push_back({o->position(), roomAround(*box)});
    }
    std::vector<Spot> creaking = creakingFloors();
    spots.insert(spots.end(), creaking.begin(), creaking.end());
    return spots;
}

// A corner beside the spot, on the floor, from which both legs of the walk keep clear of it.
std::optional<Vec3> Bot::besideSpot(const Spot& spot, Vec3 a, Vec3 b) const {
    auto* nav = m_world.system<engine::NavMeshSystem>();
    Vec3 along{b.x - a.x, 0, b.z - a.z};
    float len = std::max(0.01f, std::hypot(along.x, along.z));
    Vec3 side{-along.z / len, 0, along.x / len};
    for (float sign : {1.0f, -1.0f}) {
        Vec3 by = spot.at + side * (sign * (spot.radius + 0.3f));
        by.y = a.y;
        auto floor = nav->nearestPoint(by, 1.0f);
        if (!floor || flatDistance(*floor, by) > 0.2f) continue;
        if (distanceToSegment(spot.at, a, *floor) < spot.radius || distanceToSegment(spot.at, *floor, b) < spot.radius)
            continue;
        if (nav->isOnMesh((a + *floor) * 0.5f, 0.3f) && nav->isOnMesh((*floor + b) * 0.5f, 0.3f)) return floor;
    }
    return std::nullopt;
}

// Each spot the walk brushes is stepped round once, by one corner beside it.
void Bot::stepAround() {
    if (!m_world.system<engine::NavMeshSystem>()) return;
    const std::vector<Spot> spots = spotsToStepRound();
    std::vector<bool> passed(spots.size(), false);
    for (std::size_t i = 1; i < m_route.size(); ++i) {
        for (std::size_t k = 0; k < spots.size(); ++k) {
            const Spot& spot = spots[k];
            Vec3 a = m_route[i - 1], b = m_route[i];
            if (passed[k] || distanceToSegment(spot.at, a, b) >= spot.radius) continue;
            passed[k] = true;
            // He goes there, or to something beside it.
            if (flatDistance(spot.at, m_route.back()) < spot.radius + 1.5f) continue;
            if (auto by = besideSpot(spot, a, b)) m_route.insert(m_route.begin() + static_cast<std::ptrdiff_t>(i), *by);
        }
    }
}

void Bot::startWalking() {
    m_phaseStart = m_lastProgress = now();
    m_bestLeft = 1e9f;
    m_doorTapAt = 0;
}

void Bot::walk() {
    // Taking what the bucket brings up puts down what he holds, over the shaft:
    // he lays it on the floor a few steps before the well instead.
    if (m_goal.take && atTheWell(m_goal.aim) && shows(kDropButton) && now() - m_putDownAt > kSecond &&
        flatDistance(player()->position(), m_goal.aim) < kPutDownBeforeWell) {
        stand();
        tap(kDropButton);
        m_putDownAt = now();
        say("puts down what he holds before the well");
        return;
    }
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
    if (steady && shows(m_goal.button) && m_tapEnd < 0 && m_goal.hold) {
        m_holding = press(m_goal.button, kHoldFinger);
        say("holds the " + std::string(m_goal.button) + " at the " + m_goal.tag);
        m_phase = Phase::Wind;
        m_phaseStart = now();
        return;
    }
    if (steady && shows(m_goal.button) && m_tapEnd < 0) {
        tap(m_goal.button);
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
    // Six sides close by, then six further out (round a machine's body).
    while (nav && m_side < 12) {
        float a = static_cast<float>(m_side % 6) * 1.0472f;
        float r = m_side++ < 6 ? 1.3f : 2.3f;
        Vec3 spot = m_goal.aim + Vec3{std::sin(a) * r, 0, std::cos(a) * r};
        auto floor = ground(spot);
        if (!floor || flatDistance(*floor, spot) > 0.3f || !planRoute(*floor)) continue;
        m_standAt = *floor;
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
    if (m_goal.puts) {
        if (!holding(m_goal.puts)) {
            say(std::string("lays the ") + m_goal.puts + " in the " + m_goal.tag);
            m_waitingFor.clear();
            m_phase = Phase::Plan;
            return;
        }
    } else if (m_goal.tag == "exitdoor") {
        m_phase = Phase::Plan;  // the escape, or the door says it cannot open yet
        return;
    }
    if (m_goal.machine && !lockPresent(m_goal.tag)) {
        say("works the " + m_goal.tag);
        m_waitingFor.clear();
        m_phase = Phase::Plan;
        return;
    }
    if (!m_goal.puts && !m_goal.machine && !lockPresent(m_goal.tag)) {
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

// Winding: he keeps looking at the crank until the button goes (the bucket is up).
void Bot::wind() {
    stand();
    float yawError = 0, pitchError = 0;
    turnTowards(m_goal.aim, yawError, pitchError);
    if (shows(m_goal.button) && now() - m_phaseStart < 20 * kSecond) return;
    release();
    say("lets go of the " + std::string(m_goal.button));
    m_phase = Phase::Plan;
}

Object* Bot::trapHoldingMe() const {
    Object* me = m_world.findAny("Player");
    if (!me) return nullptr;
    for (Object* trap : m_world.findAllWithTag("BearTrapActivated"))
        if (flatDistance(trap->position(), me->position()) < 2) return trap;
    return nullptr;
}

// Caught in a trap: he looks down at it and holds the release button until it opens.
void Bot::freeFromTrap(Object& trap) {
    stand();
    float yawError = 0, pitchError = 0;
    // The jaws, a hand's breadth over the floor: a look at the trap's foot meets the floor
    // first. A railing or a leg in the way: another part of it, in turn.
    constexpr std::array<Vec3, 5> kTrapParts = {
        {{0, 0.06f, 0}, {0.3f, 0.06f, 0}, {-0.3f, 0.06f, 0}, {0, 0.06f, 0.3f}, {0, 0.06f, -0.3f}}};
    turnTowards(trap.position() + kTrapParts[static_cast<std::size_t>(now() / kSecond) % kTrapParts.size()], yawError,
                pitchError);
    Object* button = m_world.findAny(kTrapButton);
    auto* picture = button ? button->getComponent<engine::Graphic>() : nullptr;
    if (!m_holding && button && button->active() && picture && picture->enabled()) {
        m_holding = press(kTrapButton, kHoldFinger);
        say("caught in a trap: holds the TrapButton");
    }
}

std::optional<float> Bot::herWay() const {
    Object* her = m_world.find("VexmorParent");
    Object* me = m_world.findAny("Player");
    auto* nav = m_world.system<engine::NavMeshSystem>();
    if (!her || !me || !nav) return std::nullopt;
    return nav->pathLength(her->position(), me->position());
}

// A place on a creaking floor is left out: coming out of it, he would call her
// back each time.
void Bot::findHidingPlaces() {
    std::vector<Spot> creaking = creakingFloors();
    for (auto& o : m_world.objects()) {
        auto* volume = o->active() ? o->getComponent("bedTrigger") : nullptr;
        auto button = volume ? engine::readField(*volume, "button") : std::nullopt;
        bool creaks = std::any_of(creaking.begin(), creaking.end(), [&](const Spot& c) {
            return flatDistance(c.at, o->position()) < c.radius + 1 && std::fabs(c.at.y - o->position().y) < 2.5f;
        });
        if (button && !button->empty() && !creaks) m_hidingPlaces.push_back({o->position(), *button});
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

// Nothing stands between her eyes and him, and he is not far past the range
// she sees at on this difficulty: were she to turn, she would see him.
bool Bot::inHerSight() const {
    Object* me = player();
    return me && inHerSight(me->position(), me);
}

// The same for a point of a walk: nothing between her eyes and him standing there.
bool Bot::inHerSight(Vec3 at, const Object* me) const {
    Object* eyes = m_world.findAny("VexmorParent/VexmorEyes");
    auto* physics = engine::PhysicsWorld::of(m_world);
    if (!eyes || !physics || !eyes->active()) return false;
    Vec3 from = eyes->position();
    if ((at - from).length() > m_sightRange + 4) return false;
    auto hit = physics->linecast(from, at);
    return !hit || hit->object == me;
}

// A walk she could watch him take: some stretch of it lies open to her eyes.
bool Bot::inHerSightOnTheWay(const std::vector<Vec3>& route) const {
    Object* me = player();
    for (std::size_t i = 1; i < route.size(); ++i) {
        Vec3 a = route[i - 1], b = route[i];
        int steps = std::max(1, static_cast<int>((b - a).length() / 2));
        for (int k = 1; k <= steps; ++k) {
            Vec3 at = a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps));
            if (inHerSight(at + Vec3{0, kBodyOverFloor, 0}, me)) return true;
        }
    }
    return false;
}

// She comes near, or could see him: time to be somewhere else.
bool Bot::inDanger() const {
    auto way = herWay();
    return (way && *way < m_herNear) || inHerSight();
}

// Walks to the place (a hiding place, or one of her waypoints when he must run)
// he reaches best before her.
bool Bot::getAway(bool toHide) {
    auto* nav = m_world.system<engine::NavMeshSystem>();
    Object* her = m_world.find("VexmorParent");
    if (!nav || !her) return false;
    std::vector<Vec3> places;
    for (const HidingPlace& place : m_hidingPlaces) places.push_back(place.at);
    if (!toHide)
        for (int i = 1; i <= 16; ++i)
            if (Object* w = m_world.findAny("Nav" + std::to_string(i))) places.push_back(w->position());
    const Vec3* best = nullptr;
    float bestScore = -1e9f;
    for (const Vec3& at : places) {
        auto mine = nav->pathLength(player()->position(), at);
        auto hers = nav->pathLength(her->position(), at);
        if (!mine || (!toHide && *mine < 4)) continue;
        float lead = (hers ? *hers : 100) - *mine;
        // A hiding place is for when he gets there well before her, the nearer the better.
        if (toHide && (lead < kHideLead || *mine > kHideWithin)) continue;
        float score = toHide ? -*mine : lead;
        // Running where she can watch him go brings on the chase he runs from.
        if (!toHide && inHerSightOnTheWay(nav->path(player()->position(), at))) score -= kSeenOnTheWay;
        if (score > bestScore) bestScore = score, best = &at;
    }
    if (!best || !planRoute(*best)) return false;
    m_goal = {nullptr, toHide ? "hiding place" : "refuge", "", false, *best};
    m_phase = Phase::Flee;
    startWalking();
    if (!m_fleeing) say(toHide ? "goes to hide" : "runs from her");
    m_fleeing = true;
    return true;
}

// She is near or in view and has not seen him: under a bed, into a coffin or
// the car, at hand or the nearest he gets to well before her. She is after
// him, or no such place: away, to wherever he gets before her.
bool Bot::evade() {
    if (m_phase == Phase::Flee) return false;
    bool chased = seenLately();
    if (!chased && !inDanger()) {
        m_fleeing = false;
        return false;
    }
    m_lastDanger = now();
    if (!chased && (hide() || getAway(true))) return true;
    return getAway(false);
}

// Where to go is chosen afresh every second, as she moves; he goes back to his
// plans once she has been out of his way for a few seconds.
void Bot::flee() {
    if (inDanger()) m_lastDanger = now();
    if (!seenLately() && hide()) return;
    bool arrived = followRoute(0.5f);
    if (m_doorTapAt > 0) return;  // a door to open first
    if (!arrived && now() - m_phaseStart < kSecond) return;
    stand();
    bool chased = seenLately();
    if (!chased && now() - m_lastDanger > 3 * kSecond) {
        m_phase = Phase::Plan;
        m_fleeing = false;
        return;
    }
    if (!(!chased && getAway(true)) && !getAway(false)) m_phase = Phase::Plan;
}

// Out once she has been far and out of sight for a while.
void Bot::stayHidden() {
    stand();
    auto way = herWay();
    if ((way && *way < kHerGone) || inDanger()) m_herAwaySince = now();
    if (now() - m_herAwaySince > 4 * kSecond && shows(m_hideButton)) {
        tap(m_hideButton);
        say("comes out");
        m_hideButton.clear();
        m_phase = Phase::Plan;
    }
}

// He wakes at a slow walk (4); crouching and standing up again gives him his
// full stride, faster than she chases on Normal. Crouched, he stands up.
bool Bot::standTall() {
    Object* button = m_world.findAny(kCrouchButton);
    auto* crawl = button && button->active() ? button->getComponent("playerCrawl") : nullptr;
    auto* movement = player()->getComponent("FPSControllerNEW");
    if (!crawl || !movement) return false;
    auto crouching = engine::readField(*crawl, "PlayerHukarSig");
    auto speed = engine::readField(*movement, "forwardSpeed");
    float stride = speed ? std::stof(*speed) : kFullStride;
    if (crouching == "true" || (stride > 0 && stride < kFullStride)) {
        stand();
        // A tap takes a frame to land: one at a time.
        if (now() - m_crouchTapAt > 5) {
            tap(kCrouchButton);
            m_crouchTapAt = now();
        }
        return true;
    }
    return false;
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
    if (Object* trap = trapHoldingMe()) return freeFromTrap(*trap);
    if (m_holding && m_phase != Phase::Wind) release();  // out of the trap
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
    if (m_phase != Phase::Settle && !m_holding && standTall()) return;
    if (m_phase != Phase::Settle && evade()) return release();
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
        case Phase::Wind:
            wind();
            break;
        case Phase::Flee:
            flee();
            break;
        case Phase::Hidden:
            break;
    }
}

}  // namespace autoplay
