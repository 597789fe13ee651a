/*
 * Runs the asset generator as a child process and checks the files it leaves on disk.
 * REQUIRE_ASSETS gives a test the run that is shared within the process and stops the test if that
 * run failed; names then reads the manifest, and texture and sound turn a listed name into a path.
 * Pictures are decoded to RGBA and sounds are read with readWav before their content is measured.
 * The tests that compare two runs or provoke a failure start the generator again themselves.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <sys/wait.h>

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "tests/audio/AudioFiles.h"

using namespace audiotest;
namespace fs = std::filesystem;

namespace {

// Owns the temporary directory, so the generated files live exactly as long as this object when
// outDir is empty. With outDir set the output belongs to the caller and dir holds just the stderr
// capture.
struct GeneratorRun {
    TempDir dir;
    fs::path outDir;  // empty: dir/assets
    int exitCode = -1;
    double seconds = 0;
    std::string errors;  // what it wrote on stderr
    nlohmann::json manifest;
    fs::path out() const { return outDir.empty() ? dir.path() / "assets" : outDir; }
};

// Runs the generator to its end and records the outcome without judging it, so a test may also ask
// for a run that fails. The paths are quoted for the shell, which lets them contain spaces.
std::unique_ptr<GeneratorRun> generate(const std::string& font = VEXMOR_FONT, const fs::path& outDir = {}) {
    auto run = std::make_unique<GeneratorRun>();
    run->outDir = outDir;
    fs::path err = run->dir.path() / "stderr.txt";
    std::string cmd = "'" + std::string(VEXMOR_ASSETGEN) + "' --font '" + font + "' '" + run->out().string() + "' 2> '" +
                      err.string() + "'";
    auto start = std::chrono::steady_clock::now();
    int status = std::system(cmd.c_str());
    run->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
    // 512, and WEXITSTATUS makes it 2 again. A child that did not exit normally is recorded as -1.
    run->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run->errors = readBytes(err);
    // Parsing runs with exceptions off, so broken JSON yields a discarded value. That and the null
    // left by a missing file both fail the is_object check in REQUIRE_ASSETS.
    if (fs::exists(run->out() / "manifest.json"))
        run->manifest = nlohmann::json::parse(readBytes(run->out() / "manifest.json"), nullptr, false);
    return run;
}

// One run shared by the tests of a process.
const GeneratorRun& assets() {
    // Generated on the first call and kept until the process ends, when its directory is removed.
    // A failed run is kept too and not tried again.
    static std::unique_ptr<GeneratorRun> run = generate();
    return *run;
}

// Declares a in the test's own scope. The ASSERT macros return from the enclosing function, so
// this belongs directly in a test body or another function returning void.
#define REQUIRE_ASSETS()                                                              \
    const GeneratorRun& a = assets();                                                          \
    ASSERT_EQ(a.exitCode, 0) << a.errors;                                             \
    ASSERT_TRUE(a.manifest.is_object()) << "manifest.json missing or not JSON"

// The manifest is const here, so operator[] needs the key to exist; it does not insert a missing
// one.
std::vector<std::string> names(const GeneratorRun& r, const char* kind) { return r.manifest[kind].get<std::vector<std::string>>(); }

fs::path texture(const GeneratorRun& r, const std::string& name) { return r.out() / "textures" / (name + ".png"); }
fs::path sound(const GeneratorRun& r, const std::string& name) { return r.out() / "sounds" / (name + ".wav"); }

// Looks at the top level of dir and skips files with another extension.
std::set<std::string> stems(const fs::path& dir, const std::string& ext) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ext) out.insert(e.path().stem().string());
    return out;
}

// Pixels row by row from the top, four bytes each. In a picture 64 wide, at(3, 2) starts at byte
// (2 * 64 + 3) * 4 = 524.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

std::optional<Picture> decode(const fs::path& file) {
    Picture p;
    int comp = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds; comp receives the file's
    // own channel count and is not used.
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &comp, 4);
    if (!data) return std::nullopt;
    p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
    return p;
}

// Mean colour difference between pixel columns x1 and x2 (or rows, when vertical).
double lineDifference(const Picture& p, int i1, int i2, bool vertical) {
    double sum = 0;
    int n = vertical ? p.width : p.height;
    for (int k = 0; k < n; ++k) {
        const unsigned char* a = vertical ? p.at(k, i1) : p.at(i1, k);
        const unsigned char* b = vertical ? p.at(k, i2) : p.at(i2, k);
        for (int c = 0; c < 3; ++c) sum += std::abs(a[c] - b[c]);
    }
    // Divided by the number of pixels, not by channels: two lines that differ by 2 in each of red,
    // green and blue give 6. Alpha does not count.
    return sum / n;
}

// Every string value under these keys, anywhere in a scene file.
void collect(const nlohmann::json& j, const std::set<std::string>& keys, std::set<std::string>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // An empty string names no asset, so it is passed over.
            if (keys.count(it.key()) && it->is_string() && !it->get<std::string>().empty()) out.insert(it->get<std::string>());
            // Goes into every value, because wanted keys may sit at any depth. Strings directly
            // inside an array have no key and are not collected.
            collect(*it, keys, out);
        }
    } else if (j.is_array()) {
        for (const auto& e : j) collect(e, keys, out);
    }
}

// Pictures that must repeat without a visible seam and be opaque.
const char* const kSurfaces[] = {"wood", "wallpaper", "concrete", "gravel", "fabric", "cardboard"};
// Clips that are played in a circle, so their ends must fit each other rather than start and end
// near silence.
const char* const kLoops[] = {"musicLoop", "houseAmbience", "fallWind"};

bool isLoop(const std::string& name) {
    return std::find(std::begin(kLoops), std::end(kLoops), name) != std::end(kLoops);
}

}  // namespace

TEST(AssetGen, RunsAreByteIdenticalQuickAndMatchTheBuild) {
    REQUIRE_ASSETS();
    auto again = generate();
    ASSERT_EQ(again->exitCode, 0) << again->errors;
    EXPECT_LT(a.seconds, 10) << "the generator runs in every build";
    EXPECT_EQ(a.manifest, again->manifest);

    // Paths are taken relative to each output directory; the absolute ones would differ between
    // the runs in any case.
    std::set<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(a.out()))
        if (e.is_regular_file()) files.insert(fs::relative(e.path(), a.out()));
    std::set<fs::path> filesAgain;
    for (const auto& e : fs::recursive_directory_iterator(again->out()))
        if (e.is_regular_file()) filesAgain.insert(fs::relative(e.path(), again->out()));
    EXPECT_EQ(files, filesAgain);
    for (const fs::path& f : files) {
        std::string bytes = readBytes(a.out() / f);
        // Compared inside EXPECT_TRUE so that a mismatch prints the file name and not two binary
        // files.
        EXPECT_TRUE(bytes == readBytes(again->out() / f)) << f << " differs between runs";
        // The build's copy comes from the same generator, so a stale one shows a rule that did not rerun.
        EXPECT_TRUE(bytes == readBytes(fs::path(VEXMOR_ASSET_DIR) / f)) << f << " differs from the build's";
    }
}

TEST(AssetGen, TheManifestListsExactlyTheFilesWritten) {
    REQUIRE_ASSETS();
    for (auto [kind, dir, ext] : {std::tuple{"textures", "textures", ".png"}, std::tuple{"sounds", "sounds", ".wav"}}) {
        SCOPED_TRACE(kind);
        auto listed = names(a, kind);
        // A set hides duplicates, so the sizes are compared first: a, b, b lists three names but
        // leaves two in the set. The set comparison then catches names without a file as well as
        // files without a name.
        std::set<std::string> unique(listed.begin(), listed.end());
        EXPECT_EQ(unique.size(), listed.size()) << "a name is listed twice";
        EXPECT_EQ(unique, stems(a.out() / dir, ext));
    }
}

TEST(AssetGen, EveryTextureAndClipTheHouseNamesIsGenerated) {
    REQUIRE_ASSETS();
    auto scene = nlohmann::json::parse(readBytes(fs::path(VEXMOR_SOURCE_DIR) / "scenes" / "Scene.json"));
    std::set<std::string> textures, clips;
    // These are the scene keys that hold asset names. A component that stores a name under another
    // key is checked here once that key is added.
    collect(scene, {"texture", "standTexture", "crouchTexture"}, textures);
    collect(scene, {"clip", "startText", "knappLjud", "fallWindSound", "removeBeartrapSound", "hukaSig", "stand",
                    "fallFloor", "landBRSound"},
            clips);
    // Without these two checks a scene that yields no names would pass the loops below untested.
    ASSERT_FALSE(textures.empty());
    ASSERT_FALSE(clips.empty());
    auto t = names(a, "textures"), s = names(a, "sounds");
    for (const auto& name : textures) EXPECT_NE(std::find(t.begin(), t.end(), name), t.end()) << "texture " << name;
    for (const auto& name : clips) EXPECT_NE(std::find(s.begin(), s.end(), name), s.end()) << "clip " << name;
}

TEST(AssetGen, TexturesArePngsWithSomethingDrawn) {
    REQUIRE_ASSETS();
    for (const std::string& name : names(a, "textures")) {
        SCOPED_TRACE(name);
        std::string bytes = readBytes(texture(a, name));
        // 33 bytes are the 8-byte signature plus the whole IHDR chunk: 4 for its length, 4 for its
        // type, 13 of data and 4 of checksum. The type therefore starts at byte 12.
        ASSERT_GE(bytes.size(), 33u);
        EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_EQ(bytes.substr(12, 4), "IHDR");
        auto p = decode(texture(a, name));
        ASSERT_TRUE(p) << stbi_failure_reason();
        EXPECT_GT(p->width, 0);
        EXPECT_GT(p->height, 0);
        // Each pixel is packed with red in the low byte and alpha in the high one, so opaque black
        // is 0xff000000 on any machine.
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i < p->rgba.size(); i += 4)
            colours.insert(p->rgba[i] | p->rgba[i + 1] << 8 | p->rgba[i + 2] << 16 | std::uint32_t(p->rgba[i + 3]) << 24);
        if (name == "black" || name == "white") {
            std::uint32_t solid = name == "black" ? 0xff000000u : 0xffffffffu;
            EXPECT_EQ(colours, std::set<std::uint32_t>{solid});
        } else {
            EXPECT_GT(colours.size(), 2u) << "more than a flat colour";
        }
    }
}

TEST(AssetGen, SurfacesTileWithoutSeams) {
    REQUIRE_ASSETS();
    for (const char* name : kSurfaces) {
        SCOPED_TRACE(name);
        auto p = decode(texture(a, name));
        ASSERT_TRUE(p);
        for (bool vertical : {false, true}) {
            int n = vertical ? p->height : p->width;
            double inside = 0;
            // The mean difference between neighbouring lines measures the picture's own grain,
            // over n - 1 pairs.
            for (int i = 0; i + 1 < n; ++i) inside += lineDifference(*p, i, i + 1, vertical);
            inside /= n - 1;
            // When the picture repeats, the last line lies next to the first, so their difference
            // may not stand out from the grain. With a mean of 5 inside, a seam of up to 11
            // passes; the added 1 leaves room for almost flat pictures.
            double seam = lineDifference(*p, n - 1, 0, vertical);
            EXPECT_LE(seam, 2 * inside + 1) << (vertical ? "top and bottom" : "left and right") << " do not meet";
        }
        for (int x = 0; x < p->width; ++x) ASSERT_EQ(p->at(x, 0)[3], 255) << "surfaces are opaque";
    }
}

TEST(AssetGen, TextPicturesHoldTheirLineWholeAndCentred) {
    REQUIRE_ASSETS();
    std::set<std::string> seen;
    int count = 0;
    for (const std::string& name : names(a, "textures")) {
        // rfind with position 0 can match at the very start alone, which makes this a prefix test.
        if (name.rfind("text_", 0) != 0) continue;
        ++count;
        SCOPED_TRACE(name);
        auto p = decode(texture(a, name));
        ASSERT_TRUE(p);
        // The box starts inside out, so the first ink pixel sets all four edges. If there is no
        // ink, x1 stays -1 and the check after the loop stops the test.
        int x0 = p->width, x1 = -1, y0 = p->height, y1 = -1, notWhite = 0;
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x)
                if (p->at(x, y)[3] > 128) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                    notWhite += p->at(x, y)[0] != 255 || p->at(x, y)[1] != 255 || p->at(x, y)[2] != 255;
                }
        ASSERT_GE(x1, 0) << "no ink";
        EXPECT_EQ(notWhite, 0) << "ink is white, to be tinted when drawn";
        // Two percent of each side must stay free of ink: a picture 512 wide needs 10 clear pixels
        // left and right.
        int marginX = p->width / 50, marginY = p->height / 50;
        EXPECT_GE(x0, marginX) << "clipped on the left";
        EXPECT_LT(x1, p->width - marginX) << "clipped on the right";
        EXPECT_GE(y0, marginY) << "clipped at the top";
        EXPECT_LT(y1, p->height - marginY) << "clipped at the bottom";
        EXPECT_NEAR((x0 + x1) / 2.0, p->width / 2.0, p->width * 0.02) << "centred";
        EXPECT_GT(y1 - y0, p->height * 0.3) << "large enough to read";
        // The set is keyed by pixel content, so two names showing the same picture make it smaller
        // than count.
        seen.insert(std::string(p->rgba.begin(), p->rgba.end()));
    }
    EXPECT_GT(count, 0);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(count)) << "every text picture shows its own words";
}

TEST(AssetGen, SoundsAreMono16BitAudibleAndUnclipped) {
    REQUIRE_ASSETS();
    for (const std::string& name : names(a, "sounds")) {
        SCOPED_TRACE(name);
        auto w = readWav(sound(a, name));
        ASSERT_TRUE(w) << "not a WAV";
        EXPECT_EQ(w->formatTag, 1);
        EXPECT_EQ(w->channels, 1);
        EXPECT_EQ(w->sampleRate, 44100);
        EXPECT_EQ(w->bits, 16);
        EXPECT_GT(w->seconds(), 0.03);
        EXPECT_LT(w->seconds(), 15);
        EXPECT_GT(peak(*w), 8000) << "audible";
        // peak works on int magnitudes, so a sample at either end of the 16-bit range, 32767 or
        // -32768, fails.
        EXPECT_LT(peak(*w), 32767) << "clipped";
        // A loop may begin and end in mid-wave; LoopsJoinWithoutAClick checks its ends against
        // each other instead.
        if (!isLoop(name) && !w->samples.empty()) {
            EXPECT_LT(std::abs(w->samples.front()), 300) << "starts on a click";
            EXPECT_LT(std::abs(w->samples.back()), 300) << "ends on a click";
        }
    }
}

TEST(AssetGen, LoopsJoinWithoutAClick) {
    REQUIRE_ASSETS();
    for (const char* name : kLoops) {
        SCOPED_TRACE(name);
        auto w = readWav(sound(a, name));
        ASSERT_TRUE(w);
        // Also guarantees that there are samples, which front and back below rely on.
        ASSERT_GT(w->seconds(), 2) << "long enough not to be heard repeating at once";
        // The jump from the last sample back to the first may be no larger than the largest step
        // within the clip. If that is 900, ends at -300 and 400 pass, being 700 apart.
        int largestStep = 0;
        for (std::size_t i = 0; i + 1 < w->samples.size(); ++i)
            largestStep = std::max(largestStep, std::abs(w->samples[i + 1] - w->samples[i]));
        EXPECT_LE(std::abs(w->samples.front() - w->samples.back()), largestStep);
    }
}

TEST(AssetGen, GravelStepsAreCrunchierThanFloorSteps) {
    REQUIRE_ASSETS();
    // Zero crossings per second: a rough measure of how much high-frequency grit there is.
    auto crossings = [&](const std::string& name) {
        auto w = readWav(sound(a, name));
        if (!w) return 0.0;
        int n = 0;
        // Counts sign changes between neighbours, with zero taken as positive. A pure 440 Hz tone
        // would give about 880 a second.
        for (std::size_t i = 0; i + 1 < w->samples.size(); ++i) n += (w->samples[i] < 0) != (w->samples[i + 1] < 0);
        return n / w->seconds();
    };
    for (int i = 1; i <= 4; ++i) {
        std::string take = std::to_string(i);
        EXPECT_GT(crossings("stepGravel" + take), 3 * crossings("stepFloor" + take)) << "take " << take;
    }
}

TEST(AssetGen, AFailedRunSaysWhyAndLeavesNoManifest) {
    TempDir old;
    fs::create_directories(old.path() / "assets");
    // The temporary stream closes at the end of this statement, so the old manifest is on disk
    // before the generator starts.
    std::ofstream(old.path() / "assets" / "manifest.json") << "{}";
    auto run = generate("/nonexistent/NoSuchFont.ttf", old.path() / "assets");
    EXPECT_NE(run->exitCode, 0);
    EXPECT_NE(run->errors.find("/nonexistent/NoSuchFont.ttf"), std::string::npos) << run->errors;
    EXPECT_FALSE(fs::exists(old.path() / "assets" / "manifest.json")) << "the build must not take the old set as current";
}
