// Makes every texture, sound and text picture of the game from code, the
// same bytes on every run: seeds come from asset names, never from time.
//
//   vexmor_assetgen [--font FILE] OUTDIR
//
// writes OUTDIR/textures/<name>.png, OUTDIR/sounds/<name>.wav and, last,
// OUTDIR/manifest.json listing the names by kind.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/assetgen/Assets.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

int fail(const std::string& why) {
    std::fprintf(stderr, "assetgen: %s\n", why.c_str());
    return 1;
}

// A clip must not stop on a click where its tail was cut; recipes already start from silence,
// so the start only gets a fade short enough to keep the attack.
void softenEnds(Samples& s) {
    int half = static_cast<int>(s.size()) / 2;
    int in = std::min(samplesFor(0.0005), half), out = std::min(samplesFor(0.004), half);
    for (int i = 0; i < in; ++i) s[i] *= static_cast<double>(i) / in;
    for (int i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string fontPath = kDefaultFont;
    fs::path outDir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--font" && i + 1 < argc) fontPath = argv[++i];
        else if (!a.empty() && a[0] != '-' && outDir.empty()) outDir = a;
        else return fail("usage: vexmor_assetgen [--font FILE] OUTDIR");
    }
    if (outDir.empty()) return fail("usage: vexmor_assetgen [--font FILE] OUTDIR");

    // The manifest marks a finished run, so a failed one must not leave the old one standing.
    std::error_code ec;
    fs::remove(outDir / "manifest.json", ec);
    fs::create_directories(outDir / "textures", ec);
    if (!ec) fs::create_directories(outDir / "sounds", ec);
    if (ec) return fail("cannot create " + outDir.string() + ": " + ec.message());

    std::ifstream fontFile(fontPath, std::ios::binary);
    if (!fontFile) return fail("cannot read the font " + fontPath + " (Debian package fonts-dejavu-core)");
    std::vector<unsigned char> font((std::istreambuf_iterator<char>(fontFile)), std::istreambuf_iterator<char>());

    nlohmann::json manifest;
    manifest["textures"] = nlohmann::json::array();
    manifest["sounds"] = nlohmann::json::array();
    std::string error;

    for (const TextureDef& t : textures()) {
        Canvas canvas(t.width, t.height);
        Rng rng(hashName(t.name));
        if (t.paint) t.paint(canvas, rng);
        else if (!paintText(canvas, t.text, font, error)) return fail(std::string(t.name) + ": " + error);
        if (!canvas.writePng((outDir / "textures" / (std::string(t.name) + ".png")).string(), t.alpha, error))
            return fail(error);
        manifest["textures"].push_back(t.name);
    }

    for (const SoundDef& s : sounds()) {
        Rng rng(hashName(s.name));
        Samples samples = s.make(rng, s.variant);
        if (!s.loop) softenEnds(samples);
        normalize(samples, s.peak);
        if (!writeWav((outDir / "sounds" / (std::string(s.name) + ".wav")).string(), samples, error))
            return fail(error);
        manifest["sounds"].push_back(s.name);
    }

    std::ofstream m(outDir / "manifest.json");
    m << manifest.dump(1) << '\n';
    if (!m) return fail("cannot write " + (outDir / "manifest.json").string());
    return 0;
}
