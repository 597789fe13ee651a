/*
 * Steps named keyframe clips once per frame and writes their weighted blend to the object and its
 * children. Starting, cross-fading and stopping a clip only edit its entry in m_states; the pose
 * changes in lateUpdate, which first moves time and weight for the live states, firing the events
 * they pass, and then blends them in one pass. An entry is made on the first request for a clip
 * and kept from then on, so a pointer to it stays valid as long as the player does.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldAccess.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Linear between keys, held before the first and after the last.
void sample(const ClipTrack& track, float t, float out[4]) {
    const auto& k = track.keys;
    // With no keys, out keeps the defaults the caller put there.
    if (k.empty()) return;
    // Finds the first key strictly later than t, so keys must be sorted by time. With keys 10 at 0
    // s and 20 at 2 s, t = 0.5 gives f = 0.25 and a result of 12.5.
    auto next = std::upper_bound(k.begin(), k.end(), t, [](float v, const ClipTrack::Key& key) { return v < key.time; });
    if (next == k.begin()) {
        std::copy(k.front().value, k.front().value + 4, out);
        return;
    }
    if (next == k.end()) {
        std::copy(k.back().value, k.back().value + 4, out);
        return;
    }
    const auto& a = *(next - 1);
    const auto& b = *next;
    float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1;
    for (int i = 0; i < 4; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
}

// Walks a slash-separated path one child name at a time: "Arm/Hand" looks up Arm, then Hand under
// it. Returns null as soon as a step is not found.
Object* descend(Object* from, const std::string& path) {
    std::size_t start = 0;
    while (from && start < path.size()) {
        std::size_t next = path.find('/', start);
        from = from->findChild(path.substr(start, next == std::string::npos ? std::string::npos : next - start));
        start = next == std::string::npos ? path.size() : next + 1;
    }
    return from;
}

}  // namespace

void Animation::describe(Fields& f) {
    f("clips", clips);
    f("defaultClip", defaultClip);
    f("defaultFadeTime", defaultFadeTime);
    f.method("stop", [this] { stop(); });
}

void Animation::onEnable() {
    if (!defaultClip.empty()) play(defaultClip);
}

Animation::State* Animation::state(const std::string& clip) {
    if (std::find(clips.begin(), clips.end(), clip) == clips.end()) return nullptr;
    const ClipDef* def = world().clip(clip);
    if (!def) return nullptr;
    auto [it, added] = m_states.try_emplace(clip);
    // The clip's own wrap mode is only the starting value; a wrap set on the state later survives
    // further calls.
    if (added) it->second.wrap = def->wrap;
    return &it->second;
}

// Needs a clip that state() accepts, as the result is dereferenced unchecked; both callers test
// that first. A clip that is already playing keeps its time, and one with negative speed starts
// from its end.
Animation::State& Animation::start(const std::string& clip, const ClipDef& def) {
    State& s = *state(clip);
    if (!s.playing) s.time = s.speed < 0 ? def.length : 0;
    s.playing = true;
    return s;
}

void Animation::play(const std::string& clip) {
    State* s = state(clip);
    if (!s) return;
    for (auto& [name, other] : m_states)
        if (name != clip) other.playing = false, other.weight = 0;
    start(clip, *world().clip(clip));
    // Ends any fade in progress: a clip caught at weight 0.4 jumps straight to 1.
    s->weight = 1;
    s->fadeRate = 0;
}

void Animation::crossFade(const std::string& clip, float fadeTime) {
    State* s = state(clip);
    if (!s) return;
    if (fadeTime < 0) fadeTime = defaultFadeTime;
    // Weight change per second: a 0.5 s fade gives 2, so a 0.1 s frame moves the weight by 0.2. A
    // zero fade time uses a rate so large that the clamp in advance() completes it in the next
    // frame of ordinary length.
    float rate = fadeTime > 0 ? 1.0f / fadeTime : 1e9f;
    for (auto& [name, other] : m_states)
        if (name != clip && other.playing) other.fadeRate = -rate;
    // A clip that is still playing, perhaps halfway through fading out, fades in from its current
    // weight instead of dropping to 0.
    if (!s->playing) s->weight = 0;
    start(clip, *world().clip(clip));
    s->fadeRate = rate;
}

bool Animation::isPlaying(std::string_view clip) const {
    auto it = m_states.find(clip);
    return it != m_states.end() && it->second.playing;
}

bool Animation::isPlaying() const {
    return std::any_of(m_states.begin(), m_states.end(), [](auto& kv) { return kv.second.playing; });
}

void Animation::stop() {
    for (auto& [name, s] : m_states) stop(name);
}

// Rewinds the clip and takes it out of the blend, but writes no pose: targets stay as last
// applied.
void Animation::stop(const std::string& clip) {
    auto it = m_states.find(clip);
    if (it == m_states.end()) return;
    it->second.playing = false;
    it->second.weight = 0;
    it->second.time = 0;
}

void Animation::fireEvents(const ClipDef& def, float from, float to) {
    // The range is open at one end, so an event on the border of two steps belongs to one of them:
    // going 0.4, 0.5, 0.6, an event at 0.5 fires in the first step only.
    float lo = std::min(from, to), hi = std::max(from, to);
    for (const ClipEvent& e : def.events) {
        // Forwards an event fires once its time is passed; backwards, once it is reached again.
        bool passed = from <= to ? (e.time > lo && e.time <= hi) || (from == 0 && e.time == 0 && to > 0)
                                 : e.time >= lo && e.time < hi;
        if (!passed) continue;
        for (auto& c : object().components())
            if (c->activeAndEnabled()) callMethod(*c, e.method);
    }
}

void Animation::advance(const std::string& name, State& s, const ClipDef& def, float dt) {
    s.weight = std::clamp(s.weight + s.fadeRate * dt, 0.0f, 1.0f);
    // Checked before time moves, so a clip that has just faded out fires no events in this frame.
    if (s.fadeRate < 0 && s.weight <= 0) {
        stop(name);
        return;
    }
    if (s.fadeRate > 0 && s.weight >= 1) s.fadeRate = 0;
    float length = def.length;
    float before = s.time;
    float t = s.time + dt * s.speed;
    switch (s.wrap) {
        case WrapMode::Loop:
            // With length 2, a step from 1.9 to 2.1 fires events up to 2, wraps t to 0.1, then
            // fires those from 0 to 0.1 below.
            if (length > 0 && (t >= length || t < 0)) {
                // Events up to the seam, then from the other end.
                fireEvents(def, before, s.speed >= 0 ? length : 0);
                before = s.speed >= 0 ? 0 : length;
                t = std::fmod(t, length);
                if (t < 0) t += length;
                if (s.speed >= 0 && t == 0) before = -1;
            }
            break;
        case WrapMode::PingPong:
            // Reflects the overshoot and turns round: with length 2, t = 2.3 becomes 1.7 and speed
            // changes sign.
            if (length > 0 && (t > length || t < 0)) {
                fireEvents(def, before, t > length ? length : 0);
                before = t > length ? length : 0;
                t = t > length ? 2 * length - t : -t;
                s.speed = -s.speed;
            }
            break;
        case WrapMode::ClampForever:
            // The state stays playing, so the end pose is written again every frame and keeps its
            // share of the blend.
            t = std::clamp(t, 0.0f, length);
            break;
        case WrapMode::Once:
            if (t > length || t < 0) {
                // Played once it ends on its last frame, or on its first when played backwards.
                t = std::clamp(t, 0.0f, length);
                fireEvents(def, before, t);
                s.time = t;
                s.playing = false;
                // Playing is already off, so this flag is what lets apply() pose the final frame.
                s.endedThisFrame = true;
                return;
            }
            break;
    }
    fireEvents(def, before, t);
    s.time = t;
}

void Animation::lateUpdate() {
    float dt = world().time().deltaTime;
    bool anyPosed = false;
    for (auto& [name, s] : m_states) {
        // Most players hold many clips and play none: no lookup for those.
        if (!s.playing && !s.endedThisFrame) continue;
        const ClipDef* def = world().clip(name);
        if (!def) continue;
        if (s.playing) advance(name, s, *def, dt);
        anyPosed = anyPosed || s.playing || s.endedThisFrame;
    }
    // Runs after every state has advanced, so the blend uses this frame's times and weights
    // throughout.
    if (anyPosed) apply();
}

// Blends every clip that is playing (or just ended on its last frame) by weight.
void Animation::apply() {
    // Running total for one property of one target, shared by all the clips that animate it.
    struct Sum {
        Object* target;
        ClipTrack::Property property;
        float value[4] = {0, 0, 0, 0};
        Quat rotation{0, 0, 0, 0};
        float weight = 0;
    };
    std::vector<Sum> sums;
    for (auto& [name, s] : m_states) {
        float w = s.playing || s.endedThisFrame ? s.weight : 0;
        if (w <= 0) continue;
        const ClipDef* def = world().clip(name);
        if (!def) continue;
        for (const ClipTrack& track : def->tracks) {
            Object* target = track.path.empty() ? &object() : descend(&object(), track.path);
            if (!target) continue;
            float v[4] = {0, 0, 0, 1};
            sample(track, s.time, v);
            auto it = std::find_if(sums.begin(), sums.end(),
                                   [&](const Sum& x) { return x.target == target && x.property == track.property; });
            if (it == sums.end()) it = sums.insert(sums.end(), Sum{target, track.property});
            if (track.property == ClipTrack::Property::Rotation) {
                // Keys are interpolated as angles and only then made a quaternion, so within a
                // clip 0 to 350 passes through 175; the short way applies only between clips.
                Quat q = Quat::fromEuler({v[0], v[1], v[2]});
                // Keep the blend on one hemisphere so it takes the short way round.
                if (it->weight > 0 && q.x * it->rotation.x + q.y * it->rotation.y + q.z * it->rotation.z + q.w * it->rotation.w < 0)
                    q = {-q.x, -q.y, -q.z, -q.w};
                it->rotation = {it->rotation.x + q.x * w, it->rotation.y + q.y * w, it->rotation.z + q.z * w,
                                it->rotation.w + q.w * w};
            } else {
                for (int i = 0; i < 4; ++i) it->value[i] += v[i] * w;
            }
            it->weight += w;
        }
    }
    // Must follow the sampling above, which still needs the flag and weight of a clip that just
    // ended.
    for (auto& [name, s] : m_states)
        if (s.endedThisFrame) {
            s.endedThisFrame = false;
            s.weight = 0;
        }
    for (Sum& sum : sums) {
        // Above zero, since clips without weight were skipped. Dividing by it means weights need
        // not add up to 1: a lone clip at weight 0.5 with value 10 sums to 5 and still gives 10.
        float n = sum.weight;
        Vec3 v{sum.value[0] / n, sum.value[1] / n, sum.value[2] / n};
        switch (sum.property) {
            case ClipTrack::Property::Position: sum.target->setLocalPosition(v); break;
            case ClipTrack::Property::Scale: sum.target->setLocalScale(v); break;
            // Normalizing cancels the total weight, so the rotation sum is not divided by n.
            case ClipTrack::Property::Rotation: sum.target->setLocalRotation(sum.rotation.normalized()); break;
            case ClipTrack::Property::Color: {
                Color c{v.x, v.y, v.z, sum.value[3] / n};
                if (auto* r = sum.target->getComponent<Renderer>()) r->material.color = c;
                if (auto* g = sum.target->getComponent<Graphic>()) g->color = c;
                break;
            }
        }
    }
}

}  // namespace engine
