/*
 * Paints the surfaces, screen pictures and icons, and lists them with the text pictures in one
 * table. A painter usually fills the canvas through a callback taking u and v as fractions of its
 * size, then lays shapes over it in pixel coordinates. Shapes are signed distances, negative
 * inside, so min joins two of them and max with a negated one cuts a hole. Randomness comes from
 * the Rng passed in, so adding, removing or reordering a draw changes the values drawn after it in
 * that picture. Each table entry has either a painter or a text, and the caller draws the text
 * when the painter is null.
 */
#include <array>

#include "tools/assetgen/Assets.h"

namespace assetgen {
namespace {

// Surfaces: opaque and tiling (every noise repeats at the edges). ----------

void wood(Canvas& c, Rng& rng) {
    // The planks run along u and are stacked in v. Their tint, joint and ring shift are drawn
    // before painting, so all pixels of a plank agree on them.
    constexpr int kPlanks = 4;
    std::array<double, kPlanks> tint{}, joint{}, ringShift{};
    for (int i = 0; i < kPlanks; ++i) {
        tint[i] = rng.range(0.85, 1.12);
        joint[i] = rng.uniform();
        ringShift[i] = rng.range(0, 10);
    }
    // One draw seeds the noise and the callback draws nothing more, so a pixel's colour does not
    // depend on the order of painting.
    std::uint64_t salt = rng.next();
    // This is 1.5 pixels as a fraction of the height. Multiplied by kPlanks below it becomes a
    // fraction of a plank: at 256 pixels a plank is 64 high, and 0.0234 of that is 1.5 pixels
    // again.
    double seam = 1.5 / c.height();
    c.paint([&](double u, double v) {
        // For v = 0.6 the product is 2.4, so this is plank 2 and across is 0.4. The min keeps the
        // index inside the arrays should v reach 1.
        int p = std::min(kPlanks - 1, static_cast<int>(v * kPlanks));
        double across = v * kPlanks - p;  // 0..1 over the plank's width
        // Grain: noise stretched along the plank, bent into slow rings.
        double grain = tileFbm(salt + p, u, v, 2, 64, 3);
        // across * 3 gives three light and dark cycles over a plank, grain bends them, and
        // ringShift keeps neighbouring planks from showing the same pattern.
        double rings = 0.5 + 0.5 * std::sin((across * 3 + grain * 4 + ringShift[p]) * 2 * kPi);
        double fine = tileNoise(salt ^ 0x55, u, v, 8, 256);
        double shade = tint[p] * (0.75 + 0.2 * rings + 0.1 * fine);
        Rgba col = scaled({0.46, 0.29, 0.16, 1}, shade);
        double du = std::abs(u - joint[p]);
        // The distance is taken round the tile edge, so a joint close to it shows on both sides: u
        // = 0.98 and a joint at 0.02 are 0.96 apart directly but 0.04 round the edge.
        du = std::min(du, 1 - du);
        // Both planks darken their side of a seam, which makes it about three pixels wide. The
        // joint across the plank reaches one pixel to each side.
        bool gap = across < seam * kPlanks || across > 1 - seam * kPlanks || du < 1.0 / c.width();
        return gap ? scaled(col, 0.35) : col;
    });
}

void wallpaper(Canvas& c, Rng& rng) {
    std::uint64_t salt = rng.next();
    Rgba base{0.56, 0.53, 0.40, 1}, ink{0.40, 0.43, 0.31, 1};
    c.paint([&](double u, double v) {
        // Eight stripes across with a small diamond between each pair, in faded ink.
        double su = u * 8 - std::floor(u * 8), sv = v * 8 - std::floor(v * 8);
        // The edges of smoothstep are given in falling order, so the result is 1 inside the shape
        // and fades to 0 outside. The stripe is solid up to 0.02 of a cell from its middle and
        // gone at 0.05.
        double stripe = smoothstep(0.03, 0.0, std::abs(su - 0.5) - 0.02);
        // |su| + |sv - 0.5| is constant along a diamond, here one centred on the left border of
        // the cell. This line draws only its right half.
        double diamond = smoothstep(0.02, 0.0, std::abs(su) + std::abs(sv - 0.5) - 0.18);
        // The left half belongs to the diamond on the right border, where su nears 1. Without it
        // each diamond would be cut down the middle.
        diamond = std::max(diamond, smoothstep(0.02, 0.0, std::abs(1 - su) + std::abs(sv - 0.5) - 0.18));
        double pattern = std::max(stripe * 0.8, diamond * 0.6);
        // Grime and fading, coarse and fine.
        double grime = tileFbm(salt, u, v, 4, 4, 4);
        // One grime value drives both steps: where it is low the ink is fainter and the whole spot
        // darker, so wear and dirt fall in the same places.
        Rgba col = mix(base, ink, pattern * (0.6 + 0.4 * grime));
        return scaled(col, 0.8 + 0.25 * grime);
    });
}

void concrete(Canvas& c, Rng& rng) {
    std::uint64_t salt = rng.next();
    c.paint([&](double u, double v) {
        double n = tileFbm(salt, u, v, 8, 8, 5);
        double speck = tileNoise(salt ^ 0x99, u, v, 128, 128);
        // Subtracting 0.5 lets the specks lighten as well as darken: a speck of 1 adds 0.03 and a
        // speck of 0 takes 0.03 away.
        double g = 0.42 + 0.18 * n + 0.06 * (speck - 0.5);
        return Rgba{g, g * 0.99, g * 0.96, 1};
    });
    // Pits: small dark holes, wrapped at the edges.
    for (int i = 0; i < 90; ++i) {
        // Declarators are evaluated one after the other, so the draws keep a fixed order. As
        // arguments of a single call their order would be up to the compiler.
        double cx = rng.range(0, c.width()), cy = rng.range(0, c.height()), r = rng.range(0.6, 2.2);
        Rgba pit{0.2, 0.2, 0.2, rng.range(0.4, 0.8)};
        // Each pit is drawn nine times, one canvas apart. On a canvas 256 wide, a pit at x = 255.5
        // also gets a copy at -0.5, which supplies the part that runs over the right edge.
        for (int ox = -1; ox <= 1; ++ox)
            for (int oy = -1; oy <= 1; ++oy) {
                double px = cx + ox * c.width(), py = cy + oy * c.height();
                c.fillShapeNear(pit, px, py, r, [&](double x, double y) { return sdCircle(x, y, px, py, r); });
            }
    }
}

void gravel(Canvas& c, Rng& rng) {
    // Stones are the cells of a wrapped grid of jittered points.
    constexpr int kCells = 24;
    std::array<std::array<double, 2>, kCells * kCells> centre{};
    std::array<Rgba, kCells * kCells> stone{};
    for (int i = 0; i < kCells * kCells; ++i) {
        // Each point stays at least 0.15 away from its cell's borders, so two neighbouring points
        // are never closer than 0.3. A braced list is evaluated left to right, which fixes the
        // order of the draws.
        centre[i] = {rng.range(0.15, 0.85), rng.range(0.15, 0.85)};
        double g = rng.range(0.32, 0.62), warm = rng.range(0, 0.06);
        // Warmth raises red, raises green by half as much and lowers blue: g = 0.5 with warm =
        // 0.06 gives 0.56, 0.53 and 0.482.
        stone[i] = {g + warm, g + warm * 0.5, g - warm * 0.3, 1};
    }
    std::uint64_t salt = rng.next();
    c.paint([&](double u, double v) {
        double x = u * kCells, y = v * kCells;
        int cx = static_cast<int>(x), cy = static_cast<int>(y);
        // Both start above any distance the search can meet, which stays below 2.7 cells, so the
        // first candidates always replace them.
        double f1 = 9, f2 = 9;
        int nearest = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int gx = cx + dx, gy = cy + dy;
                // Only the lookup is wrapped. From column 23, dx = 1 gives gx = 24, which reads
                // the stone of column 0, while the distance below uses 24 and so places that stone
                // beyond the edge. This is what makes the stones tile.
                int id = wrap(gy, kCells) * kCells + wrap(gx, kCells);
                double d = std::hypot(gx + centre[id][0] - x, gy + centre[id][1] - y);
                if (d < f1) {
                    // The old nearest distance has to move to f2 before f1 is overwritten, or the
                    // runner-up is lost.
                    f2 = f1;
                    f1 = d;
                    nearest = id;
                } else if (d < f2) {
                    f2 = d;
                }
            }
        // With f1 = 0.4 and f2 = 0.45 the edge is 0.05 and the pixel is plain dirt; from 0.3
        // upwards it is plain stone.
        double edge = f2 - f1;  // small near the border between two stones
        // Brightness falls with distance from the stone's point, 1.1 at the point and 0.85 half a
        // cell away, so the stone looks rounded.
        double dome = 1.1 - 0.5 * f1;
        double grit = tileNoise(salt, u, v, 96, 96);
        Rgba col = scaled(stone[nearest], dome * (0.9 + 0.2 * grit));
        Rgba dirt = scaled({0.2, 0.17, 0.13, 1}, 0.6 + 0.6 * grit);
        return mix(dirt, col, smoothstep(0.05, 0.3, edge));
    });
}

void fabric(Canvas& c, Rng& rng) {
    std::uint64_t salt = rng.next();
    // The count must be even. The weave alternates by the parity of iu + iv, and with an odd count
    // the first and last threads would have the same parity and clash where tiles meet.
    constexpr int kThreads = 64;
    c.paint([&](double u, double v) {
        double tu = u * kThreads, tv = v * kThreads;
        int iu = static_cast<int>(tu), iv = static_cast<int>(tv);
        // The fraction within a thread becomes half a sine wave, 0 at both edges and 1 in the
        // middle, which shades the thread as round.
        double warp = std::sin((tu - iu) * kPi), weft = std::sin((tv - iv) * kPi);
        // Plain weave: which thread lies on top alternates like a chequerboard.
        double top = ((iu + iv) & 1) ? warp : weft;
        double blotch = tileFbm(salt, u, v, 4, 4, 3);
        double shade = (0.7 + 0.3 * top) * (0.85 + 0.2 * blotch);
        return scaled({0.36, 0.41, 0.50, 1}, shade);
    });
}

void cardboard(Canvas& c, Rng& rng) {
    std::uint64_t salt = rng.next();
    c.paint([&](double u, double v) {
        // A whole number of waves over v makes the flutes meet at the tile edge; 24 of them in 256
        // pixels are about 10.7 pixels each.
        double flutes = 0.5 + 0.5 * std::sin(v * 24 * 2 * kPi);
        double fibres = tileNoise(salt, u, v, 16, 128);
        double stain = tileFbm(salt ^ 0x3, u, v, 4, 4, 4);
        double shade = 0.86 + 0.05 * flutes + 0.08 * fibres + 0.12 * (stain - 0.5);
        return scaled({0.62, 0.47, 0.30, 1}, shade);
    });
    for (int i = 0; i < 60; ++i) {
        double cx = rng.range(0, c.width()), cy = rng.range(0, c.height());
        c.fillShapeNear({0.3, 0.22, 0.14, 0.5}, cx, cy, 0.8, [&](double x, double y) { return sdCircle(x, y, cx, cy, 0.8); });
    }
}

// The unused generator keeps the signature that the table expects of a painter.
void black(Canvas& c, Rng&) {
    c.paint([](double, double) { return Rgba{0, 0, 0, 1}; });
}

void white(Canvas& c, Rng&) {
    c.paint([](double, double) { return Rgba{1, 1, 1, 1}; });
}

// Screen pictures: clear where nothing is drawn. -----------------------------

void bloodOverlay(Canvas& c, Rng& rng) {
    std::uint64_t salt = rng.next();
    // The alpha here is a placeholder, replaced for each pixel below.
    Rgba blood{0.42, 0.02, 0.02, 0};
    c.paint([&](double u, double v) {
        // Thick towards the edges, torn by noise, clear in the middle.
        double edge = std::min({u, 1 - u, v, 1 - v}) * 2;  // 0 at the border, 1 in the centre
        double n = tileFbm(salt, u, v, 6, 4, 5);
        // At the border the second term is 0.9, past the upper limit on its own. In the centre it
        // is 0, and noise of at most 1 adds only 0.6, below the lower limit. In between the noise
        // decides: at edge = 0.5, n = 0.5 gives about 0.62 and stays clear, while n = 0.8 gives
        // about 0.80 and shows.
        double a = smoothstep(0.68, 0.85, n * 0.6 + std::pow(1 - edge, 1.5) * 0.9);
        Rgba col = scaled(blood, 0.8 + 0.4 * n);
        // Alpha is set after scaling, so the brightness factor cannot affect it.
        col.a = a * 0.92;
        return col;
    });
    // Drips running down from the top edge.
    for (int i = 0; i < 26; ++i) {
        double x = rng.range(0, c.width()), len = rng.range(0.1, 0.45) * c.height(), r = rng.range(1.5, 4.5);
        c.fillShape({0.38, 0.01, 0.01, 0.9}, [&](double px, double py) {
            // The capsule starts above the canvas, so its rounded upper end is out of sight and
            // the drip enters at full width. The wider circle forms the drop at its lower end.
            return std::min(sdCapsule(px, py, x, -r, x, len, r), sdCircle(px, py, x, len, r * 1.5));
        });
    }
    // Spatters, only near the edges.
    for (int placed = 0; placed < 140;) {
        double u = rng.uniform(), v = rng.uniform(), r = rng.range(0.8, 3.5);
        if (std::min({u, 1 - u, v, 1 - v}) > 0.2) continue;
        ++placed;
        double cx = u * c.width(), cy = v * c.height();
        c.fillShapeNear({0.45, 0.02, 0.02, 0.85}, cx, cy, r, [&](double x, double y) { return sdCircle(x, y, cx, cy, r); });
    }
}

// Icons are white, tinted by the picture's colour when drawn.
constexpr Rgba kIcon{1, 1, 1, 1};

// Clear pixels are white rather than black, so averaging them with their neighbours when the
// picture is scaled gives no dark fringe.
void clearWhite(Canvas& c) {
    c.paint([](double, double) { return Rgba{1, 1, 1, 0}; });
}

void joystickRing(Canvas& c, Rng&) {
    clearWhite(c);
    // The vertical centre is taken from the width too, so the canvas must be square. The other
    // round pictures rely on the same.
    double m = c.width() / 2.0;
    // The faint disc and the ring share one radius, and the 8 pixels outside it leave room for the
    // ring's stroke.
    c.fillShape({1, 1, 1, 0.15}, [&](double x, double y) { return sdCircle(x, y, m, m, m - 8); });
    c.fillShape({1, 1, 1, 0.9}, [&](double x, double y) { return sdRing(x, y, m, m, m - 8, 4); });
}

void joystickKnob(Canvas& c, Rng&) {
    double m = c.width() / 2.0;
    clearWhite(c);
    // The shade changes from pixel to pixel, so the disc is blended by hand instead of being
    // filled with one colour.
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            // Adding 0.5 measures from the centre of the pixel, not its corner.
            double d = sdCircle(x + 0.5, y + 0.5, m, m, m - 4);
            // Distance becomes coverage over an edge one pixel wide: -0.5 or less is full, 0 is
            // half, and 0.5 or more is nothing.
            double cover = clamp01(0.5 - d);
            if (cover <= 0) continue;
            // Lighter in the middle, so it reads as a raised knob.
            double shade = 1 - 0.18 * clamp01(std::hypot(x + 0.5 - m, y + 0.5 - m) / m);
            c.blend(x, y, {shade, shade, shade, 0.85}, cover);
        }
}

// A round button with a chevron over a floor line: down for "get low", up for "stand up".
void postureButton(Canvas& c, bool up) {
    clearWhite(c);
    // Sizes below are given for a canvas 128 wide, and s scales them to the real one.
    double m = c.width() / 2.0, s = c.width() / 128.0;
    c.fillShape({1, 1, 1, 0.25}, [&](double x, double y) { return sdCircle(x, y, m, m, m - 6 * s); });
    c.fillShape(kIcon, [&](double x, double y) { return sdRing(x, y, m, m, m - 6 * s, 3 * s); });
    // y grows downwards. At 128 pixels the down chevron has its ends at 48 and its tip at 72, the
    // up chevron the reverse, and both stay above the floor line at 90.
    double tip = up ? m - 16 * s : m + 8 * s, ends = up ? m + 8 * s : m - 16 * s;
    c.fillShape(kIcon, [&](double x, double y) {
        double a = sdCapsule(x, y, m - 24 * s, ends, m, tip, 5 * s);
        double b = sdCapsule(x, y, m + 24 * s, ends, m, tip, 5 * s);
        double floor = sdCapsule(x, y, m - 28 * s, m + 26 * s, m + 28 * s, m + 26 * s, 5 * s);
        // The three strokes are joined into one shape and blended once, so the place where the
        // arms meet is no denser than the rest.
        return std::min({a, b, floor});
    });
}

void buttonCrouch(Canvas& c, Rng&) { postureButton(c, false); }
void buttonStand(Canvas& c, Rng&) { postureButton(c, true); }

void buttonOptions(Canvas& c, Rng&) {
    clearWhite(c);
    double m = c.width() / 2.0, s = c.width() / 128.0;
    // A gear: eight square-ish teeth round a ring, with a hole.
    c.fillShape(kIcon, [&](double x, double y) {
        double dx = x - m, dy = y - m;
        double ang = std::atan2(dy, dx);
        // cos(8 * ang) peaks eight times in a turn, once for each tooth. The smoothstep flattens
        // its peaks and troughs and steepens the flanks, which turns a wave into teeth.
        double tooth = smoothstep(-0.3, 0.3, std::cos(ang * 8));
        // The outline runs from 34 between the teeth to 46 at their tops.
        double r = (34 + 12 * tooth) * s;
        // The negated circle cuts the hole: with s = 1, a point 10 from the centre has -24 for the
        // gear but 5 for the hole, and max makes it 5, outside.
        return std::max(std::hypot(dx, dy) - r, -(std::hypot(dx, dy) - 15 * s));
    });
}

void buttonClose(Canvas& c, Rng&) {
    clearWhite(c);
    // The arms end about 31 from the centre on the diagonal, 37 with the stroke, well inside the
    // ring at 58.
    double m = c.width() / 2.0, s = c.width() / 128.0, k = 22 * s;
    c.fillShape({1, 1, 1, 0.25}, [&](double x, double y) { return sdCircle(x, y, m, m, m - 6 * s); });
    c.fillShape(kIcon, [&](double x, double y) { return sdRing(x, y, m, m, m - 6 * s, 3 * s); });
    c.fillShape(kIcon, [&](double x, double y) {
        return std::min(sdCapsule(x, y, m - k, m - k, m + k, m + k, 6 * s),
                        sdCapsule(x, y, m - k, m + k, m + k, m - k, 6 * s));
    });
}

void optionsBackground(Canvas& c, Rng& rng) {
    std::uint64_t salt = rng.next();
    double w = c.width(), h = c.height();
    // What lies outside the rounded corners keeps this clear colour, because the loop below skips
    // it.
    c.paint([](double, double) { return Rgba{0.08, 0.08, 0.1, 0}; });
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            // The half sizes are 2 short of the canvas, which leaves a margin for the soft edge.
            double d = sdRoundRect(x + 0.5, y + 0.5, w / 2, h / 2, w / 2 - 2, h / 2 - 2, 24);
            double cover = clamp01(0.5 - d);
            if (cover <= 0) continue;
            // The pixel centre is turned into fractions of the canvas, the coordinates that the
            // noise takes in the painters above.
            double n = tileFbm(salt, (x + 0.5) / w, (y + 0.5) / h, 6, 4, 3);
            double g = 0.06 + 0.04 * n;
            // The panel has to go first, since the border is blended over it. The border is solid
            // from 3 to 5 pixels inside the edge and fades out at 2 and 6.
            c.blend(x, y, {g, g, g * 1.15, 0.92}, cover);
            // A thin light border just inside the edge.
            c.blend(x, y, {0.75, 0.75, 0.78, 0.8}, clamp01(0.5 - (std::abs(d + 4) - 1.5)) * cover);
        }
}

void centreDot(Canvas& c, Rng&) {
    clearWhite(c);
    // At 16 pixels this is a dot of radius 5 with 3 pixels clear around it.
    double m = c.width() / 2.0;
    c.fillShape({1, 1, 1, 0.9}, [&](double x, double y) { return sdCircle(x, y, m, m, m - 3); });
}

// Text pictures are twice the size they take on the 1280x720 reference screen.
constexpr TextureDef kTextures[] = {
    {"wood", 256, 256, false, wood, nullptr},
    {"wallpaper", 256, 256, false, wallpaper, nullptr},
    {"concrete", 256, 256, false, concrete, nullptr},
    {"gravel", 256, 256, false, gravel, nullptr},
    {"fabric", 256, 256, false, fabric, nullptr},
    {"cardboard", 256, 256, false, cardboard, nullptr},
    {"black", 4, 4, false, black, nullptr},
    {"white", 4, 4, false, white, nullptr},
    {"bloodOverlay", 640, 360, true, bloodOverlay, nullptr},
    {"joystickRing", 256, 256, true, joystickRing, nullptr},
    {"joystickKnob", 128, 128, true, joystickKnob, nullptr},
    {"buttonCrouch", 128, 128, true, buttonCrouch, nullptr},
    {"buttonStand", 128, 128, true, buttonStand, nullptr},
    {"buttonOptions", 128, 128, true, buttonOptions, nullptr},
    {"buttonClose", 128, 128, true, buttonClose, nullptr},
    {"optionsBackground", 512, 320, true, optionsBackground, nullptr},
    {"centreDot", 16, 16, true, centreDot, nullptr},
    {"text_day1", 1600, 240, true, nullptr, "Day 1"},
    {"text_day2", 1600, 240, true, nullptr, "Day 2"},
    {"text_day3", 1600, 240, true, nullptr, "Day 3"},
    {"text_day4", 1600, 240, true, nullptr, "Day 4"},
    {"text_day5", 1600, 240, true, nullptr, "Day 5"},
    {"text_day6", 1600, 240, true, nullptr, "Day 6"},
    {"text_day5LastDay", 1600, 240, true, nullptr, "Day 5 - the last day"},
    {"text_haveToLeave", 1200, 160, true, nullptr, "You have to get out of this house"},
    {"text_extraDay", 1200, 160, true, nullptr, "You have been given one more day"},
    {"text_play", 1600, 240, true, nullptr, "Tap to play"},
    {"text_playLit", 1600, 240, true, nullptr, "- Tap to play -"},
    {"text_on", 400, 160, true, nullptr, "ON"},
    {"text_off", 400, 160, true, nullptr, "OFF"},
    // The hands: captions, hints and the action and hide buttons.
    {"text_hangLockKeyText", 800, 100, true, nullptr, "Padlock key"},
    {"text_padlockCodeText", 800, 100, true, nullptr, "A code for a padlock"},
    {"text_hammerText", 800, 100, true, nullptr, "Hammer"},
    {"text_safeKeyText", 800, 100, true, nullptr, "Safe key"},
    {"text_AvbitarTongText", 800, 100, true, nullptr, "Wire cutters"},
    {"text_HusnyckelText", 800, 100, true, nullptr, "House key"},
    {"text_CrossbowText", 800, 100, true, nullptr, "Crossbow"},
    {"text_TranquilizerDartText", 800, 100, true, nullptr, "Tranquilizer dart"},
    {"text_weaponKeyText", 800, 100, true, nullptr, "Weapon cabinet key"},
    {"text_screwdriverText", 800, 100, true, nullptr, "Screwdriver"},
    {"text_plankText", 800, 100, true, nullptr, "Plank"},
    {"text_PlankHereText", 1200, 160, true, nullptr, "A plank would reach across this hole"},
    {"text_batteryText", 800, 100, true, nullptr, "Battery"},
    {"text_tavelbitText", 800, 100, true, nullptr, "Piece of a picture"},
    {"text_playhouseKeyText", 800, 100, true, nullptr, "Playhouse key"},
    {"text_melonText", 800, 100, true, nullptr, "Melon"},
    {"text_teddyText", 800, 100, true, nullptr, "Teddy bear"},
    {"text_cogwheelText", 800, 100, true, nullptr, "Cogwheel"},
    {"text_winchhandleText", 800, 100, true, nullptr, "Winch handle"},
    {"text_PartOfShotgunText", 800, 100, true, nullptr, "Part of a shotgun"},
    {"text_ShotgunText", 800, 100, true, nullptr, "Shotgun"},
    {"text_AmmoText", 800, 100, true, nullptr, "Shotgun cartridge"},
    {"text_carKeyText", 800, 100, true, nullptr, "Car key"},
    {"text_NeedhangLockKeyText", 1000, 100, true, nullptr, "It needs the padlock key"},
    {"text_NeedpadlockCodeText", 1000, 100, true, nullptr, "You need the code for this padlock"},
    {"text_NeedhammerText", 1000, 100, true, nullptr, "You need a hammer"},
    {"text_NeedsafeKeyText", 1000, 100, true, nullptr, "You need the key to the safe"},
    {"text_NeedAvbitarTongText", 1000, 100, true, nullptr, "You need something that cuts"},
    {"text_NeedHusnyckelText", 1000, 100, true, nullptr, "You need the house key"},
    {"text_NeedCrossbowText", 1000, 100, true, nullptr, "You need a crossbow for the dart"},
    {"text_NeedweaponKeyText", 1000, 100, true, nullptr, "You need the weapon cabinet key"},
    {"text_NeedscrewdriverText", 1000, 100, true, nullptr, "You need a screwdriver"},
    {"text_NeedbatteryText", 1000, 100, true, nullptr, "Something has to power this"},
    {"text_NeedplayhouseKeyText", 1000, 100, true, nullptr, "You need the playhouse key"},
    {"text_cutThingsHereText", 1000, 100, true, nullptr, "Something could be cut here"},
    {"text_NeedWinchhandleText", 1000, 100, true, nullptr, "The winch has no handle"},
    {"text_missinTavelbitarText", 1000, 100, true, nullptr, "Pieces of the picture are missing"},
    {"text_SomethingMissingHereText", 1000, 100, true, nullptr, "Something is missing here"},
    {"text_NeedShotgunText", 1000, 100, true, nullptr, "You need the shotgun for a cartridge"},
    {"text_ShotgunLoadedText", 1000, 100, true, nullptr, "The shotgun is already loaded"},
    {"text_NeedcarKeyText", 1000, 100, true, nullptr, "You need the car key"},
    {"text_NeedFindSwitchText", 1000, 100, true, nullptr, "Find the switch first"},
    {"text_somethingInsideMelonText", 1000, 100, true, nullptr, "Something seems to be inside the melon"},
    {"text_CantopenDoorYetText", 1000, 100, true, nullptr, "The door will not open yet"},
    {"text_button_take", 240, 120, true, nullptr, "Take"},
    {"text_button_drop", 240, 120, true, nullptr, "Drop"},
    {"text_button_place", 240, 120, true, nullptr, "Place"},
    {"text_button_fire", 240, 120, true, nullptr, "Fire"},
    {"text_button_hide", 240, 120, true, nullptr, "Hide"},
    {"text_button_leave", 240, 120, true, nullptr, "Leave"},
};

}  // namespace

// The span points at a constant table that lives as long as the program, so callers may keep it.
// The order of the table is the order in which pictures are made and listed in the manifest, and
// each name seeds its picture, so renaming a painted entry changes how it looks.
std::span<const TextureDef> textures() { return kTextures; }

}  // namespace assetgen
