/*
 * Records the inputs of a headless run, stores them as text, reads them back with strict checks
 * and plays them again. InputRecorder passes inputs on to the engine's Input and files them under
 * the number of frames finished so far; play() feeds them back just before the frame of that
 * number. Both step the world by World::kHeadlessFrame and update a RunHash after each frame, so
 * their hashes can be compared. write() and read() share one line format and must change together.
 */
#include "engine/input/Replay.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/core/StateHash.h"

namespace engine {

namespace {

// 2: the hash is taken along the run, not only at its end.
constexpr const char* kMagic = "vexmor-replay 2";
constexpr std::array<std::pair<TouchPhase, const char*>, 5> kPhases = {{{TouchPhase::Began, "began"},
                                                                        {TouchPhase::Moved, "moved"},
                                                                        {TouchPhase::Stationary, "stationary"},
                                                                        {TouchPhase::Ended, "ended"},
                                                                        {TouchPhase::Canceled, "canceled"}}};

// Nine significant digits bring a float back exactly.
std::string exact(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

const char* phaseName(TouchPhase p) {
    for (auto& [phase, name] : kPhases)
        if (phase == p) return name;
    return "began";
}

// Succeeds only if the whole word is one number that fits T: for an int, "12" passes, while "12x",
// "1.5" and an overflowing value fail.
template <typename T>
bool number(const std::string& word, T& out, int base = 10) {
    const char* end = word.data() + word.size();
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
        r = std::from_chars(word.data(), end, out);
    else
        r = std::from_chars(word.data(), end, out, base);
    return r.ec == std::errc() && r.ptr == end && !word.empty();
}

}  // namespace

void Replay::write(std::ostream& out) const {
    out << kMagic << "\nseed " << seed << "\n";
    // Settings go before the scene line because read() refuses them after it. A key or scene name
    // has to be a single word to be read back.
    for (auto& [key, value] : settings) out << "setting " << key << " " << value << "\n";
    out << "scene " << scene << "\n";
    for (const InputEvent& e : events) {
        if (e.kind == InputEvent::Kind::Axis)
            out << "axis " << e.frame << " " << exact(e.value) << " " << e.axis << "\n";
        else
            out << "touch " << e.frame << " " << e.touch.fingerId << " " << phaseName(e.touch.phase) << " "
                << exact(e.touch.x) << " " << exact(e.touch.y) << "\n";
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, hash);
    out << "end " << frames << " " << hex << "\n";
}

std::optional<Replay> Replay::read(std::istream& in, const std::string& file, std::string& error) {
    Replay r;
    int lineNo = 0;
    bool sawScene = false, sawEnd = false;
    auto fail = [&](const std::string& why) {
        error = file + ":" + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    std::string line;
    if (!std::getline(in, line) || (++lineNo, line != kMagic)) return fail(std::string("expected \"") + kMagic + "\"");
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        if (sawEnd) return fail("expected nothing after \"end\"");
        const std::string& kind = w[0];
        if (kind == "seed") {
            if (w.size() != 2 || !number(w[1], r.seed)) return fail("expected \"seed N\"");
        } else if (kind == "setting") {
            int v;
            if (sawScene || w.size() != 3 || !number(w[2], v))
                return fail("expected \"setting KEY INT\" before the scene line");
            r.settings.emplace_back(w[1], v);
        } else if (kind == "scene") {
            if (sawScene || w.size() != 2) return fail("expected one \"scene NAME\" line");
            r.scene = w[1];
            sawScene = true;
        } else if (kind == "axis" || kind == "touch") {
            InputEvent e;
            // Frames may repeat but not go back: 5, 5, 7 passes, 5, 4 fails. play() walks the list
            // once, and an event behind the current frame would block all that follow it.
            bool ok = sawScene && w.size() >= 2 && number(w[1], e.frame) && e.frame >= 0 &&
                      (r.events.empty() || e.frame >= r.events.back().frame);
            if (kind == "axis") {
                e.kind = InputEvent::Kind::Axis;
                // The name is the rest of the line: "Mouse X" has a space in it.
                ok = ok && w.size() >= 4 && number(w[2], e.value);
                for (std::size_t i = 3; ok && i < w.size(); ++i) e.axis += (i > 3 ? " " : "") + w[i];
                if (!ok) return fail("expected \"axis FRAME VALUE NAME\" after the scene line, frames in order");
            } else {
                e.kind = InputEvent::Kind::Touch;
                // The size is tested before w[3] is read, so a short line just finds no phase; the
                // iterator is used only after ok has been checked.
                auto phase = std::find_if(kPhases.begin(), kPhases.end(),
                                          [&](auto& p) { return w.size() == 6 && w[3] == p.second; });
                ok = ok && w.size() == 6 && number(w[2], e.touch.fingerId) && phase != kPhases.end() &&
                     number(w[4], e.touch.x) && number(w[5], e.touch.y);
                if (!ok)
                    return fail(
                        "expected \"touch FRAME FINGER began|moved|stationary|ended|canceled X Y\" after the "
                        "scene line, frames in order");
                e.touch.phase = phase->first;
            }
            r.events.push_back(std::move(e));
        } else if (kind == "end") {
            // Frames are counted from 0, so with 10 frames the last input may belong to frame 9 at
            // most; a later one would never be fed.
            if (!sawScene || w.size() != 3 || !number(w[1], r.frames) || w[2].size() != 16 ||
                !number(w[2], r.hash, 16) || (!r.events.empty() && r.events.back().frame >= r.frames))
                return fail("expected \"end FRAMES HASH\" (16 hex digits) after the last input");
            sawEnd = true;
        } else {
            return fail("expected seed, setting, scene, axis, touch or end, got \"" + kind + "\"");
        }
    }
    if (!sawEnd) return fail("expected \"end FRAMES HASH\": the recording stops early");
    return r;
}

void InputRecorder::setAxis(const std::string& name, float value) {
    Input& input = m_runtime.input();
    // Compared with the live value, not the last one recorded. An axis never set reads 0, so a
    // first 0 is not written down either.
    if (input.axis(name) == value) return;
    input.setAxis(name, value);
    InputEvent e;
    e.frame = m_replay.frames;
    e.axis = name;
    e.value = value;
    m_replay.events.push_back(std::move(e));
}

void InputRecorder::feedTouch(int finger, TouchPhase phase, float x, float y) {
    m_runtime.input().feedTouch(finger, phase, x, y);
    InputEvent e;
    e.frame = m_replay.frames;
    e.kind = InputEvent::Kind::Touch;
    e.touch = {finger, phase, x, y};
    m_replay.events.push_back(std::move(e));
}

void InputRecorder::frame() {
    m_runtime.world().frame(World::kHeadlessFrame);
    // The count rises before hashing, so the first frame is hashed as 1, matching f + 1 in play().
    // Inputs fed after this belong to the next frame.
    m_hash.afterFrame(++m_replay.frames, m_runtime.world());
}

// Call after the last frame() and before Replay::write(), which stores whatever hash the replay
// holds then.
void InputRecorder::finish() {
    m_replay.hash = m_hash.finish(m_runtime.world());
}

// Returns the hash without judging it: comparing it with replay.hash is left to the caller.
std::uint64_t play(Runtime& runtime, const Replay& replay) {
    for (auto& [key, value] : replay.settings) runtime.settings().setInt(key, value);
    World& world = runtime.world();
    world.loadSceneNow(replay.scene);
    RunHash hash;
    auto next = replay.events.begin();
    for (long long f = 0; f < replay.frames; ++f) {
        // Takes all events of frame f in recorded order, then leaves next at the first later one,
        // so frames without input feed nothing.
        for (; next != replay.events.end() && next->frame == f; ++next) {
            if (next->kind == InputEvent::Kind::Axis)
                runtime.input().setAxis(next->axis, next->value);
            else
                runtime.input().feedTouch(next->touch.fingerId, next->touch.phase, next->touch.x, next->touch.y);
        }
        world.frame(World::kHeadlessFrame);
        hash.afterFrame(f + 1, world);
    }
    return hash.finish(world);
}

}  // namespace engine
