#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace engine {

void Animation::describe(Fields& f) {
    f("clips", clips);
    f("defaultClip", defaultClip);
    f("defaultFadeTime", defaultFadeTime);
    f.method("stop", [this] { stop(); });
}

void Animation::onEnable() {
    if (!defaultClip.empty()) play(defaultClip);
}

bool Animation::has(const std::string& clip) const {
    return std::find(clips.begin(), clips.end(), clip) != clips.end();
}

Animation::State* Animation::state(const std::string& clip) {
    if (!has(clip)) return nullptr;
    return &m_states[clip];
}

float Animation::clipLength(const std::string& clip) const {
    const ClipDef* def = world().clip(clip);
    return def ? def->length : 0;
}

void Animation::play(const std::string& clip) {
    State* s = state(clip);
    if (!s) return;
    for (auto& [name, other] : m_states)
        if (name != clip) other = State{0, other.speed, 0, 0, false};
    if (!s->playing) s->time = s->speed < 0 ? clipLength(clip) : 0;
    s->playing = true;
    s->weight = 1;
    s->fadeRate = 0;
}

void Animation::crossFade(const std::string& clip, float fadeTime) {
    State* s = state(clip);
    if (!s) return;
    if (fadeTime < 0) fadeTime = defaultFadeTime;
    float rate = fadeTime > 0 ? 1.0f / fadeTime : 1e9f;
    for (auto& [name, other] : m_states)
        if (name != clip && other.playing) other.fadeRate = -rate;
    if (!s->playing) {
        s->time = s->speed < 0 ? clipLength(clip) : 0;
        s->weight = 0;
    }
    s->playing = true;
    s->fadeRate = rate;
}

bool Animation::isPlaying(const std::string& clip) const {
    auto it = m_states.find(clip);
    return it != m_states.end() && it->second.playing;
}

bool Animation::isPlaying() const {
    return std::any_of(m_states.begin(), m_states.end(), [](auto& kv) { return kv.second.playing; });
}

void Animation::stop() {
    for (auto& [name, s] : m_states) s = State{0, s.speed, 0, 0, false};
}

void Animation::lateUpdate() {
    float dt = world().time().deltaTime;
    for (auto& [name, s] : m_states) {
        if (!s.playing) continue;
        s.weight = std::clamp(s.weight + s.fadeRate * dt, 0.0f, 1.0f);
        if (s.fadeRate < 0 && s.weight <= 0) {
            s = State{0, s.speed, 0, 0, false};
            continue;
        }
        const ClipDef* def = world().clip(name);
        float length = def ? def->length : 0;
        std::string wrap = def ? def->wrap : "once";
        s.time += dt * s.speed;
        if (wrap == "loop" && length > 0) {
            s.time = std::fmod(s.time, length);
            if (s.time < 0) s.time += length;
        } else if (wrap == "pingpong" && length > 0) {
            float t = std::fmod(std::fabs(s.time), 2 * length);
            s.time = t;
        } else if (wrap == "clamp") {
            s.time = std::clamp(s.time, 0.0f, length);
        } else if (s.time > length || s.time < 0) {
            // A clip played once ends at its last frame, or its first when played backwards.
            s.time = std::clamp(s.time, 0.0f, length);
            s.playing = false;
        }
    }
}

}  // namespace engine
