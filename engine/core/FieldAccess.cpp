/*
 * Turns the field list a component declares in describe() into text reads, writes, operation calls
 * and a list of names. Each entry point builds a short-lived visitor, sets its mode, runs
 * describe() once and takes the result from the visitor's members. With no input set the visitor
 * reads, with input it writes, and with call set it passes over fields and runs operations. A
 * refused write leaves the field as it was and hands back a reason.
 */
#include "engine/core/FieldAccess.h"

#include <charconv>
#include <cstdio>
#include <sstream>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace engine {

std::string formatNumber(float v) {
    if (v == 0) v = 0;  // no "-0" in printed values
    // The shortest form of a float takes about 15 characters at most, so 32 leave room; 0.1f
    // prints as 0.1.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "nan";
}

namespace {

std::string formatVec(Vec3 v) { return formatNumber(v.x) + " " + formatNumber(v.y) + " " + formatNumber(v.z); }

// Every word must be a number to its last character: "1.5x" is refused because parsing stops at
// the x. One word more than maxCount is refused before it is stored, so out needs room for
// maxCount values only. On failure out may already hold the earlier numbers, so callers parse into
// locals.
bool parseFloats(const std::string& text, float* out, std::size_t minCount, std::size_t maxCount, std::size_t& got) {
    std::istringstream in(text);
    got = 0;
    std::string word;
    while (in >> word) {
        if (got == maxCount) return false;
        const char* b = word.data();
        auto [p, ec] = std::from_chars(b, b + word.size(), out[got]);
        if (ec != std::errc() || p != b + word.size()) return false;
        ++got;
    }
    return got >= minCount;
}

// Visits the declared fields and does one thing to the one that matches.
class Access : public Fields {
public:
    Access(World& world, std::string name) : m_world(world), m_name(std::move(name)) {}

    std::optional<std::string> value;  // read result
    const std::string* input = nullptr;  // write input
    std::string why;
    bool found = false, ok = false;
    std::vector<std::string> names;
    bool call = false;

    void field(const char* n, bool& v) override {
        visit(n, v ? "true" : "false", [&](const std::string& t) {
            if (t != "true" && t != "false") return fail("expected true or false");
            v = t == "true";
            return true;
        });
    }
    void field(const char* n, int& v) override {
        visit(n, std::to_string(v), [&](const std::string& t) {
            // x is copied to the field only after the whole text has parsed, so "12.5" and values
            // beyond the range of int leave v alone.
            int x;
            auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), x);
            if (ec != std::errc() || p != t.data() + t.size()) return fail("expected a whole number");
            v = x;
            return true;
        });
    }
    void field(const char* n, float& v) override {
        visit(n, formatNumber(v), [&](const std::string& t) {
            float x;
            std::size_t got;
            if (!parseFloats(t, &x, 1, 1, got)) return fail("expected a number");
            v = x;
            return true;
        });
    }
    void field(const char* n, std::string& v) override {
        visit(n, v, [&](const std::string& t) {
            v = t;
            return true;
        });
    }
    void field(const char* n, Vec3& v) override {
        visit(n, formatVec(v), [&](const std::string& t) {
            float x[3];
            std::size_t got;
            if (!parseFloats(t, x, 3, 3, got)) return fail("expected \"x y z\"");
            v = {x[0], x[1], x[2]};
            return true;
        });
    }
    void field(const char* n, std::vector<std::string>& v) override {
        std::string joined;
        for (auto& s : v) joined += (joined.empty() ? "" : " ") + s;
        visit(n, joined, [&](const std::string& t) {
            std::istringstream in(t);
            // The new words replace the whole list, so blank text empties it.
            v.clear();
            for (std::string w; in >> w;) v.push_back(w);
            return true;
        });
    }
    void field(const char* n, Color& v) override {
        visit(n, formatNumber(v.r) + " " + formatNumber(v.g) + " " + formatNumber(v.b) + " " + formatNumber(v.a),
              [&](const std::string& t) {
                  // Alpha starts at 1, so "1 0 0" gives 1 0 0 1, an opaque colour.
                  float x[4] = {0, 0, 0, 1};
                  std::size_t got;
                  if (!parseFloats(t, x, 3, 4, got)) return fail("expected \"r g b\" or \"r g b a\"");
                  v = {x[0], x[1], x[2], x[3]};
                  return true;
              });
    }
    void field(const char* n, ObjectRef& v) override {
        visit(n, v ? v->path() : "none", [&](const std::string& t) {
            if (t == "none") {
                v.reset();
                return true;
            }
            Object* o = m_world.findAny(t);
            if (!o) return fail("no object \"" + t + "\"");
            v = o->ref();
            return true;
        });
    }
    void field(const char* n, TemplateRef& v) override {
        visit(n, v.name.empty() ? "none" : v.name, [&](const std::string& t) {
            if (t != "none" && !m_world.hasTemplate(t)) return fail("no template \"" + t + "\"");
            v.name = t == "none" ? "" : t;
            return true;
        });
    }
    // Reads as the path of the object that holds the component. Writing "none" passes a null
    // object to assign, which clears the reference; an object without the component makes assign
    // return false before the reference changes.
    void field(const char* n, AnyComponentRef v) override {
        Object* target = v.target();
        visit(n, target ? target->path() : "none", [&](const std::string& t) {
            Object* o = t == "none" ? nullptr : m_world.findAny(t);
            if (t != "none" && !o) return fail("no object \"" + t + "\"");
            if (!v.assign(o)) return fail("\"" + t + "\" has no " + m_world.registry().nameOf(*v.type));
            return true;
        });
    }
    // Outside call mode nothing runs, so reading or writing a field does not trigger an operation
    // of the same name.
    void method(const char* n, const std::function<void()>& run) override {
        if (!call || m_name != n) return;
        found = true;
        run();
    }

private:
    // The name is recorded before the match test, which is how one walk yields the complete list
    // of fields. write runs at once, inside this call, so what it captured by reference is still
    // alive.
    template <class Write>
    void visit(const char* n, const std::string& current, Write write) {
        names.push_back(n);
        if (call || m_name != n) return;
        found = true;
        if (input)
            ok = write(*input);
        else
            value = current;
    }
    bool fail(std::string reason) {
        why = std::move(reason);
        return false;
    }

    World& m_world;
    std::string m_name;
};

}  // namespace

std::optional<std::string> readField(Behaviour& c, const std::string& field) {
    Access a(c.world(), field);
    c.describe(a);
    return a.value;
}

bool writeField(Behaviour& c, const std::string& field, const std::string& text, std::string& why) {
    Access a(c.world(), field);
    a.input = &text;
    c.describe(a);
    // fieldsWritten() runs after describe() has returned and just for an accepted write, so the
    // component does not react to refused text.
    if (a.found && a.ok) c.fieldsWritten();
    if (!a.found) why = std::string(c.typeName()) + " has no field \"" + field + "\"";
    else why = a.why;
    return a.found && a.ok;
}

bool callMethod(Behaviour& c, const std::string& method) {
    Access a(c.world(), method);
    a.call = true;
    c.describe(a);
    return a.found;
}

std::vector<std::string> fieldNames(Behaviour& c) {
    // The match result is ignored here; just the names gathered on the way are used.
    Access a(c.world(), "");
    c.describe(a);
    return a.names;
}

}  // namespace engine
