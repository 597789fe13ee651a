/*
 * Tests the text side of the engine: reading and writing component fields by name, splitting and
 * comparing script words, and running whole scripts against a small world. Test components declare
 * their fields and operations in describe(), and both the field functions and the script driver
 * reach them through those names. The fixture builds the world, runs a script through a new driver
 * and keeps the printed text and the counts, which tests compare exactly. Touch tests go through
 * the same path, with a component that logs what it sees in each frame. The last test feeds the
 * input object directly, without a world.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FieldAccess.h"
#include "engine/core/Runtime.h"
#include "engine/core/ScriptDriver.h"
#include "engine/ui/Graphic.h"

using engine::Behaviour;
using engine::Object;

namespace {

// Something a Ref field can point at.
class Marker : public Behaviour {
public:
    // Messages use this name, as in "Plain" has no Marker. Marker declares no fields or
    // operations, so it also serves as the empty case.
    const char* typeName() const override { return "Marker"; }
};

// One field of every kind, and an operation.
class Probe : public Behaviour {
public:
    const char* typeName() const override { return "Probe"; }

    // These defaults are the texts that the reading test expects, so changing one changes that
    // test too.
    bool flag = false;
    int count = 0;
    float speed = 0.5f;
    std::string label = "plain";
    engine::Vec3 offset{1, 2.5f, -3};
    engine::Color tint{1, 0.5f, 0, 1};
    std::vector<std::string> words{"red", "green"};
    engine::ObjectRef target;
    engine::Ref<Marker> marker;
    // Not declared in describe(), so scripts can raise it through poke but cannot read it; tests
    // look at the member itself.
    int pokes = 0;

    // The order of these calls is the order in which fieldNames() must list them.
    void describe(engine::Fields& f) override {
        f("flag", flag);
        f("count", count);
        f("speed", speed);
        f("label", label);
        f("offset", offset);
        f("tint", tint);
        f("words", words);
        f("target", target);
        f("marker", marker);
        // Declared as an operation and not as a field: reading or writing "poke" must fail, and
        // calling "flag" must fail as well.
        f.method("poke", [this] { ++pokes; });
    }
};

// Writes down, each frame, the touches the world hands to components.
class TouchLog : public Behaviour {
public:
    const char* typeName() const override { return "TouchLog"; }
    // One entry for each update, so the length counts the frames and the index tells which frame
    // it was.
    std::vector<std::string> frames;

    void update() override {
        std::string s;
        for (const engine::Touch& t : world().input().touches()) {
            // Indexed by the phase's numeric value, so the words must stay in the order of the
            // TouchPhase enumerators.
            static const char* const names[] = {"began", "moved", "stationary", "ended", "canceled"};
            if (!s.empty()) s += " ";
            s += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)] + "@" +
                 engine::formatNumber(t.x) + "," + engine::formatNumber(t.y);
        }
        // A frame without touches adds an empty string; skipping it would hide when a finger has
        // gone.
        frames.push_back(s);
    }
};

// Makes the three test components known to the runtime in addition to the engine's own.
engine::Runtime::Options withTestComponents() {
    engine::Runtime::Options o;
    o.registerComponents = [](engine::ComponentRegistry& r) {
        r.add<Marker>();
        r.add<Probe>();
        r.add<TouchLog>();
    };
    return o;
}

// A world with a Probe on "Box", a Marker on "Holder/Tagged" and a bare "Plain".
struct Fixture {
    // Members are initialised from top to bottom: the runtime, the world inside it, then the
    // objects and their components. Moving one above what it uses would read an uninitialised
    // member.
    engine::Runtime rt{engine::SettingsStore::inMemory(), withTestComponents()};
    engine::World& world = rt.world();
    Object* box = world.createObject("Box");
    Probe* probe = box->addComponent<Probe>();
    Object* holder = world.createObject("Holder");
    Object* tagged = world.createObject("Tagged", holder);
    Marker* mark = tagged->addComponent<Marker>();
    Object* plain = world.createObject("Plain");

    // Each call uses a new driver, so the counts start at zero, while the world keeps what earlier
    // scripts did to it. The default name matters only to tests that check failure messages.
    std::string run(const std::string& script, const std::string& name = "probe.vxs") {
        std::ostringstream out;
        engine::ScriptDriver driver(rt, out);
        std::istringstream in(script);
        lastOk = driver.run(in, name);
        // The counts are copied out because the driver ends with this call.
        passed = driver.passed();
        failed = driver.failed();
        return out.str();
    }
    bool lastOk = false;
    int passed = 0, failed = 0;
};

}  // namespace

// Field access --------------------------------------------------------------------

TEST(FieldAccess, ReadsEveryKindAsText) {
    Fixture f;
    // Set so that a reference reads as its full path; marker stays unset to show "none".
    f.probe->target = f.tagged->ref();
    struct Case {
        const char* field;
        const char* text;
    };
    const Case cases[] = {
        {"flag", "false"},     {"count", "0"},           {"speed", "0.5"},       {"label", "plain"},
        {"offset", "1 2.5 -3"}, {"tint", "1 0.5 0 1"},   {"words", "red green"}, {"target", "Holder/Tagged"},
        {"marker", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        auto v = engine::readField(*f.probe, c.field);
        // An absent value must not be dereferenced below, so this one stops the test instead of
        // only noting a failure.
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(*v, c.text);
    }
}

TEST(FieldAccess, WritesReadBackInTheirPrintedForm) {
    Fixture f;
    struct Case {
        const char* field;
        const char* text;
        const char* readBack;
    };
    const Case cases[] = {
        {"flag", "true", "true"},
        {"flag", "false", "false"},
        {"count", "-12", "-12"},
        {"speed", "0.1", "0.1"},
        {"speed", "3", "3"},
        {"speed", " 2.25 ", "2.25"},
        {"label", "two words", "two words"},
        {"label", "", ""},
        {"offset", "-1 0 4.5", "-1 0 4.5"},
        {"tint", "0.2 0.4 0.6", "0.2 0.4 0.6 1"},  // alpha left out means opaque
        {"tint", "1 0 0 0.25", "1 0 0 0.25"},
        {"words", "a  b\tc", "a b c"},
        {"words", "", ""},
        {"target", "Holder/Tagged", "Holder/Tagged"},
        {"target", "Plain", "Plain"},
        {"target", "none", "none"},
        {"marker", "Tagged", "Holder/Tagged"},
        {"marker", "none", "none"},
    };
    // The cases share one probe and run in order, so the last write to each field is what the
    // checks after the loop see: speed ends at 2.25, and both references end at none.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.field << " <- \"" << c.text << "\"");
        std::string why;
        EXPECT_TRUE(engine::writeField(*f.probe, c.field, c.text, why)) << why;
        EXPECT_EQ(engine::readField(*f.probe, c.field).value_or("<missing>"), c.readBack);
    }
    // The typed values, not just their text, must have changed.
    EXPECT_EQ(f.probe->speed, 2.25f);
    // "none" has to clear the reference itself, not just print that way.
    EXPECT_EQ(f.probe->target.get(), nullptr);
    EXPECT_EQ(f.probe->marker.get(), nullptr);
    std::string why;
    ASSERT_TRUE(engine::writeField(*f.probe, "marker", "Holder/Tagged", why));
    // The text names an object, but the field holds the Marker component found on it.
    EXPECT_EQ(f.probe->marker.get(), f.mark);
}

TEST(FieldAccess, RefusesTextThatDoesNotFitAndKeepsTheValue) {
    Fixture f;
    struct Case {
        const char* field;
        const char* text;
        std::string why;
    };
    const Case cases[] = {
        {"flag", "yes", "expected true or false"},
        {"flag", "1", "expected true or false"},
        {"count", "1.5", "expected a whole number"},
        {"count", "12abc", "expected a whole number"},
        {"count", "", "expected a whole number"},
        {"count", "99999999999", "expected a whole number"},
        {"speed", "fast", "expected a number"},
        {"speed", "1 2", "expected a number"},
        {"speed", "", "expected a number"},
        {"offset", "1 2", "expected \"x y z\""},
        {"offset", "1 2 3 4", "expected \"x y z\""},
        {"offset", "1 two 3", "expected \"x y z\""},
        {"tint", "1 2", "expected \"r g b\" or \"r g b a\""},
        {"tint", "1 2 3 4 5", "expected \"r g b\" or \"r g b a\""},
        {"target", "Nobody", "no object \"Nobody\""},
        {"marker", "Nobody", "no object \"Nobody\""},
        {"marker", "Plain", "\"Plain\" has no Marker"},
        {"nosuch", "1", "Probe has no field \"nosuch\""},
        {"poke", "1", "Probe has no field \"poke\""},  // an operation is not a field
    };
    // 99999999999 is refused because it exceeds the largest 32-bit int, 2147483647; it must not
    // wrap or be cut to fit.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.field << " <- \"" << c.text << "\"");
        // For the names that are not fields this is an empty optional, and comparing two empty
        // optionals also holds, so the check below works for every case.
        auto before = engine::readField(*f.probe, c.field);
        std::string why;
        EXPECT_FALSE(engine::writeField(*f.probe, c.field, c.text, why));
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(engine::readField(*f.probe, c.field), before);
    }
}

TEST(FieldAccess, UnknownNamesReadAsMissing) {
    Fixture f;
    EXPECT_FALSE(engine::readField(*f.probe, "nosuch").has_value());
    EXPECT_FALSE(engine::readField(*f.probe, "poke").has_value());
    EXPECT_FALSE(engine::readField(*f.probe, "").has_value());
}

TEST(FieldAccess, CallsOnlyDeclaredOperations) {
    Fixture f;
    EXPECT_TRUE(engine::callMethod(*f.probe, "poke"));
    EXPECT_TRUE(engine::callMethod(*f.probe, "poke"));
    EXPECT_EQ(f.probe->pokes, 2);
    EXPECT_FALSE(engine::callMethod(*f.probe, "nosuch"));
    EXPECT_FALSE(engine::callMethod(*f.probe, "flag"));  // a field is not an operation
    // Still two: the refused calls must not have run the operation.
    EXPECT_EQ(f.probe->pokes, 2);
    EXPECT_FALSE(engine::callMethod(*f.mark, "poke"));
}

// The list must match describe() in order as well as content, with poke left out.
TEST(FieldAccess, ListsFieldNamesInDeclaredOrderWithoutOperations) {
    Fixture f;
    const std::vector<std::string> names{"flag", "count", "speed", "label", "offset",
                                         "tint", "words", "target", "marker"};
    EXPECT_EQ(engine::fieldNames(*f.probe), names);
    EXPECT_TRUE(engine::fieldNames(*f.mark).empty());
}

TEST(FieldAccess, ReferencesToARemovedObjectReadAsNone) {
    Fixture f;
    f.probe->target = f.tagged->ref();
    // The slot and the component pointer must belong to the same object, because the reference
    // finds out through the slot whether its component is still there.
    f.probe->marker = engine::Ref<Marker>(f.tagged->slot(), f.mark);
    // Only the parent is destroyed; both references point at its child, so this also checks that
    // children go with it.
    f.world.destroy(f.holder);
    // The reads come after a whole frame, so the test makes no claim about what the references
    // give between the destroy and that frame.
    f.world.frame(engine::World::kHeadlessFrame);
    EXPECT_EQ(engine::readField(*f.probe, "target"), "none");
    EXPECT_EQ(engine::readField(*f.probe, "marker"), "none");
}

TEST(FieldAccess, FormatsNumbersInShortestForm) {
    struct Case {
        float v;
        const char* text;
    };
    const Case cases[] = {{0.5f, "0.5"}, {0.1f, "0.1"}, {3, "3"}, {-2.75f, "-2.75"}, {1e6f, "1e+06"}, {0, "0"}};
    // The shortest form wins even when it has an exponent: 1e+06 takes five characters and 1000000
    // takes seven.
    for (const Case& c : cases) EXPECT_EQ(engine::formatNumber(c.v), c.text);
}

// Script words ----------------------------------------------------------------------

TEST(ScriptSplit, SplitsWordsWithQuotesAndComments) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
        std::string error;
    };
    const Case cases[] = {
        {"get Box position", {"get", "Box", "position"}, ""},
        {"  set\tBox   name  \"Big Box\"  \r", {"set", "Box", "name", "Big Box"}, ""},
        {"tapobj \"Menu (Main)\"", {"tapobj", "Menu (Main)"}, ""},
        {"expect Box label == \"\"", {"expect", "Box", "label", "==", ""}, ""},
        {"tap 1 2 # the middle", {"tap", "1", "2"}, ""},
        {"# only a comment", {}, ""},
        {"", {}, ""},
        {"echo \"a # b\"", {"echo", "a # b"}, ""},
        {"echo a\"b c\"d", {"echo", "ab cd"}, ""},
        {"echo \"not closed", {"echo", "not closed"}, "a double quote is not closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        // The words are checked even when an error is set: an unclosed quote still returns what
        // was gathered, with the rest of the line as the last word.
        EXPECT_EQ(engine::ScriptDriver::split(c.line, error), c.words);
        EXPECT_EQ(error, c.error);
    }
}

// Comparisons -------------------------------------------------------------------------

TEST(ScriptCompare, ComparesNumbersVectorsAndText) {
    struct Case {
        const char* actual;
        const char* op;
        const char* expected;
        bool holds;
    };
    const Case cases[] = {
        {"3", "==", "3", true},
        {"3", "==", "3.00005", true},  // within 1e-4
        {"3", "==", "3.001", false},
        {"3", "!=", "3.001", true},
        {"3", "!=", "3.00005", false},
        {"0.5", "==", "0.50", true},
        {"2", "<", "3", true},
        {"3", "<", "3", false},
        {"3", "<=", "3", true},
        {"4", "<=", "3", false},
        {"4", ">", "3", true},
        {"3", ">", "3", false},
        {"3", ">=", "3", true},
        {"2", ">=", "3", false},
        {"-1", "<", "0", true},
        {"1 2 3", "==", "1 2 3.00001", true},
        {"1 2 3", "==", "1 2 3.01", false},
        {"1 2 3", "!=", "1 2 4", true},
        {"1 2", "==", "1 2 0", false},
        {"true", "==", "true", true},
        {"true", "==", "false", false},
        {"Holder/Tagged", "!=", "none", true},
        {"two words", "==", "two words", true},
        {"", "==", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.actual << "\" " << c.op << " \"" << c.expected << '"');
        std::string why;
        EXPECT_EQ(engine::compareValues(c.actual, c.op, c.expected, why), c.holds);
        // A comparison that holds leaves the reason empty; one that fails gives the actual value,
        // which the driver prints below the failed line.
        EXPECT_EQ(why, c.holds ? "" : "got " + std::string(c.actual));
    }
}

// These comparisons fail because they cannot be made, not because the values differ, so the reason
// explains the operator instead of starting with "got". Vectors can be equal or unequal but have
// no order.
TEST(ScriptCompare, RefusesOrderingThatDoesNotApply) {
    struct Case {
        const char* actual;
        const char* op;
        const char* expected;
        std::string why;
    };
    const Case cases[] = {
        {"1 2 3", "<", "1 2 4", "\"<\" compares single numbers only"},
        {"abc", "<", "abd", "\"<\" needs numbers, got \"abc\""},
        {"3", ">=", "three", "\">=\" needs numbers, got \"3\""},
        {"3", "~", "3", "unknown comparison \"~\" (use == != < <= > >=)"},
        {"3", "=", "3", "unknown comparison \"=\" (use == != < <= > >=)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.actual << "\" " << c.op << " \"" << c.expected << '"');
        std::string why;
        EXPECT_FALSE(engine::compareValues(c.actual, c.op, c.expected, why));
        EXPECT_EQ(why, c.why);
    }
}

// Script driver -------------------------------------------------------------------------

TEST(ScriptDriver, PrintsQueriesInTheirExactForm) {
    Fixture f;
    // A second name that contains "Box": count Box must still print 1, so names match whole and
    // not in part.
    f.world.createObject("Big Box");
    // Covers the forms that are easy to change by accident: settings set prints nothing, a key
    // that was never set reads 0, scene is empty because none was loaded, and echo joins its words
    // with single spaces. Quotes in a query are printed back as written.
    std::string out = f.run(
        "get Box active\n"
        "get \"Big Box\" name\n"
        "count Box\n"
        "count Nobody\n"
        "settings set coins 5\n"
        "settings get coins\n"
        "settings get never\n"
        "scene\n"
        "echo hello   there\n"
        "get Box Probe.speed\n"
        "get Box Probe.enabled\n"
        "get Holder/Tagged position\n");
    EXPECT_EQ(out,
              "get Box active = true\n"
              "get \"Big Box\" name = Big Box\n"
              "count Box = 1\n"
              "count Nobody = 0\n"
              "settings get coins = 5\n"
              "settings get never = 0\n"
              "scene = \n"
              "hello there\n"
              "get Box Probe.speed = 0.5\n"
              "get Box Probe.enabled = true\n"
              "get Holder/Tagged position = 0 0 0\n"
              "0 passed, 0 failed\n");
    EXPECT_TRUE(f.lastOk);
}

TEST(ScriptDriver, ReportsFailuresWithScriptNameAndLineAndCountsThem) {
    Fixture f;
    // Gives the position distinct numbers, so the failing line can show the actual value as 1 2 3.
    f.box->setLocalPosition({1, 2, 3});
    std::string out = f.run(
        "expect Box position == 1 2 3\n"
        "expect Box position == 1 2 4\n"
        "# comment and blank lines still count as lines\n"
        "\n"
        "bogus thing\n"
        "expect count Box == 1\n",
        "door.vxs");
    EXPECT_EQ(out,
              "expect Box position == 1 2 3 : ok\n"
              "FAILED door.vxs:2: expect Box position == 1 2 4\n"
              "    got 1 2 3\n"
              "FAILED door.vxs:5: bogus thing\n"
              "    unknown command \"bogus\"\n"
              "expect count Box == 1 : ok\n"
              "2 passed, 2 failed\n");
    EXPECT_EQ(f.passed, 2);
    EXPECT_EQ(f.failed, 2);
    EXPECT_FALSE(f.lastOk);
}

TEST(ScriptDriver, ExpectCoversObjectsCountsSettingsAndScene) {
    Fixture f;
    f.box->setLocalPosition({1, 2, 3});
    // Lets one line compare against unquoted words, which are joined, and another against a quoted
    // text.
    f.probe->label = "two words";
    std::string out = f.run(
        "expect Box position == 1 2 3.00001\n"
        "expect Box position != 1 2 4\n"
        "expect Box Probe.speed < 1\n"
        "expect Box Probe.speed <= 0.5\n"
        "expect Box Probe.speed > 0.25\n"
        "expect Box Probe.speed >= 0.5\n"
        "expect Box Probe.label == two words\n"
        "expect Box Probe.label != \"one word\"\n"
        "expect Box active == true\n"
        "expect count Box == 1\n"
        "expect count Box > 0\n"
        "settings set lives 3\n"
        "expect settings lives == 3\n"
        "expect settings lives < 4\n"
        "expect scene == \"\"\n");
    EXPECT_EQ(f.failed, 0) << out;
    // There are fifteen lines but fourteen expects: settings set is carried out without being
    // counted as passed.
    EXPECT_EQ(f.passed, 14);
    EXPECT_TRUE(f.lastOk);
}

TEST(ScriptDriver, EachBadLineFailsOnceWithAReason) {
    struct Case {
        const char* line;
        std::string why;
    };
    // The values cover different layers: the driver's own usage checks, failed lookups of objects
    // and components, and the reasons passed on from field writing. 3000000000 is a whole number
    // but does not fit a 32-bit int.
    const Case cases[] = {
        {"bogus", "unknown command \"bogus\""},
        {"echo \"open", "a double quote is not closed"},
        {"settings set coins 1.5", "expected a whole number, got \"1.5\""},
        {"settings set coins 3000000000", "expected a whole number, got \"3000000000\""},
        {"settings set coins", "usage: settings set KEY INT"},
        {"settings list", "usage: settings set KEY INT | settings get KEY"},
        {"get Nobody active", "no object \"Nobody\""},
        {"get Box", "usage: get OBJECT PROPERTY"},
        {"get Box Missing.x", "\"Box\" has no component Missing"},
        {"get Box Probe.nosuch", "Probe has no field \"nosuch\""},
        {"set Box Probe.count 1.5", "expected a whole number"},
        {"set Box Probe.enabled maybe", "expected true or false"},
        {"set Box active 1", "expected true or false"},
        {"set Box position 1 2", "expected \"x y z\""},
        {"set Box Probe.marker Plain", "\"Plain\" has no Marker"},
        {"call Box Probe.nosuch", "Probe has no operation \"nosuch\""},
        {"call Nobody Probe.poke", "no object \"Nobody\""},
        {"frames -1", "expected a number of frames"},
        {"run soon", "expected a number of seconds"},
        {"touch pressed 1 2", "usage: touch began|moved|stationary|ended X Y"},
        {"tap 1", "usage: tap X Y"},
        {"tapobj Box", "\"Box\" has no screen picture"},
        {"tapobj Nobody", "no object \"Nobody\""},
        {"expect Box position ~ 1 2 3", "unknown comparison \"~\" (use == != < <= > >=)"},
        {"expect Box", "usage: expect OBJECT PROPERTY OP VALUE | expect count NAME OP N | expect counttag TAG OP N | "
                       "expect scene == NAME | expect settings KEY OP N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new world for each line, so a line that did change something could not affect the
        // next.
        Fixture f;
        std::string out = f.run(std::string("echo first\n") + c.line + "\n", "bad.vxs");
        // The whole output is compared, so a line that failed twice or printed anything extra
        // would be noticed.
        EXPECT_EQ(out, "first\nFAILED bad.vxs:2: " + std::string(c.line) + "\n    " + c.why + "\n0 passed, 1 failed\n");
        EXPECT_EQ(f.failed, 1);
        EXPECT_FALSE(f.lastOk);
    }
}

TEST(ScriptDriver, SetsAndGetsSettings) {
    Fixture f;
    // Set from code before the script runs, so the first query shows that the script reads the
    // runtime's own settings.
    f.rt.settings().setInt("level", 2);
    std::string out = f.run(
        "settings get level\n"
        "settings set level 4\n"
        "settings set debt -7\n"
        "settings get level\n"
        "settings get debt\n");
    EXPECT_EQ(out, "settings get level = 2\nsettings get level = 4\nsettings get debt = -7\n0 passed, 0 failed\n");
    // The other direction: what the script set is visible to code, including a negative number.
    EXPECT_EQ(f.rt.settings().getInt("level"), 4);
    EXPECT_EQ(f.rt.settings().getInt("debt"), -7);
}

TEST(ScriptDriver, SetsObjectAndComponentProperties) {
    Fixture f;
    // enabled is set and read like a field although Probe's describe() does not list it. A yaw of
    // 90 degrees turns forward from +z to +x, which is what the last expect checks.
    std::string out = f.run(
        "set Box position 1 2 3\n"
        "set Box rotation 0 90 0\n"
        "set Box Probe.label two  words\n"
        "set Box Probe.offset 4 5.5 -6\n"
        "set Box Probe.count 7\n"
        "set Box Probe.target Holder/Tagged\n"
        "set Box Probe.marker Tagged\n"
        "set Box Probe.enabled false\n"
        "set Box tag Crate\n"
        "get Box position\n"
        "get Box Probe.label\n"
        "get Box Probe.offset\n"
        "get Box Probe.count\n"
        "get Box Probe.target\n"
        "get Box Probe.enabled\n"
        "get Box tag\n"
        "expect Box rotation == 0 90 0\n"
        "expect Box forward == 1 0 0\n");
    EXPECT_EQ(out,
              "get Box position = 1 2 3\n"
              "get Box Probe.label = two words\n"
              "get Box Probe.offset = 4 5.5 -6\n"
              "get Box Probe.count = 7\n"
              "get Box Probe.target = Holder/Tagged\n"
              "get Box Probe.enabled = false\n"
              "get Box tag = Crate\n"
              "expect Box rotation == 0 90 0 : ok\n"
              "expect Box forward == 1 0 0 : ok\n"
              "2 passed, 0 failed\n");
    EXPECT_EQ(f.box->position(), (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(f.probe->label, "two words");  // words after the property are joined by single spaces
    EXPECT_EQ(f.probe->count, 7);
    // Checks the object behind the reference, since the printed path alone would not prove that it
    // resolves.
    EXPECT_EQ(f.probe->target.get(), f.tagged);
    // Set with the bare name Tagged, without its parent's path.
    EXPECT_EQ(f.probe->marker.get(), f.mark);
    EXPECT_FALSE(f.probe->enabled());
    EXPECT_EQ(f.box->tag, "Crate");
}

TEST(ScriptDriver, SetsPositionInWorldSpaceUnderAParent) {
    Fixture f;
    // The parent is both moved and turned, so a position written as local would be wrong in both
    // ways: the child would end at local 10 0 5.
    f.holder->setLocalPosition({10, 0, 0});
    f.holder->setLocalRotation(engine::Quat::fromEuler({0, 90, 0}));
    f.run("set Holder/Tagged position 10 0 5\n");
    EXPECT_EQ(f.failed, 0);
    // Five units along world +z is five to the parent's left: local -x.
    EXPECT_NEAR(f.tagged->localPosition().x, -5, 1e-4f);
    // The 10 along x is used up by the parent's own position, so nothing is left along the local z
    // axis. The small tolerance allows for rounding in the rotation.
    EXPECT_NEAR(f.tagged->localPosition().z, 0, 1e-4f);
}

TEST(ScriptDriver, DeactivatingHidesFromCountButNotFromGet) {
    Fixture f;
    // active asks whether the object is on together with its parents, activeSelf only about its
    // own switch. With Holder off, Tagged reads false for the first and true for the second.
    std::string out = f.run(
        "set Box active false\n"
        "count Box\n"
        "get Box active\n"
        "get Box activeSelf\n"
        "set Holder active false\n"
        "get Tagged active\n"
        "get Tagged activeSelf\n");
    EXPECT_EQ(out,
              "count Box = 0\n"
              "get Box active = false\n"
              "get Box activeSelf = false\n"
              "get Tagged active = false\n"
              "get Tagged activeSelf = true\n"
              "0 passed, 0 failed\n");
}

TEST(ScriptDriver, CallsComponentOperations) {
    Fixture f;
    f.run("call Box Probe.poke\ncall Box Probe.poke\n");
    EXPECT_EQ(f.failed, 0);
    // Two calls, two pokes: each line runs the operation exactly once.
    EXPECT_EQ(f.probe->pokes, 2);
}

TEST(ScriptDriver, RunsFramesAndSeconds) {
    Fixture f;
    // The log sits in the world, not in the driver, so it can still be read after the script has
    // ended.
    auto* log = f.plain->addComponent<TouchLog>();
    // The commands add up: 3 frames, then 0.5 * 60 = 30, then none, for 33 in all. Zero frames is
    // accepted and does nothing.
    f.run("frames 3\nrun 0.5\nframes 0\n");
    EXPECT_EQ(f.failed, 0);
    EXPECT_EQ(log->frames.size(), 33u);  // half a second at 60 frames a second
}

TEST(ScriptDriver, TouchesReachComponentsWithFramePhases) {
    struct Case {
        const char* what;
        const char* script;
        std::vector<std::string> frames;  // what a component saw, frame by frame
    };
    // A touch command only feeds the input, so its effect is seen when frames run. A tap runs two
    // frames by itself, one for the landing and one for the lift, which is why tap with frames 1
    // logs three entries. A lifted finger shows as ended for one frame and is gone in the next.
    const Case cases[] = {
        {"a held finger is Began once, then Stationary",
         "touch began 100 200\nframes 3\n",
         {"0:began@100,200", "0:stationary@100,200", "0:stationary@100,200"}},
        {"a tap is Began then Ended, then gone",
         "tap 5 6\nframes 1\n",
         {"0:began@5,6", "0:ended@5,6", ""}},
        {"a move shows for the frame it happens",
         "touch began 1 1\nframes 1\ntouch moved 4 5\nframes 2\ntouch ended 4 5\nframes 2\n",
         {"0:began@1,1", "0:moved@4,5", "0:stationary@4,5", "0:ended@4,5", ""}},
        {"moving a finger that is up begins it",
         "touch moved 7 8\nframes 2\n",
         {"0:began@7,8", "0:stationary@7,8"}},
        {"touch2 is a second finger",
         "touch began 1 2\ntouch2 began 3 4\nframes 1\ntouch2 ended 3 4\nframes 2\n",
         {"0:began@1,2 1:began@3,4", "0:stationary@1,2 1:ended@3,4", "0:stationary@1,2"}},
        {"nothing fed, nothing seen", "frames 2\n", {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new runtime for each case, because some scripts leave a finger down that would
        // otherwise appear in the next case.
        Fixture f;
        auto* log = f.plain->addComponent<TouchLog>();
        f.run(c.script);
        EXPECT_EQ(f.failed, 0);
        // Comparing the whole list also checks the number of frames that ran.
        EXPECT_EQ(log->frames, c.frames);
    }
}

TEST(ScriptDriver, TapObjectTapsTheMiddleOfItsPicture) {
    Fixture f;
    // Not 16:9, so scaling by width instead of height would show.
    f.rt.input().screenWidth = 2000;
    // Scaling by width against 1280 would give 1.5625 instead of 2 and put the middle at about x
    // 1031 instead of 1040.
    f.rt.input().screenHeight = 1440;
    Object* button = f.world.createObject("Button");
    // The position is a fraction of the screen, while the insets and size below are in units of a
    // 720-high screen.
    button->setLocalPosition({0.5f, 0.25f, 0});
    auto* pic = button->addComponent<engine::ScreenPicture>();
    pic->insetX = -30;
    pic->insetY = 20;
    pic->width = 100;
    pic->height = 40;
    auto* log = f.plain->addComponent<TouchLog>();

    // No frames command is needed, since the tap runs the frames for landing and lifting itself.
    f.run("tapobj Button\n");
    EXPECT_EQ(f.failed, 0);
    // Insets and size scale by 1440 / 720 = 2: the picture spans x 940..1140
    // (0.5 * 2000 - 60) and y 400..480 (0.25 * 1440 + 40).
    const std::vector<std::string> expected{"0:began@1040,440", "0:ended@1040,440"};
    // The middle is (940 + 1140) / 2 = 1040 and (400 + 480) / 2 = 440.
    EXPECT_EQ(log->frames, expected);
}

// Covers a tap shorter than a frame. Keeping only the latest phase would show the lift without the
// landing, and a component waiting for began would miss the tap.
TEST(InputTouches, AFingerThatLandsAndLiftsBeforeAFrameIsSeenLandingThenLifting) {
    engine::Input input;
    input.feedTouch(0, engine::TouchPhase::Began, 10, 10);
    // Both phases are fed before the first beginFrame(), so the input has to hold the lift back
    // for the following frame.
    input.feedTouch(0, engine::TouchPhase::Ended, 10, 10);
    input.beginFrame();
    // The next line indexes the list, so an empty one has to stop the test here.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, engine::TouchPhase::Began);
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, engine::TouchPhase::Ended);
    // Nothing new was fed, and the ended finger has had its one frame, so it must be gone.
    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}
