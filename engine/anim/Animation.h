#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

/// Plays named clips on its object. Clips come from the scene's clip
/// definitions; a clip this player does not list is ignored.
class Animation : public Behaviour {
public:
    std::vector<std::string> clips;
    std::string defaultClip;       ///< played when the object is switched on, if set
    float defaultFadeTime = 0.3f;  ///< seconds, for crossFade

    struct State {
        float time = 0;
        float speed = 1;
        float weight = 0;
        float fadeRate = 0;  ///< weight change per second while cross-fading
        bool playing = false;
    };

    const char* typeName() const override { return "Animation"; }
    void describe(Fields& f) override;
    void onEnable() override;
    void lateUpdate() override;

    /// Starts a clip at full weight; a clip already playing keeps running.
    void play(const std::string& clip);
    /// Fades this clip in and every other out over fadeTime seconds.
    void crossFade(const std::string& clip, float fadeTime = -1);
    bool isPlaying(const std::string& clip) const;
    bool isPlaying() const;
    void stop();
    /// The clip's state, or nullptr when it is not one of this player's clips.
    State* state(const std::string& clip);
    float clipLength(const std::string& clip) const;

private:
    bool has(const std::string& clip) const;
    std::map<std::string, State> m_states;
};

}  // namespace engine
