// The GL renderer, drawn offscreen and read back through screenshots.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Ray.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "tests/render/RenderSupport.h"

using namespace engine;
using rendertest::Offscreen;
using rendertest::Rgb;
using rendertest::Shot;

namespace {

void expectNear(Rgb got, Rgb want, int tolerance, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

int toByte(float v) { return static_cast<int>(std::lround(std::fmin(v, 1.0f) * 255)); }

// The far plane at 100 is relied on by the culling cases, and the name Cam by the particle test,
// which looks the camera up by it.
Camera* addCamera(World& w, Vec3 position = {}, Vec3 euler = {}) {
    Object* o = w.createObject("Cam");
    o->setLocalPosition(position);
    o->setLocalEulerAngles(euler);
    auto* c = o->addComponent<Camera>();
    c->nearClipPlane = 0.1f;
    c->farClipPlane = 100;
    return c;
}

// The box mesh is 1 unit wide, so scale is size: a wall of depth 1 at z 5 has its near face at z
// 4.5. The expected distances below are worked out from that.
Renderer* addBox(World& w, const char* name, Vec3 position, Vec3 scale, Color color,
                 const std::string& shader = "Standard", const std::string& mesh = "box") {
    Object* o = w.createObject(name);
    o->setLocalPosition(position);
    o->setLocalScale(scale);
    auto* r = o->addComponent<Renderer>();
    r->mesh = mesh;
    r->material.color = color;
    r->material.shader = shader;
    return r;
}

// Spread of the frame's brightness on the 0 to 255 scale: 0 for a frame of one colour, whatever
// the colour. The shot must hold at least one pixel.
double luminanceStdDev(const Shot& s) {
    double sum = 0, sq = 0;
    const std::size_t n = s.rgb.size() / 3;
    for (std::size_t i = 0; i < n; ++i) {
        double l = 0.299 * s.rgb[3 * i] + 0.587 * s.rgb[3 * i + 1] + 0.114 * s.rgb[3 * i + 2];
        sum += l;
        sq += l * l;
    }
    double mean = sum / static_cast<double>(n);
    // The mean of the squares minus the square of the mean can come out slightly below zero
    // through rounding on an even frame, and the square root of that would be NaN.
    return std::sqrt(std::max(0.0, sq / static_cast<double>(n) - mean * mean));
}

}  // namespace

// The house ---------------------------------------------------------------------

TEST(HouseFrame, TheFirstMorningFillsTheScreenAndFogChangesIt) {
    Shot shots[2];
    for (int fog = 0; fog < 2; ++fog) {
        // The setting is stored before the world is built, so that the scene finds it when it
        // loads.
        auto settings = SettingsStore::inMemory();
        settings.setInt("fogOnOff", fog);
#ifdef VEXMOR_ASSET_DIR
        Offscreen s(VEXMOR_ASSET_DIR, std::move(settings));
#else
        Offscreen s({}, std::move(settings));
#endif
        ASSERT_TRUE(s.ok());
        s.world().setScenesDirectory(std::filesystem::path(VEXMOR_SOURCE_DIR) / "scenes");
        s.world().loadSceneNow("Scene");
        s.gl->setDrawing(false);  // game time at full speed; only the last frame is drawn
        s.world().run(20);
        s.gl->setDrawing(true);
        ASSERT_EQ(s.world().renderSettings().fog, fog == 1) << "the fog setting reaches the scene";
        shots[fog] = s.frame();
        ASSERT_EQ(shots[fog].width, 1280);
        ASSERT_EQ(shots[fog].height, 720);
        EXPECT_GT(luminanceStdDev(shots[fog]), 4.0) << "the frame shows something (fog " << fog << ")";
        EXPECT_GT(s.gl->lastFrame().drawCalls, 0);
    }
    // Both shots were asserted to be 1280 by 720, so they can be compared byte by byte. The limit
    // is an average difference of half a step out of 255 per channel.
    double diff = 0;
    for (std::size_t i = 0; i < shots[0].rgb.size(); ++i) diff += std::abs(shots[0].rgb[i] - shots[1].rgb[i]);
    EXPECT_GT(diff / static_cast<double>(shots[0].rgb.size()), 0.5) << "fog on and off look different";
}

TEST(HouseFrame, TheFirstBedroomsLampLightsIt) {
#ifdef VEXMOR_ASSET_DIR
    Offscreen s(VEXMOR_ASSET_DIR);
#else
    Offscreen s;
#endif
    ASSERT_TRUE(s.ok());
    s.world().setScenesDirectory(std::filesystem::path(VEXMOR_SOURCE_DIR) / "scenes");
    s.world().loadSceneNow("Scene");
    s.gl->setDrawing(false);
    s.world().run(20);
    s.gl->setDrawing(true);
    // Adds up every fourth pixel both ways, 200 columns by 125 rows. The sum has no unit of its
    // own; two of them from the same area are compared as a ratio.
    auto brightness = [](const Shot& shot) {  // of the room, between the stick and the buttons
        double sum = 0;
        for (int y = 200; y < 700; y += 4)
            for (int x = 300; x < 1100; x += 4) {
                Rgb p = shot.at(x, y);
                sum += p.r + p.g + p.b;
            }
        return sum;
    };
    double lit = brightness(s.frame());
    Object* lamps = s.world().findAny("Lamps");
    ASSERT_NE(lamps, nullptr);
    lamps->setActive(false);
    double dark = brightness(s.frame());
    EXPECT_GT(lit, dark * 1.3) << "the lamps light the room the player wakes in";
}

// Screen pictures ---------------------------------------------------------------------

class Pictures : public testing::Test {
protected:
    void SetUp() override {
        // A picture 1 wide and 2 high: red on top, blue below.
        rendertest::writePng(assets.path / "textures" / "updown.png", 1, 2, {255, 0, 0, 255, 0, 0, 255, 255});
        // The PNG has to be on disk before the scene is loaded. If the renderer cannot start, the
        // assertion in SetUp keeps the test body from running.
        s = std::make_unique<Offscreen>(assets.path);
        ASSERT_TRUE(s->ok());
        s->world().loadSceneNow("Pictures");
    }
    // Declared before s so that it is destroyed after it: the asset folder outlives the renderer
    // that reads from it.
    TempDir assets;
    std::unique_ptr<Offscreen> s;
};

TEST_F(Pictures, DrawInOrderWithTheirTintsTexturesAndFill) {
    // The blended colours follow from the "under" picture, (128, 255, 51): half of it plus half of
    // red gives (191, 128, 26), and plus half of blue (64, 128, 153). Rows count from the bottom,
    // so y 560 lies above y 440.
    Shot shot = s->frame();
    struct Probe {
        const char* what;
        int x, y;
        Rgb want;
    } probes[] = {
        {"under: 2x tint, opaque at alpha 0.5, missing texture is white", 1000, 300, {128, 255, 51}},
        {"over (listed first, order 2) blends half over under", 300, 300, {191, 128, 26}},
        {"plain UiImage alpha 0.5 over under", 1050, 150, {64, 128, 153}},
        {"texture's top row at the top", 200, 560, {255, 0, 0}},
        {"texture's bottom row at the bottom", 200, 440, {0, 0, 255}},
        {"fill bar's kept quarter", 750, 450, {255, 255, 255}},
        {"past the fill bar's quarter", 900, 450, {128, 255, 51}},
        {"anchored at the screen's centre", 640, 360, {0, 255, 0}},
    };
    for (const Probe& p : probes) expectNear(shot.at(p.x, p.y), p.want, 3, p.what);
    EXPECT_EQ(s->gl->lastFrame().drawCalls, 5) << "pictures sharing a texture share a draw";
}

TEST_F(Pictures, TextDrawsInsideItsRectAtItsAlignment) {
    Shot shot = s->frame();
    // "Label": right-aligned white text in x 700..1200, y 550..650, over the green "under".
    int inLeft = 0, inRight = 0, outside = 0;
    // The scan goes 10 pixels past the label's rect above and below and 50 past it at the sides,
    // so letters that spill over are counted as outside.
    for (int y = 540; y < 660; ++y)
        for (int x = 650; x < 1250; ++x) {
            // Red and blue tell the letters from the background: the picture behind is (128, 255,
            // 51), so its green channel is as bright as white's.
            bool white = shot.at(x, y).r > 200 && shot.at(x, y).b > 200;
            bool inside = x >= 700 && x < 1200 && y >= 550 && y < 650;
            if (!white) continue;
            if (!inside) ++outside;
            else if (x < 950) ++inLeft;
            else ++inRight;
        }
    EXPECT_GT(inRight, 500) << "the letters are drawn";
    EXPECT_EQ(inLeft, 0) << "right-aligned text leaves the left half empty";
    EXPECT_EQ(outside, 0);
}

TEST_F(Pictures, LayoutFollowsAResizedWindow) {
    SDL_Window* window = SDL_GetWindowFromID(s->gl->windowId());
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 640, 360);
    s->rt->input().screenWidth = 640;
    s->rt->input().screenHeight = 360;
    Shot shot = s->frame();
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 360);
    expectNear(shot.at(525, 75), {64, 128, 153}, 3, "the plain image at half size");
    expectNear(shot.at(320, 180), {0, 255, 0}, 3, "still anchored at the centre");
}

// Widgets drawn with the game's own pictures: a drop-down's open list covers
// pictures of any order, and the immediate-mode slider draws over everything.
TEST(Widgets, AnOpenDropDownAndASliderDrawOverThePictures) {
    class Slider : public Behaviour {
    public:
        const char* typeName() const override { return "Slider"; }
        // A value of 10 in a range from 10 puts the thumb at the left end. The rect spans 100 to
        // 140 from the top, which is 580 to 620 from the bottom of a 720 high screen, hence the
        // checks at y 600.
        void onGui(Gui& gui) override { gui.horizontalSlider({100, 100, 400, 40}, 10, 10, 600); }
    };
    Offscreen s;
    ASSERT_TRUE(s.ok());
    World& w = s.world();
    Object* o = w.createObject("List");
    o->setLocalPosition({0.5f, 0.5f, 0});
    auto* d = o->addComponent<DropDown>();
    d->options = {"Extreme", "Hard"};
    d->width = 200;
    d->height = 40;
    d->color = {0, 0, 1, 1};
    d->listColor = {0, 1, 0, 1};
    d->selectedColor = {1, 1, 0, 1};
    d->expanded = true;
    auto* cover = w.createObject("Cover")->addComponent<UiImage>();
    cover->width = 1280;
    cover->height = 720;
    cover->color = {1, 0, 0, 1};
    cover->order = 5;  // above the drop-down's box, not above its list
    w.createObject("Options")->addComponent<Slider>();
    Shot shot = s.frame();
    // Going down from the box at y 380, the rows follow in steps of 40, the height set above: the
    // chosen one at 340, the other at 300.
    expectNear(shot.at(700, 340), {255, 255, 0}, 2, "the chosen row");
    expectNear(shot.at(700, 300), {0, 255, 0}, 2, "the other row");
    expectNear(shot.at(700, 380), {255, 0, 0}, 2, "the box is under the cover");
    expectNear(shot.at(120, 600), {230, 230, 230}, 3, "the thumb at the left end, rows counted from the top");
    // The red cover adds 255 * 0.2 = 51 to the red channel alone: the track is about 80 percent
    // opaque and gives 51 to all three channels.
    expectNear(shot.at(400, 600), {102, 51, 51}, 3, "the track, a little see-through, over the cover");
}

// Surfaces ---------------------------------------------------------------------------

TEST(Lighting, AmbientPlusPointAndSpotLights) {
    // The wall is 1 thick around z 5, so a lamp at z 3 is 1.5 from its near face: a range of 1.4
    // just misses it. The lamp at z 7 is on the far side, and the face the camera sees is turned
    // away from it.
    struct Case {
        const char* what;
        bool light;
        const char* type;
        Vec3 position;
        float yaw;  // 0 faces +Z, towards the wall
        float range, intensity;
        bool reaches;
    } cases[] = {
        {"ambient only", false, "point", {}, 0, 10, 1, false},
        {"point in front", true, "point", {0, 0, 3}, 0, 10, 1, true},
        {"point at half intensity", true, "point", {0, 0, 3}, 0, 10, 0.5f, true},
        {"point out of range", true, "point", {0, 0, 3}, 0, 1.4f, 1, false},
        {"point behind the wall", true, "point", {0, 0, 7}, 0, 10, 1, false},
        {"spot facing the wall", true, "spot", {0, 0, 3}, 0, 10, 1, true},
        {"spot facing away", true, "spot", {0, 0, 3}, 180, 10, 1, false},
    };
    for (const Case& c : cases) {
        Offscreen s;
        ASSERT_TRUE(s.ok());
        World& w = s.world();
        w.renderSettings().ambient = {0.25f, 0.25f, 0.25f, 1};
        addCamera(w);
        // A missing texture is white: the colour shows as it is.
        addBox(w, "Wall", {0, 0, 5}, {20, 20, 1}, {0.8f, 0.6f, 0.4f, 1})->material.texture = "missing";
        // Light expected at the middle of the wall: ambient, plus the lamp's share if it reaches.
        // The falloff is taken from the light itself, so the test fixes how the parts add up and
        // not the shape of the curve.
        float light = 0.25f;
        if (c.light) {
            Object* o = w.createObject("Lamp");
            o->setLocalPosition(c.position);
            o->setLocalEulerAngles({0, c.yaw, 0});
            auto* l = o->addComponent<Light>();
            l->lightType = c.type;
            l->range = c.range;
            l->intensity = c.intensity;
            l->spotAngle = 60;
            // The wall's face is at z 4.5, straight ahead of the light.
            if (c.reaches) light += c.intensity * l->attenuation(4.5f - c.position.z);
        }
        Shot shot = s.frame();
        expectNear(shot.at(640, 360), {toByte(0.8f * light), toByte(0.6f * light), toByte(0.4f * light)}, 3, c.what);
    }
}

TEST(Lighting, StillGeometryIsRelitOnlyWhenALightChanges) {
    Offscreen s;
    ASSERT_TRUE(s.ok());
    World& w = s.world();
    w.renderSettings().ambient = {0.2f, 0.2f, 0.2f, 1};
    addCamera(w);
    addBox(w, "Wall", {0, 0, 5}, {20, 20, 1}, {1, 1, 1, 1});
    auto* lamp = w.createObject("Lamp")->addComponent<Light>();
    lamp->object().setLocalPosition({0, 0, 3});
    lamp->range = 4;
    for (int i = 0; i < 40; ++i) s.frame();  // the wall settles into its cell
    const int before = s.frame().at(640, 360).r;
    EXPECT_EQ(s.gl->lastFrame().batchesRebuilt, 0) << "nothing changed";
    lamp->intensity = 0;
    const int off = s.frame().at(640, 360).r;
    EXPECT_EQ(s.gl->lastFrame().batchesRebuilt, 1);
    EXPECT_NEAR(off, toByte(0.2f), 2);
    // attenuation leaves intensity out, so it still gives the old share after the lamp was set to
    // 0. The distance is 1.5, from z 3 to the wall's face at z 4.5.
    EXPECT_NEAR(before, toByte(0.2f + lamp->attenuation(1.5f)), 3);
}

TEST(Fog, LinearWithTheDistanceFromTheCamera) {
    struct Case {
        bool on;
        float start, end, distance;
        // Equals (end - distance) / (end - start), held between 0 and 1: fog from 2 to 6 at 5 m
        // leaves (6 - 5) / 4 = 0.25.
        float visible;  // share of the surface's own colour
    } cases[] = {
        {true, 0, 10, 5, 0.5f}, {true, 2, 6, 5, 0.25f}, {true, 2, 6, 12, 0},
        {true, 2, 6, 1, 1},     {false, 0, 10, 5, 1},
    };
    for (const Case& c : cases) {
        Offscreen s;
        ASSERT_TRUE(s.ok());
        World& w = s.world();
        RenderSettings& rs = w.renderSettings();
        rs.fog = c.on;
        rs.fogStart = c.start;
        rs.fogEnd = c.end;
        rs.fogColor = {0, 0, 1, 1};
        // Looking along a diagonal: the fog must measure true distance, not depth along one axis.
        Camera* cam = addCamera(w, {}, {0, 35, 0});
        // The extra 0.5 is half the wall's thickness, so its near face lies at exactly the
        // distance of the case.
        Vec3 at = cam->object().forward() * (c.distance + 0.5f);
        // Unlit red against blue fog: red reads as the share still visible, blue as the share of
        // fog.
        Renderer* wall = addBox(w, "Wall", at, {40, 40, 1}, {1, 0, 0, 1}, "Unlit/Color");
        wall->object().setEulerAngles({0, 35, 0});
        Shot shot = s.frame();
        std::string what = "fog " + std::to_string(c.on) + " " + std::to_string(c.start) + ".." +
                           std::to_string(c.end) + " at " + std::to_string(c.distance) + " m";
        expectNear(shot.at(640, 360), {toByte(c.visible), 0, toByte(1 - c.visible)}, 3, what);
        // Near the screen's edge the wall is farther than straight ahead, though as deep.
        Ray ray = screenPointToRay(*cam, 40.5f, 360.5f, 1280, 720);
        // Depth divided by the cosine of the angle to the view gives the true distance. With a
        // cosine of 0.8 a wall 5 m deep is 6.25 m away, and fog from 0 to 10 leaves 0.375 of it,
        // not 0.5.
        float far = c.distance / dot(ray.direction, cam->object().forward());
        float visible = c.on ? std::clamp((c.end - far) / (c.end - c.start), 0.0f, 1.0f) : 1;
        expectNear(shot.at(40, 360), {toByte(visible), 0, toByte(1 - visible)}, 3, what + ", at the edge");
    }
}

TEST(Blending, ShadersThatBlendAndShadersThatDoNot) {
    struct Case {
        const char* shader;
        bool blends;
    } cases[] = {
        {"Standard", false},
        {"Legacy Shaders/Transparent/VertexLit", true},
        {"Mobile/Transparent/Vertex Color", true},
        {"Unlit/Transparent", true},
        {"Transparent", true},
        {"Unlit/Color", false},
        {"No/Such/Shader", false},
    };
    for (const Case& c : cases) {
        Offscreen s;
        ASSERT_TRUE(s.ok());
        World& w = s.world();
        w.renderSettings().ambient = {1, 1, 1, 1};  // lit colours come out as they are
        addCamera(w);
        // The box has a far side too, which has to be left out: blending both faces over the green
        // would give (191, 64, 0). Shaders that do not blend must ignore the alpha of 0.5.
        addBox(w, "Front", {0, 0, 3}, {1, 1, 0.1f}, {1, 0, 0, 0.5f}, c.shader);
        addBox(w, "Back", {0, 0, 8}, {40, 40, 1}, {0, 1, 0, 1});
        Shot shot = s.frame();
        Rgb want = c.blends ? Rgb{128, 128, 0} : Rgb{255, 0, 0};
        expectNear(shot.at(640, 360), want, 3, c.shader);
    }
}

TEST(Blending, FarToNearAndHiddenBehindOpaque) {
    Offscreen s;
    ASSERT_TRUE(s.ok());
    World& w = s.world();
    w.renderSettings().ambient = {1, 1, 1, 1};
    addCamera(w);
    const std::string blend = "Legacy Shaders/Transparent/VertexLit";
    // Listed near first, so drawing in object order would come out wrong.
    addBox(w, "Near", {0, 0, 3}, {4, 4, 0.1f}, {1, 0, 0, 0.5f}, blend);
    // Drawn first, the far green gives (0, 128, 0) over black, and the near red then makes it
    // (128, 64, 0). The other way round the result would be (64, 128, 0).
    addBox(w, "Far", {0, 0, 6}, {8, 8, 0.1f}, {0, 1, 0, 0.5f}, blend);
    // Set off to the right, so the check at x 560 sees the two blended sheets without it. It is
    // the nearest surface, so neither sheet may tint it.
    addBox(w, "Blocker", {0.5f, 0, 2}, {0.4f, 0.4f, 0.1f}, {0, 0, 1, 1});
    Shot shot = s.frame();
    expectNear(shot.at(560, 360), {128, 64, 0}, 3, "near red over far green over black");
    expectNear(shot.at(800, 360), {0, 0, 255}, 3, "an opaque surface in front hides both");
}

TEST(Projection, PixelsMatchScreenPointToRay) {
    Offscreen s;
    ASSERT_TRUE(s.ok());
    World& w = s.world();
    Camera* cam = addCamera(w, {1, 2, 3}, {10, 30, 0});
    struct Point {
        int x, y;
    } points[] = {{640, 360}, {100, 620}, {1180, 60}};
    for (const Point& p : points) {
        Ray ray = screenPointToRay(*cam, static_cast<float>(p.x) + 0.5f, static_cast<float>(p.y) + 0.5f, 1280, 720);
        Renderer* dot = addBox(w, "Dot", ray.point(5), {0.05f, 0.05f, 0.05f}, {1, 1, 1, 1}, "Unlit/Color");
        Shot shot = s.frame();
        std::string where = std::to_string(p.x) + "," + std::to_string(p.y);
        expectNear(shot.at(p.x, p.y), {255, 255, 255}, 3, "the dot on its ray at " + where);
        // Looks 40 pixels to the side, towards the middle of the screen where there is room: 100
        // becomes 140, 1180 becomes 1140.
        expectNear(shot.at(p.x < 640 ? p.x + 40 : p.x - 40, p.y), {0, 0, 0}, 3, "and only there, " + where);
        w.destroy(&dot->object());
    }
}

TEST(Meshes, EveryPrimitiveFacesOutwardEvenWhenMirrored) {
    struct Case {
        const char* mesh;
        // A mirrored scale reverses the winding of the triangles, by which front and back are told
        // apart. {-1, 1, 1} reverses it once; in {1, -1, -1} the two flips cancel out, so a check
        // for any negative factor would get it wrong.
        Vec3 scale;
        Vec3 euler;  // of the object; the plane is tipped up to face the camera
    } cases[] = {
        {"box", {1, 1, 1}, {}},          {"box", {-1, 1, 1}, {}},       {"box", {1, -1, -1}, {}},
        {"sphere", {1, 1, 1}, {}},       {"cylinder", {1, 0.5f, 1}, {}}, {"capsule", {1, 0.5f, 1}, {}},
        {"stairs", {1, 1, 1}, {0, 180, 0}}, {"plane", {0.1f, 1, 0.1f}, {-90, 0, 0}},
        {"plane", {-0.1f, 1, 0.1f}, {-90, 0, 0}},
    };
    for (const Case& c : cases) {
        Offscreen s;
        ASSERT_TRUE(s.ok());
        World& w = s.world();
        w.renderSettings().ambient = {0, 0, 0, 1};
        addCamera(w);
        // Lit from the camera: a face turned towards it is bright, an inside-out one dark.
        w.createObject("Lamp")->addComponent<Light>()->range = 20;
        Renderer* r = addBox(w, "Shape", {0, 0, 4}, c.scale, {1, 1, 1, 1}, "Standard", c.mesh);
        r->object().setLocalEulerAngles(c.euler);
        Shot shot = s.frame();
        EXPECT_GT(shot.at(640, 360).r, 150) << c.mesh << " scaled " << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    }
}

TEST(Meshes, APlaneIsSeenFromAboveOnly) {
    // Pitch 90 looks down from y 3 and -90 looks up from y -3. From below, the plane is culled and
    // the black background shows.
    for (float pitch : {90.0f, -90.0f}) {
        Offscreen s;
        ASSERT_TRUE(s.ok());
        World& w = s.world();
        addCamera(w, {0, pitch > 0 ? 3.0f : -3.0f, 0}, {pitch, 0, 0});
        addBox(w, "Floor", {}, {1, 1, 1}, {1, 1, 1, 1}, "Unlit/Color", "plane");
        EXPECT_EQ(s.frame().at(640, 360).r, pitch > 0 ? 255 : 0) << "camera pitch " << pitch;
    }
}

TEST(Textures, AWallRepeatsItsTextureAboutOncePerMetre) {
    TempDir assets;
    // Four texels across: dark, dark, light, light.
    std::vector<unsigned char> px;
    for (int i = 0; i < 4; ++i) px.insert(px.end(), {static_cast<unsigned char>(i < 2 ? 0 : 255), 0, 0, 255});
    rendertest::writePng(assets.path / "textures" / "stripes.png", 4, 1, px);
    Offscreen s(assets.path);
    ASSERT_TRUE(s.ok());
    World& w = s.world();
    addCamera(w);
    Renderer* wall = addBox(w, "Wall", {0, 0, 5.05f}, {4, 1, 0.1f}, {1, 1, 1, 1}, "Unlit/Texture");
    wall->material.texture = "stripes";
    Shot shot = s.frame();
    int runs = 0;
    bool light = false;
    for (int x = 300; x < 980; ++x) {
        bool now = shot.at(x, 360).r > 128;
        // Counts the places where dark turns to light. One repeat has one light band, so four
        // repeats give four, and dark texels may run into the black background without changing
        // the count.
        runs += now && !light;
        light = now;
    }
    EXPECT_EQ(runs, 4) << "a 4 m wall shows the stripes 4 times";
}

// Batching ----------------------------------------------------------------------------

TEST(Batching, AHouseOfBoxesDrawsInAFewCallsAndRebuildsOnlyWhatMoved) {
    Offscreen s;
    ASSERT_TRUE(s.ok());
    World& w = s.world();
    addCamera(w);
    const char* textures[] = {"wallpaper", "wood", "gravel", "concrete", "fabric", "cardboard"};
    // 1,500 boxes of six textures and ten colours: a floor of them below the line of sight, 8 to 67 m ahead.
    for (int i = 0; i < 1500; ++i) {
        // Shades repeat after 10 boxes and textures after 6, which gives 30 looks in all, with
        // neighbours in a row differing. One draw per box would be 1500 against the limit of 300.
        float shade = 0.1f * static_cast<float>(i % 10);
        Vec3 at{static_cast<float>(i % 25 - 12), -2.5f, static_cast<float>(8 + i / 25)};
        addBox(w, "Box", at, {0.9f, 0.9f, 0.9f}, {shade, 1 - shade, 0.5f, 1})->material.texture = textures[i % 6];
    }
    Renderer* marker = addBox(w, "Marker", {1, 0, 5}, {0.5f, 0.5f, 0.5f}, {1, 1, 1, 1}, "Unlit/Color");

    Shot shot = s.frame();
    const auto& stats = s.gl->lastFrame();
    EXPECT_LT(stats.drawCalls, 300);
    EXPECT_GT(stats.triangles, 500 * 12) << "most of the floor is in sight";
    // At the same depth the offset from the middle, 640, grows with x: the marker at x 1 is 125
    // pixels to the right, and at x 3 three times that, about 374.
    EXPECT_GT(shot.at(765, 360).r, 200) << "the marker";
    EXPECT_LT(shot.at(1014, 360).r, 100);

    s.frame();
    EXPECT_EQ(s.gl->lastFrame().batchesRebuilt, 0) << "nothing moved";

    marker->object().setLocalPosition({3, 0, 5});
    shot = s.frame();
    EXPECT_EQ(s.gl->lastFrame().batchesRebuilt, 1) << "only the marker's draw";
    EXPECT_LT(shot.at(765, 360).r, 100) << "gone from where it was";
    EXPECT_GT(shot.at(1014, 360).r, 200) << "drawn where it went";

    marker->object().setActive(false);
    shot = s.frame();
    EXPECT_LT(shot.at(1014, 360).r, 100) << "an inactive object is not drawn";
}

TEST(Batching, AMovingObjectIsMergedApartFromTheStillOnes) {
    Offscreen s;
    ASSERT_TRUE(s.ok());
    World& w = s.world();
    addCamera(w);
    // 200 crates and a rolling one, all of one look in one 8 m square.
    for (int i = 0; i < 200; ++i)
        addBox(w, "Crate", {0.1f + static_cast<float>(i % 20) * 0.3f, -1, 4 + static_cast<float>(i / 20) * 0.3f},
               {0.2f, 0.2f, 0.2f}, {1, 1, 1, 1});
    Renderer* rolling = addBox(w, "Rolling", {1, -0.5f, 4}, {0.2f, 0.2f, 0.2f}, {1, 1, 1, 1});
    s.world().frame(World::kHeadlessFrame);
    for (int i = 0; i < 5; ++i) {
        // Five steps of 0.01 keep it in the same square as the others, so what is rebuilt comes
        // from the moving and not from a change of square.
        rolling->object().setLocalPosition(rolling->object().localPosition() + engine::Vec3{0.01f, 0, 0});
        s.world().frame(World::kHeadlessFrame);
        // The first move takes it out of the still ones' draw; after that only its own is rebuilt.
        if (i > 0) {
            EXPECT_EQ(s.gl->lastFrame().objectsRemerged, 1) << "frame " << i << " of the roll";
        }
    }
    int remerged = 0;
    for (int i = 0; i < 40; ++i) {
        s.world().frame(World::kHeadlessFrame);
        remerged += s.gl->lastFrame().objectsRemerged;
    }
    // The 200 crates and the rolling one are merged again a single time in these 40 frames. A
    // larger sum would mean that the square is rebuilt over and over while nothing moves.
    EXPECT_EQ(remerged, 201) << "once it keeps still it joins the others, once";
    s.world().frame(World::kHeadlessFrame);
    EXPECT_EQ(s.gl->lastFrame().objectsRemerged, 0);
}

TEST(Batching, WhatCannotShowIsNotSentButWhatReachesIntoViewIs) {
    struct Case {
        const char* what;
        // Position is the centre and scale the size: the long wall reaches from x -61 to x 1, so
        // its centre is out of view but a part of it is straight ahead. Judging by the centre
        // alone would drop it.
        Vec3 position, scale;
        bool fog;
        bool sent;
    } cases[] = {
        {"ahead", {0, 0, 5}, {1, 1, 1}, false, true},
        {"far to the left", {-40, 0, 5}, {1, 1, 1}, false, false},
        {"behind", {0, 0, -5}, {1, 1, 1}, false, false},
        {"a long wall from out of sight into it", {-30, 0, 5}, {62, 1, 1}, false, true},
        {"past the far clip plane", {0, 0, 120}, {1, 1, 1}, false, false},
        {"past the fog's end", {0, 0, 30}, {1, 1, 1}, true, false},
        {"as far, without fog", {0, 0, 30}, {1, 1, 1}, false, true},
    };
    for (const Case& c : cases) {
        Offscreen s;
        ASSERT_TRUE(s.ok());
        World& w = s.world();
        w.renderSettings().fog = c.fog;
        // Set in all cases but in force only with fog on: the last two cases differ in nothing
        // else, and the box at z 30 is left out in one of them.
        w.renderSettings().fogEnd = 18;
        addCamera(w);
        addBox(w, "Box", c.position, c.scale, {1, 1, 1, 1}, "Unlit/Color");
        Shot shot = s.frame();
        EXPECT_EQ(s.gl->lastFrame().triangles > 0, c.sent) << c.what;
        if (c.sent) {
            EXPECT_GT(shot.at(640, 360).r, 200) << c.what << " is drawn";
        }
    }
}

// Particles ------------------------------------------------------------------------------

TEST(Particles, DrawAsSquaresFacingTheCamera) {
    for (bool emitting : {true, false}) {
        Offscreen s;
        ASSERT_TRUE(s.ok());
        World& w = s.world();
        addCamera(w, {}, {0, 40, 0});  // turned, so squares facing the world's axes would look thin
        Object* o = w.createObject("Smoke");
        o->setLocalPosition(w.find("Cam")->forward() * 3);
        auto* e = o->addComponent<ParticleEmitter>();
        e->emitting = emitting;
        e->rate = 100;
        // Slow particles stay bunched at the emitter, so together they light little more than one
        // square. Turned by 40 degrees, that square would keep about 77 percent of its width and
        // the count would drop.
        e->speed = 0.05f;
        e->size = 0.4f;
        e->texture = "none";  // white squares, not the soft dot
        e->fadeOut = false;
        w.run(0.5);
        Shot shot = s.frame();
        int lit = 0;
        for (int y = 300; y < 420; ++y)
            for (int x = 580; x < 700; ++x) lit += shot.at(x, y).r > 200;
        // The count covers 120 by 120 pixels, 14400 in all. The emitter that is off must leave not
        // one of them lit.
        EXPECT_TRUE(emitting ? lit > 6000 : lit == 0) << lit << " pixels lit, emitting " << emitting;
    }
}

// Screenshots ------------------------------------------------------------------------------

TEST(Screenshots, SayWhyTheyCannotBeWritten) {
    Offscreen s;
    ASSERT_TRUE(s.ok());
    TempDir d;
    std::string error;
    EXPECT_FALSE(s.gl->screenshot(d.path / "a.png", error));
    EXPECT_NE(error.find("no frame"), std::string::npos) << error;
    s.world().frame(World::kHeadlessFrame);
    error.clear();
    // The missing folders are not created; the failure is reported through the return value and
    // error.
    EXPECT_FALSE(s.gl->screenshot(d.path / "missing" / "dir" / "a.png", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_TRUE(s.gl->screenshot(d.path / "a.png", error)) << error;
}
