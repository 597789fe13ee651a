/*
 * Drives a running world from a text script, one command per line, and reports the outcome of each
 * failed line and each passed check. A line is split into words and dispatched on its first word;
 * a handler then changes the world, input or settings, or prints a value. Checks read objects
 * through the same text form that queries print, then compare that text. Each step returns false
 * and puts the reason in a shared string, which is printed in one place, and the script goes on.
 * The pass and fail totals build up over the driver's lifetime.
 */
#include "engine/core/ScriptDriver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/FieldAccess.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// The whole string has to be one number: "12" passes, while "12px", "+5", " 5" and an empty string
// are refused. On failure v keeps its old value, or stays uninitialised if the caller gave it
// none, so check the result before using it.
bool toNumber(const std::string& s, double& v) {
    const char* b = s.data();
    auto [p, ec] = std::from_chars(b, b + s.size(), v);
    return ec == std::errc() && p == b + s.size();
}

// Succeeds only when there is at least one word and every word is a number. On failure out may
// hold the numbers read before the bad word, so callers must ignore it then.
bool toNumbers(const std::string& s, std::vector<double>& out) {
    std::istringstream in(s);
    out.clear();
    for (std::string w; in >> w;) {
        double v;
        if (!toNumber(w, v)) return false;
        out.push_back(v);
    }
    return !out.empty();
}

// Words are joined with single spaces, so quotes and runs of blanks from the script line are not
// restored. A start index past the end gives an empty string.
std::string join(const std::vector<std::string>& words, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < words.size(); ++i) s += (i > from ? " " : "") + words[i];
    return s;
}

// Built by appending: g++ 12 warns falsely (-Wrestrict) on "literal" + temporary.
std::string quoted(const std::string& s) {
    std::string q = "\"";
    q += s;
    q += '"';
    return q;
}

// Makes an echoed name readable as one word: Player stays bare, while Bullet(Clone) is printed in
// double quotes.
std::string quoteIfNeeded(const std::string& s) { return s.find_first_of(" ()") == std::string::npos ? s : quoted(s); }

bool parseFloat(const std::string& s, float& v) {
    double d;
    if (!toNumber(s, d)) return false;
    v = static_cast<float>(d);
    return true;
}

// The operators compareValues accepts. It checks this list first, so its later else branches can
// take the operator as known; a new entry here needs its own branch there, or it would act as
// ">=".
const char* const kOps[] = {"==", "!=", "<", "<=", ">", ">="};

}  // namespace

// On any false result, why holds the reason: an unknown operator, an operator that does not suit
// the values, or the actual value when the comparison simply did not hold.
bool compareValues(const std::string& actual, const std::string& op, const std::string& expected, std::string& why) {
    if (std::find(std::begin(kOps), std::end(kOps), op) == std::end(kOps)) {
        why = "unknown comparison \"" + op + "\" (use == != < <= > >=)";
        return false;
    }
    std::vector<double> a, e;
    bool ok;
    // Numeric comparison needs both sides to be numbers and equally many. "1 2" against "1 2 3"
    // falls through to the text branch, where == fails, != holds and the ordering operators are
    // refused.
    if (toNumbers(actual, a) && toNumbers(expected, e) && a.size() == e.size()) {
        // The tolerance grows with the expected value once that exceeds 1: expecting 0.5 allows a
        // difference of 0.0001, expecting 2000 allows 0.2. The ordering operators below use no
        // tolerance, so 3.0001 passes both "== 3" and "> 3".
        auto near = [](double x, double y) { return std::fabs(x - y) <= 1e-4 * std::max(1.0, std::fabs(y)); };
        bool equal = true;
        for (std::size_t i = 0; i < a.size(); ++i) equal = equal && near(a[i], e[i]);
        if (op == "==") ok = equal;
        else if (op == "!=") ok = !equal;
        else if (a.size() != 1) {
            why = "\"" + op + "\" compares single numbers only";
            return false;
        } else if (op == "<") ok = a[0] < e[0];
        else if (op == "<=") ok = a[0] <= e[0];
        else if (op == ">") ok = a[0] > e[0];
        else ok = a[0] >= e[0];
    } else if (op == "==" || op == "!=") {
        // Equal text must go with == and different text with !=, so the two truth values have to
        // match.
        ok = (actual == expected) == (op == "==");
    } else {
        why = "\"" + op + "\" needs numbers, got \"" + actual + "\"";
        return false;
    }
    if (!ok) why = "got " + actual;
    return ok;
}

// Quotes may open and close inside a word, so ab"c d" becomes the single word abc d. There is no
// escape for a quote character. The error string is written only on failure, so the caller must
// pass it in empty.
std::vector<std::string> ScriptDriver::split(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    std::string cur;
    bool inQuotes = false, haveWord = false;
    for (char c : line) {
        if (c == '"') {
            inQuotes = !inQuotes;
            // Marks a word as begun even if nothing follows inside the quotes, so "" yields an
            // empty word instead of vanishing.
            haveWord = true;
        } else if (!inQuotes && c == '#') {
            // A # outside quotes ends the line even in the middle of a word: foo#bar gives foo. To
            // use the character in a value, quote it.
            break;
        } else if (!inQuotes && (c == ' ' || c == '\t' || c == '\r')) {
            // Carriage return counts as a blank, so scripts with Windows line endings do not get a
            // stray character on their last word. The flag keeps repeated blanks from adding empty
            // words.
            if (haveWord) words.push_back(cur);
            cur.clear();
            haveWord = false;
        } else {
            cur += c;
            haveWord = true;
        }
    }
    if (inQuotes) error = "a double quote is not closed";
    if (haveWord) words.push_back(cur);
    return words;
}

// A failed line does not stop the script. The totals are not reset here, so a second run on the
// same driver, or earlier runLine calls, count towards the summary and the result.
bool ScriptDriver::run(std::istream& script, const std::string& scriptName) {
    m_scriptName = scriptName;
    std::string line;
    int n = 0;
    while (std::getline(script, line)) runLine(line, ++n);
    m_out << m_passed << " passed, " << m_failed << " failed\n";
    return m_failed == 0;
}

bool ScriptDriver::runLine(const std::string& line, int lineNumber) {
    m_line = lineNumber;
    std::string why;
    auto words = split(line, why);
    // Blank and comment-only lines give no words and count as success. They must not reach
    // execute, which reads the first word without checking. A split error skips execution, so a
    // badly quoted line has no effect.
    bool ok = why.empty() && (words.empty() || execute(words, why));
    if (!ok) {
        // Counts failed lines of every command, whereas the passed total counts only expect lines.
        ++m_failed;
        m_out << "FAILED " << (m_scriptName.empty() ? "" : m_scriptName + ":") << lineNumber << ": " << line
              << "\n    " << why << "\n";
    }
    return ok;
}

// Gives the value as text, in the form that both get prints and expect compares. Built-in names
// are tried first; anything else has to be COMPONENT.FIELD.
bool ScriptDriver::getProperty(const std::string& name, const std::string& property, std::string& value,
                               std::string& why) {
    Object* o = m_runtime.world().findAny(name);
    if (!o) {
        why = "no object \"" + name + "\"";
        return false;
    }
    auto vec = [](Vec3 v) { return formatNumber(v.x) + " " + formatNumber(v.y) + " " + formatNumber(v.z); };
    if (property == "active") value = o->active() ? "true" : "false";
    else if (property == "activeSelf") value = o->activeSelf() ? "true" : "false";
    else if (property == "name") value = o->name;
    else if (property == "tag") value = o->tag;
    else if (property == "layer") value = std::to_string(o->layer);
    else if (property == "position") value = vec(o->position());
    else if (property == "rotation") value = vec(o->eulerAngles());
    else if (property == "forward") value = vec(o->forward());
    else {
        auto dot = property.find('.');
        if (dot == std::string::npos) {
            why = "unknown property \"" + property + "\" (active, name, tag, layer, position, rotation, forward or COMPONENT.FIELD)";
            return false;
        }
        // The split is at the first dot, so any further dots stay in the field name.
        Behaviour* c = o->getComponent(property.substr(0, dot));
        if (!c) {
            why = quoted(o->path()) + " has no component " + property.substr(0, dot);
            return false;
        }
        std::string field = property.substr(dot + 1);
        // Handled before the general field lookup because it comes from the behaviour's own
        // accessor, so a field called enabled cannot be reached through this path.
        if (field == "enabled") {
            value = c->enabled() ? "true" : "false";
            return true;
        }
        auto v = readField(*c, field);
        if (!v) {
            why = std::string(c->typeName()) + " has no field \"" + field + "\"";
            return false;
        }
        value = *v;
    }
    return true;
}

// Accepts fewer names than getProperty: activeSelf, layer and forward can be read but are refused
// here as unknown properties. A value that does not parse as a boolean or vector is rejected
// before the object is touched.
bool ScriptDriver::setProperty(const std::string& name, const std::string& property, const std::string& value,
                               std::string& why) {
    Object* o = m_runtime.world().findAny(name);
    if (!o) {
        why = "no object \"" + name + "\"";
        return false;
    }
    auto boolean = [&](bool& out) {
        if (value != "true" && value != "false") {
            why = "expected true or false";
            return false;
        }
        out = value == "true";
        return true;
    };
    // Needs exactly three numbers, separated by any whitespace; out is written only after all of
    // them have parsed.
    auto vec = [&](Vec3& out) {
        std::vector<double> n;
        if (!toNumbers(value, n) || n.size() != 3) {
            why = "expected \"x y z\"";
            return false;
        }
        out = {static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2])};
        return true;
    };
    bool b;
    Vec3 v;
    if (property == "active") {
        if (!boolean(b)) return false;
        o->setActive(b);
    } else if (property == "name") {
        o->name = value;
    } else if (property == "tag") {
        o->tag = value;
    } else if (property == "position") {
        if (!vec(v)) return false;
        o->setPosition(v);
    } else if (property == "rotation") {
        if (!vec(v)) return false;
        o->setEulerAngles(v);
    } else {
        auto dot = property.find('.');
        // Without a dot the component stays null, so the code after the check can rely on dot
        // being a real position.
        Behaviour* c = dot == std::string::npos ? nullptr : o->getComponent(property.substr(0, dot));
        if (!c) {
            why = dot == std::string::npos ? "unknown property \"" + property + "\""
                                           : quoted(o->path()) + " has no component " + property.substr(0, dot);
            return false;
        }
        std::string field = property.substr(dot + 1);
        if (field == "enabled") {
            if (!boolean(b)) return false;
            c->setEnabled(b);
            return true;
        }
        return writeField(*c, field, value, why);
    }
    return true;
}

// Each phase gets a frame of its own, so the world runs once with the touch begun and once with it
// ended. A tap therefore advances the world by two headless frames, and it uses the same touch id
// 0 as the touch command.
void ScriptDriver::tap(float x, float y) {
    World& w = m_runtime.world();
    m_runtime.input().feedTouch(0, TouchPhase::Began, x, y);
    w.frame(World::kHeadlessFrame);
    m_runtime.input().feedTouch(0, TouchPhase::Ended, x, y);
    w.frame(World::kHeadlessFrame);
}

// Commands are tried in turn, and each block returns, so only an unrecognised first word reaches
// the end. The word list must not be empty.
bool ScriptDriver::execute(const std::vector<std::string>& w, std::string& why) {
    World& world = m_runtime.world();
    const std::string& cmd = w[0];
    // The count includes the command word itself and must match exactly; extra words are an error,
    // not ignored.
    auto need = [&](std::size_t n, const char* usage) {
        if (w.size() == n) return true;
        why = std::string("usage: ") + usage;
        return false;
    };
    auto print = [&](const std::string& asked, const std::string& value) { m_out << asked << " = " << value << "\n"; };

    if (cmd == "settings" && w.size() >= 2 && w[1] == "set") {
        if (!need(4, "settings set KEY INT")) return false;
        double v;
        // Whole numbers in other notations pass, such as 3.0 or 1e3, while 2.5 is refused. The
        // range test comes before the cast to int, which would be undefined for larger values.
        if (!toNumber(w[3], v) || v != std::floor(v) || std::fabs(v) > 2147483647.0) {
            why = "expected a whole number, got \"" + w[3] + "\"";
            return false;
        }
        m_runtime.settings().setInt(w[2], static_cast<int>(v));
        return true;
    }
    if (cmd == "settings") {
        // The length test has to come first, since a bare "settings" has no second word to look
        // at. The message is then replaced by one that shows both forms.
        if (!need(3, "settings get KEY") || w[1] != "get") {
            why = "usage: settings set KEY INT | settings get KEY";
            return false;
        }
        print("settings get " + w[2], std::to_string(m_runtime.settings().getInt(w[2])));
        return true;
    }
    if (cmd == "load") {
        if (!need(2, "load SCENE")) return false;
        try {
            // A scene error becomes a failed line, so the rest of the script still runs. Other
            // exception types are not caught here.
            world.loadSceneNow(w[1]);
        } catch (const SceneError& e) {
            why = e.what();
            return false;
        }
        return true;
    }
    if (cmd == "run" || cmd == "frames") {
        if (!need(2, cmd == "run" ? "run SECONDS" : "frames N")) return false;
        double v;
        if (!toNumber(w[1], v) || v < 0) {
            why = "expected a number of " + std::string(cmd == "run" ? "seconds" : "frames");
            return false;
        }
        // Seconds may be fractional and go to the world as they are; a frame count loses its
        // fraction, so "frames 2.7" runs two.
        if (cmd == "run") world.run(v);
        else
            for (long long i = 0; i < static_cast<long long>(v); ++i) world.frame(World::kHeadlessFrame);
        return true;
    }
    if (cmd == "touch" || cmd == "touch2") {
        if (!need(4, "touch began|moved|stationary|ended X Y")) return false;
        static const std::pair<const char*, TouchPhase> phases[] = {{"began", TouchPhase::Began},
                                                                    {"moved", TouchPhase::Moved},
                                                                    {"stationary", TouchPhase::Stationary},
                                                                    {"ended", TouchPhase::Ended}};
        auto it = std::find_if(std::begin(phases), std::end(phases), [&](auto& p) { return w[1] == p.first; });
        float x, y;
        if (it == std::end(phases) || !parseFloat(w[2], x) || !parseFloat(w[3], y)) {
            why = "usage: touch began|moved|stationary|ended X Y";
            return false;
        }
        // Touch and touch2 use ids 0 and 1, so a script can hold two touches at once. No frame
        // runs here: several inputs can be fed before a later run or frames command advances the
        // world.
        m_runtime.input().feedTouch(cmd == "touch" ? 0 : 1, it->second, x, y);
        return true;
    }
    if (cmd == "tap") {
        float x, y;
        if (!need(3, "tap X Y") || !parseFloat(w[1], x) || !parseFloat(w[2], y)) {
            why = "usage: tap X Y";
            return false;
        }
        tap(x, y);
        return true;
    }
    if (cmd == "tapobj") {
        if (!need(2, "tapobj NAME")) return false;
        Object* o = world.findAny(w[1]);
        Graphic* g = o ? o->getComponent<Graphic>() : nullptr;
        if (!g) {
            why = o ? quoted(o->path()) + " has no screen picture" : "no object \"" + w[1] + "\"";
            return false;
        }
        // The rectangle is worked out for the screen size held by the input, and the tap goes to
        // its centre: x 100 with width 50 taps at 125.
        ScreenRect r = g->screenRect(m_runtime.input().screenWidth, m_runtime.input().screenHeight);
        tap(r.x + r.w / 2, r.y + r.h / 2);
        return true;
    }
    if (cmd == "axis") {
        float v;
        if (!need(3, "axis NAME VALUE") || !parseFloat(w[2], v)) {
            why = "usage: axis NAME VALUE";
            return false;
        }
        m_runtime.input().setAxis(w[1], v);
        return true;
    }
    if (cmd == "get") {
        std::string value;
        if (!need(3, "get OBJECT PROPERTY") || !getProperty(w[1], w[2], value, why)) return false;
        print("get " + quoteIfNeeded(w[1]) + " " + w[2], value);
        return true;
    }
    if (cmd == "set") {
        if (w.size() < 4) {
            why = "usage: set OBJECT PROPERTY VALUE";
            return false;
        }
        // The value is all remaining words, so "set Cube position 1 2 3" needs no quotes. Quote a
        // value to keep repeated spaces or a #.
        return setProperty(w[1], w[2], join(w, 3), why);
    }
    if (cmd == "call") {
        if (!need(3, "call OBJECT COMPONENT.METHOD")) return false;
        Object* o = world.findAny(w[1]);
        auto dot = w[2].find('.');
        if (dot == std::string::npos) {
            why = "usage: call OBJECT COMPONENT.METHOD";
            return false;
        }
        Behaviour* c = o && dot != std::string::npos ? o->getComponent(w[2].substr(0, dot)) : nullptr;
        if (!c) {
            why = !o ? "no object \"" + w[1] + "\"" : quoted(o->path()) + " has no component " + w[2].substr(0, dot);
            return false;
        }
        if (!callMethod(*c, w[2].substr(dot + 1))) {
            why = std::string(c->typeName()) + " has no operation \"" + w[2].substr(dot + 1) + "\"";
            return false;
        }
        return true;
    }
    if (cmd == "expect") return expect(w, why);
    if (cmd == "count" || cmd == "counttag") {
        if (!need(2, "count NAME | counttag TAG")) return false;
        print(cmd + " " + quoteIfNeeded(w[1]), std::to_string(cmd == "count" ? world.count(w[1]) : world.countTag(w[1])));
        return true;
    }
    if (cmd == "scene") {
        print("scene", world.activeScene());
        return true;
    }
    if (cmd == "echo") {
        m_out << join(w, 1) << "\n";
        return true;
    }
    if (cmd == "path") {
        if (!need(3, "path OBJECT OBJECT")) return false;
        Object* from = world.findAny(w[1]);
        Object* to = world.findAny(w[2]);
        auto* nav = world.system<NavMeshSystem>();
        if (!from || !to) {
            why = "no object \"" + (from ? w[2] : w[1]) + "\"";
            return false;
        }
        if (!nav || !nav->hasMesh()) {
            why = nav ? "path needs a navigation mesh, and scene \"" + world.activeScene() + "\" has no walkable ground"
                      : "path needs a navigation mesh, and this world has no navigation system";
            return false;
        }
        // No route is a valid answer, printed as "none", and does not fail the line; a missing
        // object or mesh does.
        auto length = nav->pathLength(from->position(), to->position());
        print("path " + quoteIfNeeded(w[1]) + " " + quoteIfNeeded(w[2]), length ? formatNumber(*length) : "none");
        return true;
    }
    if (cmd == "screenshot") {
        if (!need(2, "screenshot FILE")) return false;
        return m_runtime.render().screenshot(w[1], why);
    }
    why = "unknown command \"" + cmd + "\"";
    return false;
}

// The forms are told apart by word count as well as by keyword, and their order matters. With
// exactly five words, count, counttag and settings are keywords, even if an object has that name;
// longer lines are read as an object check.
bool ScriptDriver::expect(const std::vector<std::string>& w, std::string& why) {
    World& world = m_runtime.world();
    std::string actual, op, expected, asked;
    if (w.size() == 5 && (w[1] == "count" || w[1] == "counttag" || w[1] == "settings")) {
        actual = w[1] == "count"      ? std::to_string(world.count(w[2]))
                 : w[1] == "counttag" ? std::to_string(world.countTag(w[2]))
                                      : std::to_string(m_runtime.settings().getInt(w[2]));
        op = w[3];
        expected = w[4];
    } else if (w.size() == 4 && w[1] == "scene") {
        actual = world.activeScene();
        op = w[2];
        expected = w[3];
    } else if (w.size() >= 5) {
        if (!getProperty(w[1], w[2], actual, why)) return false;
        op = w[3];
        // Everything after the operator is the expected value: "expect Cube position == 1 2 3"
        // compares against "1 2 3".
        expected = join(w, 4);
    } else {
        why = "usage: expect OBJECT PROPERTY OP VALUE | expect count NAME OP N | expect counttag TAG OP N | "
              "expect scene == NAME | expect settings KEY OP N";
        return false;
    }
    // A failed comparison leaves before the passed total changes; runLine then counts and prints
    // the failure, so it must not be counted here too.
    if (!compareValues(actual, op, expected, why)) return false;
    ++m_passed;
    m_out << join(w, 0) << " : ok\n";
    return true;
}

}  // namespace engine
