#pragma once
#include <span>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

using Painter = void (*)(Canvas&, Rng&);

/// One picture of assets/textures. Painted ones have paint; text pictures
/// have text instead, drawn white on a clear canvas.
struct TextureDef {
    const char* name;
    int width, height;   ///< pixels
    bool alpha;          ///< RGBA, else RGB
    Painter paint;       ///< nullptr for a text picture
    const char* text;    ///< UTF-8; nullptr for a painted picture
};
std::span<const TextureDef> textures();

/// variant tells apart the takes of one recipe (stepFloor1..4).
using Recipe = Samples (*)(Rng&, int variant);

/// One clip of assets/sounds.
struct SoundDef {
    const char* name;
    Recipe make;
    int variant;
    double peak;  ///< loudest sample, 0..1; sets loudness between clips
    bool loop;    ///< made to repeat without a click
};
std::span<const SoundDef> sounds();

/// Draws text centred on the canvas, as large as fits with a margin.
/// fontData is a whole TrueType file. False with a reason on failure.
bool paintText(Canvas& canvas, const std::string& text, const std::vector<unsigned char>& fontData,
               std::string& error);

}  // namespace assetgen
