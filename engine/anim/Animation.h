#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

struct ClipDef;
enum class WrapMode;

/// Plays named clips on its object: keyframe tracks of position, rotation,
/// scale and colour on the object and its children, and events that call a
/// named operation on the object's components. Clips apply after the
/// updates, so they win over what code wrote to the same property.
class Animation : public Behaviour {
public:
    std::vector<std::string> clips;  ///< names of the scene's clips this player may play
    std::string defaultClip;         ///< played when the object is switched on, if set
    float defaultFadeTime = 0.3f;    ///< seconds, for crossFade

    struct State {
        float time = 0;     ///< seconds into the clip
        float speed = 1;    ///< negative plays backwards
        float weight = 0;   ///< 0..1 share in the blend
        float fadeRate = 0; ///< weight change per second while cross-fading
        bool playing = false;
        bool endedThisFrame = false;  ///< a once-clip that reached its end: posed one last time
        WrapMode wrap{};
    };

    const char* typeName() const override { return "Animation"; }
    void describe(Fields& f) override;
    void onEnable() override;
    void lateUpdate() override;

    /// Starts a clip at full weight and stops the others; a clip already
    /// playing keeps running from where it is.
    void play(const std::string& clip);
    /// Fades this clip in and every other out over fadeTime seconds (default: defaultFadeTime).
    void crossFade(const std::string& clip, float fadeTime = -1);
    bool isPlaying(std::string_view clip) const;
    bool isPlaying() const;
    void stop();
    void stop(const std::string& clip);
    /// The clip's state, or nullptr when it is not one of this player's clips.
    State* state(const std::string& clip);

private:
    State& start(const std::string& clip, const ClipDef& def);
    void advance(const std::string& name, State& s, const ClipDef& def, float dt);
    void fireEvents(const ClipDef& def, float from, float to);
    void apply();

    std::map<std::string, State, std::less<>> m_states;  // less<>: asked by name without building a string
};

}  // namespace engine
