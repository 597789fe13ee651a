/*
 * Turns scene JSON into objects in two passes: the first creates the object tree and queues a
 * Pending entry per component, the second fills the component fields once references have
 * something to point at. A Context carries the new objects, the queue and the ids between the
 * passes, so the caller receives them only when everything succeeded. Templates stay raw JSON in a
 * SceneLibrary and are merged into an object when it names one with "use", so m_library must be
 * set before buildObject or applyFields runs. Building a scene reports trouble by throwing
 * SceneError, while instantiate runs the same two passes for one template and turns failures into
 * a stderr message and an empty list.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace engine {

using nlohmann::json;

namespace {

// The root is depth 0, so depth 64 is still accepted and 65 is refused. This also ends the
// recursion of a template that has itself among its children, which the "use" loop in buildObject
// cannot notice.
constexpr int kMaxDepth = 64;

const std::set<std::string> kObjectKeys = {"name",  "tag",        "layer",    "active", "position", "rotation",
                                           "scale", "components", "children", "use",    "id",       "surviveSceneLoad"};

// Shortens a value for error messages: 60 bytes are shown whole, 61 or more become the first 57
// plus three dots.
std::string show(const json& j) {
    std::string s = j.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// Both bounds are inclusive. toVec3 and the colour readers index and convert elements without
// checks of their own, so this has to pass first.
bool isVec(const json& j, std::size_t minSize, std::size_t maxSize) {
    if (!j.is_array() || j.size() < minSize || j.size() > maxSize) return false;
    return std::all_of(j.begin(), j.end(), [](const json& e) { return e.is_number(); });
}

// A text field of an object, or `otherwise` when there is none or it is no text.
std::string textOf(const json& j, const char* key, const std::string& otherwise) {
    if (!j.is_object()) return otherwise;
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : otherwise;
}

Vec3 toVec3(const json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

// Fields of a component, merged: the template's values, then the object's own.
void mergeComponents(json& base, const json& over) {
    // Entries are matched by "type", and the first match in base is updated key by key: a
    // template's {"type": "Light", "range": 5, "color": c} with the object's {"type": "Light",
    // "range": 9} gives range 9 and keeps c. A nested value is replaced whole. An entry of a type
    // that base lacks is appended, as is one that is no object, which buildObject then refuses
    // with its own message.
    for (const json& oc : over) {
        auto it = std::find_if(base.begin(), base.end(), [&](const json& bc) {
            return bc.is_object() && oc.is_object() && textOf(bc, "type", "") == textOf(oc, "type", "");
        });
        if (it == base.end())
            base.push_back(oc);
        else
            it->update(oc);
    }
}

}  // namespace

json readJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError(file.string() + ": cannot be opened");
    std::stringstream buf;
    buf << in.rdbuf();
    std::string text = buf.str();
    // Turns a 0-based byte offset into a 1-based line by counting the newlines before it. The
    // clamp covers errors at the end of input, which can lie past the last byte.
    auto lineAt = [&text](std::size_t offset) {
        offset = std::min(offset, text.size());
        return 1 + std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n');
    };
    // parse_error derives from json::exception, so its handler has to come first or the general
    // one would take syntax errors too.
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        // Keep nlohmann's explanation, drop its own position prefix.
        auto colon = what.find("syntax error");
        throw SceneError(file.string() + ":" + std::to_string(lineAt(e.byte ? e.byte - 1 : 0)) +
                         ": not valid JSON: " + (colon == std::string::npos ? what : what.substr(colon)));
    } catch (const json::exception& e) {
        // A number too large for a double: nlohmann names the text but not
        // where it is, so the line is that of the text's first occurrence.
        std::string what = e.what();
        auto start = what.find("] ");
        what = start == std::string::npos ? what : what.substr(start + 2);
        std::size_t at = std::string::npos;
        // The message ends in the quoted number, as in '1e999', so the text between the quotes is
        // searched for in the file. When it is not found, the error goes out without a line.
        if (auto q = what.find('\''); q != std::string::npos && what.back() == '\'')
            at = text.find(what.substr(q + 1, what.size() - q - 2));
        throw SceneError(file.string() + (at == std::string::npos ? "" : ":" + std::to_string(lineAt(at))) +
                         ": not valid JSON: " + what);
    }
}

// A component waiting for its fields, once every object of the build exists.
struct SceneLoader::Pending {
    // Not owned: the component belongs to its object, which the Context or the caller's list keeps
    // alive while the entry is in use.
    Behaviour* component;
    // A copy, because the merged definition it comes from is local to buildObject and gone by the
    // time the fields are read.
    json def;
    // What "~" means in this component's references.
    Object* instanceRoot;
};

struct SceneLoader::Context {
    // Owns every object of the build in one flat list, children as well as roots; the hierarchy
    // itself lies in the parent links.
    std::vector<std::unique_ptr<Object>> objects;
    std::vector<Pending> pending;
    // Keys are stored without the leading '#' that references use.
    std::map<std::string, Object*> ids;
    bool againstWorld = false;  // runtime copies resolve absolute paths in the world
    std::string templateName;   // set while building a template
};

// Reads a component's declared fields from its JSON; unknown keys are refused.
class JsonFieldReader : public Fields {
public:
    using Fail = std::function<void(const std::string& field, const std::string& expected, const json* got)>;
    using Resolve = std::function<Object*(const std::string& ref, std::string& why)>;

    // Keeps a reference to def, so the definition must outlive the reader. Fail must throw: the
    // field methods convert the value straight after a failed check and rely on never getting
    // there.
    JsonFieldReader(const json& def, Fail fail, Resolve resolve, const World& world)
        : m_def(def), m_fail(std::move(fail)), m_resolve(std::move(resolve)), m_world(world) {}

    // As in the other overloads, a key missing from the JSON leaves v as it was, so the
    // component's own default stands.
    void field(const char* name, bool& v) override {
        if (const json* j = take(name)) v = is(name, *j, j->is_boolean(), "true or false").get<bool>();
    }
    void field(const char* name, int& v) override {
        const json* j = take(name);
        if (!j) return;
        // Compared as long long before narrowing, so 3000000000 is refused instead of wrapping to
        // another int. A number written 2.0 is refused too, since it parses as floating point.
        bool ok = j->is_number_integer() && j->get<long long>() >= std::numeric_limits<int>::min() &&
                  j->get<long long>() <= std::numeric_limits<int>::max();
        v = is(name, *j, ok, "a whole number").get<int>();
    }
    void field(const char* name, float& v) override {
        if (const json* j = take(name)) v = is(name, *j, j->is_number(), "a number").get<float>();
    }
    void field(const char* name, std::string& v) override {
        if (const json* j = take(name)) v = is(name, *j, j->is_string(), "a string").get<std::string>();
    }
    void field(const char* name, Vec3& v) override {
        if (const json* j = take(name)) v = toVec3(is(name, *j, isVec(*j, 3, 3), "[x, y, z]"));
    }
    void field(const char* name, std::vector<std::string>& v) override {
        const json* j = take(name);
        if (!j) return;
        bool ok = j->is_array() && std::all_of(j->begin(), j->end(), [](const json& e) { return e.is_string(); });
        v = is(name, *j, ok, "a list of strings").get<std::vector<std::string>>();
    }
    void field(const char* name, Color& v) override {
        const json* j = take(name);
        if (!j) return;
        is(name, *j, isVec(*j, 3, 4), "[r, g, b] or [r, g, b, a]");
        // Alpha is 1 when left out: [1, 0, 0] becomes 1, 0, 0, 1.
        v = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(),
             j->size() > 3 ? (*j)[3].get<float>() : 1};
    }
    void field(const char* name, ObjectRef& v) override {
        // A missing key and an explicit null both leave v unchanged; a path that leads nowhere has
        // already thrown inside object().
        if (Object* o = object(name)) v = o->ref();
    }
    void field(const char* name, TemplateRef& v) override {
        const json* j = take(name);
        if (!j || j->is_null()) return;
        is(name, *j, j->is_string(), "a template name");
        // Looks in both places because the library being built is not yet part of the world. A
        // template of the same scene would otherwise count as unknown. Just the name is stored;
        // nothing is copied here.
        if (!m_world.hasTemplate(j->get<std::string>()) && !m_templates.count(j->get<std::string>()))
            m_fail(name, "the name of a template (no template \"" + j->get<std::string>() + "\")", nullptr);
        v.name = j->get<std::string>();
    }
    void field(const char* name, AnyComponentRef v) override {
        Object* o = object(name);
        // The object exists at this point, but it must also carry a component of the wanted type;
        // assign returns false when it does not.
        if (o && !v.assign(o))
            m_fail(name, "an object with a " + m_world.registry().nameOf(*v.type) + " (\"" + o->path() + "\" has none)",
                   nullptr);
    }

    void checkAllUsed() const {
        // Call this after describe, because m_used is filled as the component asks for its fields.
        // "type" and "enabled" are exempt since buildObject consumes them itself.
        for (auto& [key, value] : m_def.items())
            if (key != "type" && key != "enabled" && !m_used.count(key))
                m_fail(key, "a field of this component (unknown field)", nullptr);
    }
    std::set<std::string> m_templates;  // templates of the library being built

private:
    const json* take(const char* name) {
        auto it = m_def.find(name);
        if (it == m_def.end()) return nullptr;
        // Marked as used even if the value turns out to be null, so an explicit null is not
        // reported as an unknown field.
        m_used.insert(name);
        return &*it;
    }
    const json& is(const char* name, const json& j, bool ok, const char* expected) {
        // Throws through m_fail when ok is false, and otherwise hands j back so that the check and
        // the conversion fit in one expression.
        if (!ok) m_fail(name, expected, &j);
        return j;
    }
    // nullptr means that the key is absent or null. A reference that was given but cannot be
    // resolved throws instead.
    Object* object(const char* name) {
        const json* j = take(name);
        if (!j || j->is_null()) return nullptr;
        is(name, *j, j->is_string(), "an object path, \"#id\" or null");
        std::string why;
        Object* o = m_resolve(j->get<std::string>(), why);
        if (!o) m_fail(name, "an existing object (" + why + ")", nullptr);
        return o;
    }

    const json& m_def;
    Fail m_fail;
    Resolve m_resolve;
    const World& m_world;
    std::set<std::string> m_used;
};

SceneLoader::SceneLoader(World& world, std::filesystem::path file) : m_world(world), m_file(std::move(file)) {}

void SceneLoader::fail(const std::string& where, const std::string& what) const {
    throw SceneError(m_file.string() + ": " + where + (where.empty() ? "" : ": ") + what);
}

namespace {
// A section of the document, or an empty one of the right kind; no copy.
const json& section(const json& doc, const char* key, const json& empty) {
    // Returns a reference, possibly to `empty` itself, so callers pass the namespace constants
    // below and not a temporary. The kind of a section that is present is not checked here.
    auto it = doc.find(key);
    return it == doc.end() ? empty : *it;
}
const json kNoList = json::array();
const json kNoMap = json::object();
}  // namespace

// The walker a scene's navigation mesh is built for; unnamed values keep their defaults.
void SceneLoader::readNavigation(const json& section, NavMeshSettings& out) const {
    if (!section.is_object()) fail("navigation", "expected an object");
    // Each table pairs a JSON key with the place in `out` it is written to. A new setting needs an
    // entry in the table of its type and a mention in the error text below.
    const std::pair<const char*, float*> reals[] = {
        {"agentRadius", &out.agentRadius},     {"agentHeight", &out.agentHeight}, {"agentMaxClimb", &out.agentMaxClimb},
        {"agentMaxSlope", &out.agentMaxSlope}, {"cellSize", &out.cellSize},       {"cellHeight", &out.cellHeight}};
    const std::pair<const char*, int*> counts[] = {{"tileSize", &out.tileSize}, {"maxObstacles", &out.maxObstacles}};
    for (auto& [key, value] : section.items()) {
        std::string where = "navigation: " + key;
        bool known = false;
        for (auto& [name, field] : reals)
            if (key == name) {
                // A whole number such as 2 is accepted for a real setting, whereas the integer
                // settings below refuse 48.0.
                if (!value.is_number()) fail(where, "expected a number");
                *field = value.get<float>(), known = true;
            }
        for (auto& [name, field] : counts)
            if (key == name) {
                if (!value.is_number_integer()) fail(where, "expected a whole number");
                *field = value.get<int>(), known = true;
            }
        if (!known)
            fail(where,
                 "unknown setting (expected agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, cellSize, "
                 "cellHeight, tileSize or maxObstacles)");
    }
}

// Adds the templates and clips of one file to lib, its includes first. Other sections of an
// included file, such as "objects", are not read.
void SceneLoader::readLibrary(SceneLibrary& lib, const json& doc, const std::filesystem::path& file, int depth) {
    // The scene file is depth 0, so includes may nest eight deep. Files that include each other
    // would recurse without end; they stop here at depth 9.
    if (depth > 8) throw SceneError(file.string() + ": includes nest too deeply (a cycle?)");
    // A loader of its own for each file, so that errors name the include they occur in and not the
    // scene that pulled it in.
    SceneLoader sub(m_world, file);
    if (!doc.is_object()) sub.fail("", "expected a JSON object at the top");
    const json& includes = section(doc, "include", kNoList);
    if (!includes.is_array()) sub.fail("include", "expected a list of file names");
    for (const json& inc : includes) {
        if (!inc.is_string()) sub.fail("include", "expected a file name like \"templates/common\"");
        // Names are relative to the scenes directory, not to the including file:
        // "templates/common" is templates/common.json there, from whichever file it is named.
        std::filesystem::path included = m_world.scenesDirectory() / (inc.get<std::string>() + ".json");
        readLibrary(lib, readJsonFile(included), included, depth + 1);
    }
    const json& templates = section(doc, "templates", kNoMap);
    const json& clips = section(doc, "clips", kNoMap);
    if (!templates.is_object()) sub.fail("templates", "expected an object of name: definition");
    if (!clips.is_object()) sub.fail("clips", "expected an object of name: clip");
    for (auto& [name, def] : templates.items()) {
        if (!def.is_object()) sub.fail("template \"" + name + "\"", "expected an object definition");
        // Template names are shared by the scene and all its includes. A file that defines
        // templates therefore cannot be reached twice, even by two different include chains.
        if (lib.templates.count(name)) sub.fail("template \"" + name + "\"", "defined twice");
        lib.templates[name] = def;
    }
    // Unlike a template, a clip may be redefined: the last one read wins, and since includes are
    // read first, a file's own clip replaces an included one.
    for (auto& [name, def] : clips.items()) lib.clips[name] = sub.readClip(name, def);
}

ClipDef SceneLoader::readClip(const std::string& name, const json& def) const {
    std::string here = "clip \"" + name + "\"";
    ClipDef clip;
    if (!def.is_object()) fail(here, "expected {\"length\": seconds, \"wrap\", \"tracks\", \"events\"}");
    for (auto& [key, value] : def.items())
        if (key != "length" && key != "wrap" && key != "tracks" && key != "events")
            fail(here, "unknown key \"" + key + "\"");
    if (def.contains("length")) {
        // Zero is accepted. Without a "length" the clip keeps the default from ClipDef.
        if (!def["length"].is_number() || def["length"].get<float>() < 0)
            fail(here + ": length", "expected seconds >= 0");
        clip.length = def["length"].get<float>();
    }
    static const std::map<std::string, WrapMode> wraps = {{"once", WrapMode::Once},
                                                          {"loop", WrapMode::Loop},
                                                          {"pingpong", WrapMode::PingPong},
                                                          {"clamp", WrapMode::ClampForever}};
    if (def.contains("wrap")) {
        auto it = def["wrap"].is_string() ? wraps.find(def["wrap"].get<std::string>()) : wraps.end();
        if (it == wraps.end()) fail(here + ": wrap", "expected once, loop, pingpong or clamp");
        clip.wrap = it->second;
    }
    static const std::map<std::string, ClipTrack::Property> properties = {{"position", ClipTrack::Property::Position},
                                                                          {"rotation", ClipTrack::Property::Rotation},
                                                                          {"scale", ClipTrack::Property::Scale},
                                                                          {"color", ClipTrack::Property::Color}};
    for (const json& t : section(def, "tracks", kNoList)) {
        std::string where = here + ": track";
        if (!t.is_object() || !t.contains("property") || !t.contains("keys") || !t["keys"].is_array())
            fail(where, "expected {\"path\": child, \"property\": ..., \"keys\": [[time, value], ...]}");
        ClipTrack track;
        if (t.contains("path") && !t["path"].is_string()) fail(where, "path expected a child's path");
        track.path = textOf(t, "path", "");
        auto p = t["property"].is_string() ? properties.find(t["property"].get<std::string>()) : properties.end();
        if (p == properties.end())
            fail(where + " \"" + track.path + "\"", "property expected position, rotation, scale or color");
        track.property = p->second;
        // Colour keys need all four values; here alpha has no default. Every other property takes
        // three.
        std::size_t width = track.property == ClipTrack::Property::Color ? 4 : 3;
        for (const json& k : t["keys"]) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !isVec(k[1], width, width))
                fail(where + " \"" + track.path + "\"", "keys expected [time, [" +
                                                            std::string(width == 4 ? "r, g, b, a" : "x, y, z") +
                                                            "]], got " + show(k));
            // The fourth value starts at 1 and is overwritten for colours alone: [0.5, [0, 90, 0]]
            // becomes time 0.5 with 0, 90, 0, 1.
            ClipTrack::Key key{k[0].get<float>(), {0, 0, 0, 1}};
            for (std::size_t i = 0; i < width; ++i) key.value[i] = k[1][i].get<float>();
            // Keys are refused when out of order, not sorted. Two keys may share a time, since
            // just a smaller one fails.
            if (!track.keys.empty() && key.time < track.keys.back().time)
                fail(where + " \"" + track.path + "\"", "keys must be in time order");
            track.keys.push_back(key);
        }
        clip.tracks.push_back(std::move(track));
    }
    for (const json& e : section(def, "events", kNoList)) {
        if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("method") ||
            !e["method"].is_string())
            fail(here + ": event", "expected {\"time\": seconds, \"method\": name}, got " + show(e));
        clip.events.push_back({e["time"].get<float>(), e["method"].get<std::string>()});
    }
    // Events may be written in any order in the file. The sort is not stable, so events with the
    // same time have no guaranteed order among themselves.
    std::sort(clip.events.begin(), clip.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return clip;
}

SceneLoader::Built SceneLoader::build() {
    try {
        return buildFile();
    } catch (const json::exception& e) {
        // Every value is checked before it is read; this is the net under that.
        throw SceneError(m_file.string() + ": unexpected value (" + e.what() + ")");
    }
}

SceneLoader::Built SceneLoader::buildFile() {
    auto lib = std::make_unique<SceneLibrary>();
    lib->file = m_file;
    json doc = readJsonFile(m_file);
    if (!doc.is_object()) fail("", "expected a JSON object at the top");
    for (auto& [key, value] : doc.items())
        if (key != "include" && key != "templates" && key != "clips" && key != "objects" && key != "render" &&
            key != "navigation")
            fail(key, "unknown section (expected include, templates, clips, objects, render or navigation)");
    readLibrary(*lib, doc, m_file, 0);
    // Needed by buildObject and applyFields from here on. It points at the heap object, so moving
    // the unique_ptr into the result does not change the address.
    m_library = lib.get();

    if (doc.contains("render")) {
        const json& r = doc["render"];
        RenderSettings& rs = lib->renderSettings;
        if (!r.is_object()) fail("render", "expected an object");
        // An absent key leaves the setting at its RenderSettings default.
        auto num = [&](const char* key, float& v) {
            if (!r.contains(key)) return;
            if (!r[key].is_number()) fail(std::string("render: ") + key, "expected a number");
            v = r[key].get<float>();
        };
        auto col = [&](const char* key, Color& c) {
            if (!r.contains(key)) return;
            if (!isVec(r[key], 3, 4)) fail(std::string("render: ") + key, "expected [r, g, b] or [r, g, b, a]");
            c = {r[key][0].get<float>(), r[key][1].get<float>(), r[key][2].get<float>(),
                 r[key].size() > 3 ? r[key][3].get<float>() : 1};
        };
        if (r.contains("fog")) {
            if (!r["fog"].is_boolean()) fail("render: fog", "expected true or false");
            rs.fog = r["fog"].get<bool>();
        }
        num("fogStart", rs.fogStart);
        num("fogEnd", rs.fogEnd);
        col("fogColor", rs.fogColor);
        col("ambient", rs.ambient);
    }

    // The optional is engaged before the section is read, so an empty "navigation": {} still
    // counts as given, with every value at its default.
    if (doc.contains("navigation")) readNavigation(doc["navigation"], lib->navigation.emplace());

    Context cx;
    const json& objects = section(doc, "objects", kNoList);
    if (!objects.is_array()) fail("objects", "expected a list of objects");
    // Fields wait until the whole list is built, so the first object may refer to the last.
    // Filling them inside this loop would make references depend on the order in the file.
    for (const json& def : objects) buildObject(cx, def, nullptr, nullptr, 0);
    for (auto& p : cx.pending) applyFields(cx, p);

    // Every template is built once now, so a bad one is refused with the scene.
    for (auto& [name, def] : lib->templates) {
        // The trial objects belong to this Context and are dropped at the end of the iteration;
        // none of them reach the result.
        Context tx;
        tx.templateName = name;
        tx.ids = cx.ids;
        std::vector<std::unique_ptr<Object>> sceneObjects = std::move(cx.objects);
        tx.objects.clear();
        buildObject(tx, def, nullptr, nullptr, 0);
        // References from a template to scene objects resolve against the new scene.
        cx.objects = std::move(sceneObjects);
        for (auto& p : tx.pending) {
            // Lends the scene's objects and ids to resolve for one component, then swaps the
            // objects back so the next component and the result find them in cx. The template's
            // own objects stay owned by tx, which keeps p.component and p.instanceRoot valid
            // meanwhile.
            Context both;
            both.ids = cx.ids;
            both.templateName = name;
            both.objects.swap(cx.objects);
            applyFields(both, p);
            both.objects.swap(cx.objects);
        }
    }
    return {std::move(cx.objects), std::move(lib)};
}

// Expands "use", checks the merged keys, creates the object, applies its own values, queues its
// components and then recurses into the children. Component fields are not touched here apart from
// "enabled". instanceRoot is the object that "~" stands for, handed down from the parent.
Object* SceneLoader::buildObject(Context& cx, const json& rawDef, Object* parent, Object* instanceRoot, int depth) {
    std::string where = cx.templateName.empty() ? "" : "template \"" + cx.templateName + "\": ";
    // Built before rawDef is known to be an object; textOf copes with that and yields "?".
    std::string here = where + "object \"" + (parent ? parent->path() + "/" : "") + textOf(rawDef, "name", "?") + "\"";
    if (depth > kMaxDepth) fail(here, "objects nest too deeply");
    if (!rawDef.is_object())
        fail(where + (parent ? "child of \"" + parent->path() + "\"" : "objects"),
             "expected an object, got " + show(rawDef));

    // "use" starts from a template; the object's own keys win.
    json def = rawDef;
    bool fromTemplate = false;
    // Each round lays the current keys over a copy of the named template and drops the "use" just
    // followed, so a "use" left in the result is the template's own. If an object uses B and B
    // uses A, the first round gives B plus the object, the second A plus both. Nine rounds are
    // allowed, and a tenth is taken for a cycle.
    for (int uses = 0; def.contains("use"); ++uses) {
        if (!def["use"].is_string()) fail(here, "\"use\" expected a template name");
        std::string use = def["use"].get<std::string>();
        auto it = m_library->templates.find(use);
        if (it == m_library->templates.end()) fail(here, "\"use\" names no template (\"" + use + "\")");
        if (uses > 8) fail(here, "templates use each other in a cycle");
        json merged = it->second;
        // Components merge by type and children are appended, so two children in the template and
        // one in the object make three. Any other key replaces the template's value whole.
        for (auto& [key, value] : def.items()) {
            if (key == "use") continue;
            if (key == "components" && merged.contains("components"))
                mergeComponents(merged["components"], value);
            else if (key == "children" && merged.contains("children"))
                for (const json& c : value) merged["children"].push_back(c);
            else
                merged[key] = value;
        }
        // An object without a name takes the template's, or failing that the template's key. A key
        // filled in this way is carried into the next round and wins over the name of a template
        // further down the chain.
        if (!rawDef.contains("name") && !merged.contains("name")) merged["name"] = use;
        def = std::move(merged);
        fromTemplate = true;
    }

    // Checked after merging, so a misspelt key in a template is caught as well.
    for (auto& [key, value] : def.items())
        if (!kObjectKeys.count(key)) fail(here, "unknown key \"" + key + "\"");
    if (!def.contains("name") || !def["name"].is_string()) fail(here, "\"name\" expected a string");

    auto owned = std::make_unique<Object>(m_world, def["name"].get<std::string>());
    Object* obj = owned.get();
    // Stored before the children are built, which puts a parent ahead of its children and the root
    // at the front; instantiate relies on that.
    cx.objects.push_back(std::move(owned));
    if (parent) obj->setParent(parent, false);
    // Read again after setParent, so that later messages show the object's full path.
    here = where + "object \"" + obj->path() + "\"";
    // An object made from a template starts a new instance, and so does a root. If a plain Room
    // holds a Door from a template and that holds a Handle, "~" is the Door for the Handle and the
    // Room for the Room's own components.
    if (fromTemplate || !instanceRoot) instanceRoot = obj;

    // Returns whether the key is present and throws if it is present but wrong. The callers
    // compute ok even for a missing key; def.value then yields null, which fails the type test but
    // is ignored here.
    auto expect = [&](const char* key, bool ok, const char* what) {
        if (def.contains(key) && !ok)
            fail(here, std::string("\"") + key + "\" expected " + what + ", got " + show(def[key]));
        return def.contains(key);
    };
    if (expect("tag", def.value("tag", json()).is_string(), "a string")) obj->tag = def["tag"];
    // The type test must stay first: it stops the evaluation when "layer" is absent, where
    // def["layer"] would insert a null entry and get<int> would throw.
    if (expect("layer",
               def.value("layer", json()).is_number_integer() && def["layer"].get<int>() >= 0 &&
                   def["layer"].get<int>() <= 31,
               "a layer 0..31"))
        obj->layer = def["layer"];
    if (expect("active", def.value("active", json()).is_boolean(), "true or false")) obj->m_activeSelf = def["active"];
    if (expect("surviveSceneLoad", def.value("surviveSceneLoad", json()).is_boolean(), "true or false"))
        obj->surviveSceneLoad = def["surviveSceneLoad"];
    if (expect("position", isVec(def.value("position", json()), 3, 3), "[x, y, z]"))
        obj->setLocalPosition(toVec3(def["position"]));
    if (expect("rotation", isVec(def.value("rotation", json()), 3, 3), "Euler degrees [x, y, z]"))
        obj->setLocalRotation(Quat::fromEuler(toVec3(def["rotation"])));
    if (expect("scale", isVec(def.value("scale", json()), 3, 3), "[x, y, z]")) obj->setLocalScale(toVec3(def["scale"]));
    if (expect("id", def.value("id", json()).is_string(), "a string")) {
        std::string id = def["id"];
        // Ids must be unique within the scene's objects. While a template is being built a
        // repeated id is allowed, and the later object takes it over.
        if (cx.ids.count(id) && cx.templateName.empty()) fail(here, "id \"" + id + "\" is used twice");
        cx.ids[id] = obj;
    }

    if (expect("components", def.value("components", json()).is_array(), "a list")) {
        for (const json& c : def["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                fail(here, "a component expected {\"type\": name, fields...}, got " + show(c));
            std::string type = c["type"];
            auto comp = m_world.registry().create(type);
            if (!comp) fail(here, "unknown component \"" + type + "\"");
            if (c.contains("enabled")) {
                if (!c["enabled"].is_boolean())
                    fail(here + ": component " + type + ": field \"enabled\"", "expected true or false");
                // Set before the component is attached, so addComponent already receives it in its
                // final enabled state.
                comp->m_enabled = c["enabled"];
            }
            // The object takes ownership; the raw pointer returned is what the second pass works
            // on.
            Behaviour* b = obj->addComponent(std::move(comp));
            cx.pending.push_back({b, c, instanceRoot});
        }
    }
    if (expect("children", def.value("children", json()).is_array(), "a list"))
        for (const json& child : def["children"]) buildObject(cx, child, obj, instanceRoot, depth + 1);
    return obj;
}

// Understands "#id", "~" for the instance root, "~/path" below that root, and absolute paths.
// Returns nullptr with the reason in why, and leaves throwing to the caller.
Object* SceneLoader::resolve(Context& cx, const Pending& p, const std::string& ref, std::string& why) const {
    // Walks one child per '/'-separated part: "Door/Handle" looks up Door and then Handle below
    // it. It stops with nullptr at the first part not found, and an empty rest gives the starting
    // object.
    auto descend = [](Object* from, const std::string& rest) -> Object* {
        std::size_t start = 0;
        while (from && start < rest.size()) {
            std::size_t next = rest.find('/', start);
            std::string part = rest.substr(start, next == std::string::npos ? std::string::npos : next - start);
            from = from->findChild(part);
            start = next == std::string::npos ? rest.size() : next + 1;
        }
        return from;
    };
    Object* found = nullptr;
    if (!ref.empty() && ref[0] == '#') {
        auto it = cx.ids.find(ref.substr(1));
        found = it == cx.ids.end() ? nullptr : it->second;
    } else if (ref == "~") {
        found = p.instanceRoot;
    } else if (ref.rfind("~/", 0) == 0) {
        found = descend(p.instanceRoot, ref.substr(2));
    } else {
        std::size_t slash = ref.find('/');
        std::string root = ref.substr(0, slash);
        // Objects under construction come before the world. Roots may share a name, so the search
        // goes on until a descent succeeds: for "A/B" with two roots A of which the second has a
        // B, that B is found.
        for (auto& o : cx.objects)
            if (!o->parent() && o->name == root)
                if ((found = slash == std::string::npos ? o.get() : descend(o.get(), ref.substr(slash + 1)))) break;
        if (!found) found = m_world.findPath(ref);
    }
    if (!found) why = "nothing at \"" + ref + "\"";
    return found;
}

// Second pass for one component. Its object must already be linked to its parents, and every
// object it may refer to must be in cx or in the world.
void SceneLoader::applyFields(Context& cx, Pending& p) {
    std::string here = (cx.templateName.empty() ? "" : "template \"" + cx.templateName + "\": ") + "object \"" +
                       p.component->object().path() + "\": component " + p.component->typeName();
    JsonFieldReader reader(
        p.def,
        [&](const std::string& field, const std::string& expected, const json* got) {
            fail(here + ": field \"" + field + "\"", "expected " + expected + (got ? ", got " + show(*got) : ""));
        },
        [&](const std::string& ref, std::string& why) { return resolve(cx, p, ref, why); }, m_world);
    for (auto& [name, def] : m_library->templates) reader.m_templates.insert(name);
    // describe calls reader.field for each field the component declares, which reads the values
    // and records the keys. fieldsWritten therefore follows it, and the check for unknown keys
    // comes last.
    p.component->describe(reader);
    p.component->fieldsWritten();
    reader.checkAllUsed();
}

std::vector<std::unique_ptr<Object>> SceneLoader::instantiate(World& world, const SceneLibrary& library,
                                                              const std::string& name) {
    auto it = library.templates.find(name);
    if (it == library.templates.end()) {
        std::fprintf(stderr, "vexmor: no template \"%s\" to copy\n", name.c_str());
        return {};
    }
    // The path serves error messages here; the file is not read again, as the definition comes
    // from the library.
    SceneLoader loader(world, library.file);
    loader.m_library = &library;
    Context cx;
    cx.templateName = name;
    cx.againstWorld = true;
    try {
        loader.buildObject(cx, it->second, nullptr, nullptr, 0);
        // Renamed before the fields are applied, which affects absolute references: in a copy of
        // "Crate", "Crate/Lid" no longer matches the copy's root and is looked up in the world. A
        // component reaches its own copy with "~/Lid".
        cx.objects.front()->name = name + "(Clone)";
        for (auto& p : cx.pending) loader.applyFields(cx, p);
    } catch (const std::exception& e) {  // SceneError, or a JSON value read unchecked
        std::fprintf(stderr, "vexmor: %s\n", e.what());
        // Whatever had been built is owned by cx and destroyed with it, so the caller never gets a
        // partial copy.
        return {};
    }
    return std::move(cx.objects);
}

std::vector<std::string> SceneLoader::readSceneList(const std::filesystem::path& dir) {
    std::filesystem::path file = dir / "scenes.json";
    // A missing list is not an error and gives no names, but one that exists in the wrong form
    // throws.
    if (!std::filesystem::exists(file)) return {};
    json doc = readJsonFile(file);
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        throw SceneError(file.string() + ": expected {\"scenes\": [names in build order]}");
    std::vector<std::string> names;
    for (const json& n : doc["scenes"]) {
        if (!n.is_string()) throw SceneError(file.string() + ": scene names must be strings, got " + show(n));
        names.push_back(n.get<std::string>());
    }
    return names;
}

}  // namespace engine
