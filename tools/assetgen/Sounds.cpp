/*
 * Synthesises the sound clips by layering thumps, creaks, rustles, filtered noise and sine tones,
 * and lists the recipes in one table. A typical recipe sizes its output first and mixes parts into
 * it at offsets in samples; mixInto drops what runs past the end, so a longer part needs a longer
 * buffer. Random choices come from the one Rng passed down through the helpers, so an added draw
 * shifts those after it. Looping clips make surplus noise, fold it with crossfadeLoop, and then
 * apply only tones and swells that complete whole cycles in the loop.
 */
#include "tools/assetgen/Assets.h"

namespace assetgen {
namespace {

// The cast comes first so that the division is never an integer one.
double secondsAt(int i) { return static_cast<double>(i) / kSampleRate; }

// Footsteps ------------------------------------------------------------------

// A heel then a lighter toe on boards; the take shifts pitch and brightness.
Samples stepFloor(Rng& rng, int variant) {
    Samples out(samplesFor(0.32));
    // Take 1 thumps at 80 to 88 Hz and knocks at 910 to 1030 Hz; take 2 at 86 to 94 Hz and 1080 to
    // 1200 Hz. The thump may overlap between neighbouring takes, but the knock does not.
    double hz = 78 + 6 * variant + rng.range(-4, 4), knock = 800 + 170 * variant + rng.range(-60, 60);
    mixInto(out, thump(rng, 0.25, hz, 0.045, knock, 0.7), 0);
    // The toe starts 50 to 75 ms after the heel and lasts 0.2 s, so it ends by 0.275 s, inside the
    // 0.32 s buffer.
    mixInto(out, thump(rng, 0.2, hz * 1.2, 0.03, knock * 1.3, 0.5), samplesFor(rng.range(0.05, 0.075)), 0.45);
    return out;
}

// Many tiny grains of stone under the heel and the toe.
Samples stepGravel(Rng& rng, int variant) {
    Samples out(samplesFor(0.38));
    mixInto(out, thump(rng, 0.2, 70 + 5 * variant, 0.03, 500, 0.2), 0, 0.35);
    int grains = 55 + 8 * variant;
    for (int g = 0; g < grains; ++g) {
        bool toe = rng.uniform() < 0.4;
        // Multiplying two random magnitudes favours small values, so grains crowd at the start of
        // each contact. Heel grains fall within 0 to 0.14 s and toe grains within 0.09 to 0.23 s;
        // the amplitude factor exp(-at * 6) has dropped to about a quarter at 0.23 s.
        double at = (toe ? 0.09 : 0.0) + std::abs(rng.signedUnit() * rng.uniform()) * 0.14;
        double len = rng.range(0.002, 0.007), amp = rng.range(0.2, 1.0) * std::exp(-at * 6);
        Biquad bp = Biquad::bandpass(rng.range(1800, 6500), rng.range(1.5, 4));
        Samples grain(samplesFor(len));
        for (std::size_t i = 0; i < grain.size(); ++i)
            grain[i] = bp(rng.signedUnit()) * envHit(secondsAt(static_cast<int>(i)), 0.0003, len / 3) * amp;
        mixInto(out, grain, samplesFor(at));
    }
    return out;
}

// The pursuer's tread: lower, heavier and with a boom from the floor.
Samples enemyStep(Rng& rng, int variant) {
    Samples out(samplesFor(0.55));
    double hz = 46 + 3 * variant + rng.range(-2, 2);
    mixInto(out, thump(rng, 0.5, hz, 0.11, 300 + 40 * variant, 0.6), 0);
    // Mixed at only 0.04, the creak colours the boom rather than being heard as a separate sound.
    mixInto(out, creak(rng, 0.25, 420 + 30 * variant, 40, 25), samplesFor(0.03), 0.04);
    return out;
}

// Furniture and the house -------------------------------------------------------

Samples creakTake(Rng& rng, int variant) {
    // Takes 1 to 3 last 0.85, 1.1 and 1.35 s, centred on 420, 510 and 600 Hz. The creak is
    // returned as it is, so its own length is the clip's.
    double seconds = 0.6 + 0.25 * variant;
    return creak(rng, seconds, 330 + 90 * variant + rng.range(-30, 30), 18 + 6 * variant, 45 + 10 * variant);
}

// Springs and sheets: the bed taking or losing the player's weight.
Samples bedMove(Rng& rng, int up) {
    Samples out(samplesFor(1.0));
    // Lying down plays the spring at 0.05 s, quickening from 30 to 60 impulses a second, then the
    // sheets at 0.15 s and a thump at 0.3 s. Getting up starts with the sheets, then the spring at
    // 0.35 s slowing from 60 to 30, with no thump.
    mixInto(out, rustle(rng, 0.8, 3000, 0.5), up ? 0 : samplesFor(0.15), 0.5);
    Samples spring = creak(rng, 0.45, 1400, up ? 60 : 30, up ? 30 : 60);
    mixInto(out, spring, samplesFor(up ? 0.35 : 0.05), 0.5);
    if (!up) mixInto(out, thump(rng, 0.3, 90, 0.05, 600, 0.3), samplesFor(0.3), 0.6);
    return out;
}

// Sheets, two spring creaks and one floor step, in that order. The step starts at 1.45 s and lasts
// 0.32 s, so it ends at 1.77 s; moving it later than 1.58 s would cut its tail.
Samples climbOutOfBed(Rng& rng, int) {
    Samples out(samplesFor(1.9));
    mixInto(out, rustle(rng, 1.3, 2800, 0.6), 0, 0.55);
    mixInto(out, creak(rng, 0.5, 1300, 35, 70), samplesFor(0.2), 0.4);
    mixInto(out, creak(rng, 0.4, 1500, 60, 30), samplesFor(0.9), 0.35);
    mixInto(out, stepFloor(rng, 2), samplesFor(1.45), 0.8);
    return out;
}

// A latch: two quick metallic ticks.
Samples latch(Rng& rng) {
    // Just long enough for the second tick, which starts at 25 ms and lasts 30 ms.
    Samples out(samplesFor(0.06));
    for (double at : {0.0, 0.025}) {
        Biquad bp = Biquad::bandpass(rng.range(2500, 3500), 6);
        Samples tick(samplesFor(0.03));
        for (std::size_t i = 0; i < tick.size(); ++i)
            tick[i] = bp(rng.signedUnit()) * envHit(secondsAt(static_cast<int>(i)), 0.0002, 0.004);
        mixInto(out, tick, samplesFor(at));
    }
    return out;
}

// The latch lets go first, and the hinge follows at 0.12 s with impulses quickening from 14 to 55
// a second as the door swings.
Samples doorOpen(Rng& rng, int) {
    Samples out(samplesFor(1.6));
    mixInto(out, latch(rng), 0, 0.4);
    mixInto(out, creak(rng, 1.4, 380, 14, 55), samplesFor(0.12), 1.2);
    return out;
}

// Moving air leads into the impact: the thump lands at 0.22 s, while the 0.25 s rustle is fading,
// and the latch catches 20 ms later.
Samples doorClose(Rng& rng, int) {
    Samples out(samplesFor(0.8));
    mixInto(out, rustle(rng, 0.25, 900, 0.8), 0, 0.15);
    mixInto(out, thump(rng, 0.5, 65, 0.08, 450, 0.6), samplesFor(0.22));
    mixInto(out, latch(rng), samplesFor(0.24), 0.7);
    return out;
}

// Struck metal: inharmonic partials, the higher ones dying first.
Samples bell(Rng& rng, int) {
    Samples out(samplesFor(3.0));
    constexpr double kRatios[] = {0.5, 1.0, 1.19, 1.56, 2.0, 2.51, 2.66, 3.01, 4.1};
    double base = 880;
    for (double r : kRatios) {
        // Both decay time and amplitude shrink as the ratio grows: 0.5 gets a tau of about 2.8 s
        // and amplitude 0.91, while 4.1 gets about 0.52 s and 0.21. Each partial is detuned by up
        // to 0.2 percent.
        double hz = base * r * (1 + 0.002 * rng.signedUnit()), tau = 1.6 / std::pow(r, 0.8), amp = 1 / (0.6 + r);
        // Random starting phases keep the partials from lining up in the same way at the strike.
        double phase = rng.uniform();
        for (std::size_t i = 0; i < out.size(); ++i) {
            double t = secondsAt(static_cast<int>(i));
            out[i] += amp * std::sin(2 * kPi * (hz * t + phase)) * envHit(t, 0.001, tau);
        }
    }
    // Short noise above 2 kHz, added on top of the partials, marks the strike itself.
    Biquad hp = Biquad::highpass(2000);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] += 0.3 * hp(rng.signedUnit()) * envHit(secondsAt(static_cast<int>(i)), 0.0002, 0.004);
    return out;
}

// A burst of breaking pottery: many short high pings after the impact.
Samples crashVase(Rng& rng, int) {
    Samples out(samplesFor(1.3));
    Biquad hp = Biquad::highpass(1200);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = hp(rng.signedUnit()) * envHit(secondsAt(static_cast<int>(i)), 0.0005, 0.04);
    for (int s = 0; s < 45; ++s) {
        // The logarithm turns an even draw into an exponential one, so pings are dense at first
        // and then thin out. The factor 0.98 keeps its argument above 0.02: it can never reach
        // zero, and no ping starts later than about 0.59 s.
        double at = -std::log(1 - rng.uniform() * 0.98) * 0.15, hz = rng.range(2000, 7500), tau = rng.range(0.01, 0.06);
        double amp = rng.range(0.2, 0.7) * std::exp(-at * 2);
        // The longest ping is 0.36 s, so even the latest one ends near 0.95 s, within the buffer.
        Samples ping(samplesFor(tau * 6));
        for (std::size_t i = 0; i < ping.size(); ++i) {
            double t = secondsAt(static_cast<int>(i));
            ping[i] = amp * std::sin(2 * kPi * hz * t) * envHit(t, 0.0003, tau);
        }
        mixInto(out, ping, samplesFor(at));
    }
    // Three fixed tones ring under the random pings, giving the breakage a pitch that does not
    // depend on the draws.
    for (double hz : {950.0, 2150.0, 3400.0})
        for (std::size_t i = 0; i < out.size(); ++i) {
            double t = secondsAt(static_cast<int>(i));
            out[i] += 0.25 * std::sin(2 * kPi * hz * t) * envHit(t, 0.001, 0.18);
        }
    return out;
}

// Wood falling over: a few knocks ringing in the body's low resonances.
Samples crashWood(Rng& rng, int) {
    Samples out(samplesFor(1.1));
    int hits = 4;
    for (int h = 0; h < hits; ++h) {
        // The first knock is at zero and full gain, so the clip starts at once. The other three
        // fall 50 to 400 ms later, in no set order, and are weaker; the latest thump ends at 1.0
        // s.
        double at = h == 0 ? 0 : rng.range(0.05, 0.4), gain = h == 0 ? 1 : rng.range(0.3, 0.7);
        mixInto(out, thump(rng, 0.6, rng.range(60, 110), 0.07, rng.range(250, 700), 0.9), samplesFor(at), gain);
        // Each knock gets its own resonance. So narrow a band passes little of the noise, which is
        // why the ring is multiplied by 3 below.
        Biquad body = Biquad::bandpass(rng.range(180, 420), 7);
        Samples ring(samplesFor(0.4));
        for (std::size_t i = 0; i < ring.size(); ++i)
            ring[i] = body(rng.signedUnit()) * envHit(secondsAt(static_cast<int>(i)), 0.001, 0.06) * 3;
        mixInto(out, ring, samplesFor(at), gain * 0.5);
    }
    return out;
}

// The player ------------------------------------------------------------------

Samples landHard(Rng& rng, int) {
    Samples out(samplesFor(0.7));
    mixInto(out, thump(rng, 0.6, 52, 0.14, 380, 0.9), 0);
    mixInto(out, creak(rng, 0.35, 450, 50, 20), samplesFor(0.05), 0.06);
    return out;
}

// Low-passed noise with a struck envelope, laid over the whole of `out`.
void addHitNoise(Samples& out, Rng& rng, double cutoffHz, double level, double attack, double decay) {
    // Covers the length that out already has and adds to what is there, so out must be sized
    // before the call.
    Biquad lp = Biquad::lowpass(cutoffHz);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] += level * lp(rng.signedUnit()) * envHit(secondsAt(static_cast<int>(i)), attack, decay);
}

Samples playerHit(Rng& rng, int) {
    Samples out(samplesFor(0.55));
    mixInto(out, thump(rng, 0.5, 75, 0.07, 1200, 1.2), 0);
    addHitNoise(out, rng, 1500, 0.6, 0.001, 0.05);
    return out;
}

// A screech through a vocal-like filter, shared by the capture and the pursuer.
Samples screech(Rng& rng, double seconds, double fromHz, double peakHz, double toHz, double drive) {
    int n = samplesFor(seconds);
    Samples out(n);
    Biquad f1 = Biquad::bandpass(800, 5), f2 = Biquad::bandpass(1150, 6), f3 = Biquad::bandpass(2900, 8);
    Biquad breath = Biquad::bandpass(2000, 1);
    double phase = 0, jitter = 0;
    for (int i = 0; i < n; ++i) {
        // t is the fraction of the clip done and shapes pitch and loudness; s is in seconds, so
        // the vibrato stays at 6.5 Hz whatever the clip's length.
        double t = static_cast<double>(i) / n, s = secondsAt(i);
        // The pitch climbs for the first 30 percent and slides for the rest: in playerCaught it
        // goes from 500 to 900 Hz by 0.48 s, then down to 260 Hz at 1.6 s.
        double hz = t < 0.3 ? lerp(fromHz, peakHz, t / 0.3) : lerp(peakHz, toHz, (t - 0.3) / 0.7);
        // Moves a thousandth of the way to a new random target each sample, so the pitch drifts
        // instead of hissing. It starts at 0 and stays within 2 percent.
        jitter += (rng.signedUnit() * 0.02 - jitter) * 0.001;
        hz *= 1 + 0.03 * std::sin(2 * kPi * 6.5 * s) + jitter;
        // Adding up the phase keeps the wave continuous while hz changes; sampling it at hz * s
        // would make it jump. Wrapping to 0..1 lets the next line form a sawtooth in -1..1.
        phase += hz / kSampleRate;
        phase -= std::floor(phase);
        double saw = 2 * phase - 1;
        double voiced = f1(saw) + 0.8 * f2(saw) + 0.4 * f3(saw) + 0.3 * breath(rng.signedUnit());
        // Rises over the first 6 percent and falls over the last 30, starting at zero and ending
        // almost there, so the barks of enemyLaugh can be placed apart without clicks.
        double env = smoothstep(0, 0.06, t) * (1 - smoothstep(0.7, 1, t));
        // tanh flattens the peaks, so more drive means a harsher voice: 4 when caught, 1.2 for the
        // moan. The envelope comes after it, so fading does not change the amount of distortion.
        out[i] = std::tanh(drive * voiced) * env;
    }
    return out;
}

// The thump and noise start together and the screech follows 20 ms later, so the impact is heard
// first. The screech ends at 1.62 s, within the 1.8 s buffer.
Samples playerCaught(Rng& rng, int) {
    Samples out(samplesFor(1.8));
    mixInto(out, thump(rng, 1.2, 42, 0.35, 200, 0.8), 0);
    addHitNoise(out, rng, 3000, 0.5, 0.002, 0.25);
    mixInto(out, screech(rng, 1.6, 500, 900, 260, 4), samplesFor(0.02), 0.8);
    return out;
}

// Peaks at 520 Hz after 0.54 s and, unlike the other uses of screech, ends higher than it began.
Samples enemyScream(Rng& rng, int) { return screech(rng, 1.8, 280, 520, 380, 3); }

// A low moan: the same voice, slow and barely driven.
Samples enemyMoan(Rng& rng, int) { return screech(rng, 2.2, 180, 240, 150, 1.2); }

// Five falling barks, a breath apart.
Samples enemyLaugh(Rng& rng, int) {
    Samples out(samplesFor(1.8));
    for (int k = 0; k < 5; ++k) {
        // The barks start at 420, 385, 350, 315 and 280 Hz. They come every 0.3 s and last 0.22 s,
        // leaving 0.08 s of silence between them.
        double hz = 420 - 35 * k;
        mixInto(out, screech(rng, 0.22, hz, hz * 1.15, hz * 0.9, 2.5), samplesFor(0.3 * k));
    }
    return out;
}

// In through the teeth, then out with a growl.
Samples enemyBreath(Rng& rng, int) {
    int n = samplesFor(2.4);
    Samples out(n);
    Biquad in1 = Biquad::bandpass(1300, 0.9), in2 = Biquad::bandpass(520, 1.2);
    Biquad outBp = Biquad::bandpass(700, 1), growlLp = Biquad::lowpass(400);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double s = secondsAt(i);
        // Each breath is half a sine, zero at both ends so that it starts and stops without a
        // click. The inhale fills 0 to 1 s, the exhale 1.15 to 2.35 s, with a pause between.
        double inhale = s < 1.0 ? std::sin(kPi * s / 1.0) : 0;
        double exhale = s > 1.15 && s < 2.35 ? std::sin(kPi * (s - 1.15) / 1.2) : 0;
        double noise = rng.signedUnit();
        // A sawtooth wandering between 62 and 74 Hz. It runs during the inhale too, so its filter
        // has already settled when the exhale brings it in.
        phase += (68 + 6 * std::sin(2 * kPi * 3 * s)) / kSampleRate;
        phase -= std::floor(phase);
        double growl = growlLp(2 * phase - 1) * (0.6 + 0.4 * rng.uniform());
        out[i] = inhale * (in1(noise) + 0.6 * in2(noise)) + exhale * (outBp(noise) + 0.7 * growl);
    }
    return out;
}

// Interface and music ---------------------------------------------------------

Samples buttonClick(Rng& rng, int) {
    Samples out(samplesFor(0.07));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = secondsAt(static_cast<int>(i));
        out[i] = std::sin(2 * kPi * 2400 * t) * envHit(t, 0.0003, 0.006) + 0.4 * rng.signedUnit() * envHit(t, 0.0001, 0.001);
    }
    return out;
}

// Harmonics 1..count of hz with falling strength; periodic over any loop holding whole cycles of hz.
double partials(double hz, double t, int count) {
    // Harmonic k has strength 1/k, so 110 Hz brings 220 Hz at a half and 330 Hz at a third. The
    // sum can exceed 1, and callers scale it down.
    double v = 0;
    for (int k = 1; k <= count; ++k) v += std::sin(2 * kPi * hz * k * t) / k;
    return v;
}

// The morning's title sting: a low hit, then a dissonant cluster fading away.
Samples dayTextSting(Rng& rng, int) {
    Samples out(samplesFor(3.2));
    mixInto(out, thump(rng, 2.0, 40, 0.7, 150, 0.5), 0);
    Biquad lp = Biquad::lowpass(900), scrape = Biquad::bandpass(3200, 3);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = secondsAt(static_cast<int>(i));
        // 110 and 116.54 Hz lie a semitone apart and beat about 6.5 times a second, which makes
        // the roughness; 164.81 Hz is a fifth above 110 Hz.
        double cluster = partials(110, t, 6) + partials(116.54, t, 6) + 0.7 * partials(164.81, t, 5);
        out[i] += 0.35 * lp(cluster) * envHit(t, 0.08, 1.4);
        out[i] += 0.2 * scrape(rng.signedUnit()) * envHit(t, 0.4, 0.9);
    }
    return out;
}

// Every frequency below holds a whole number of cycles in a loop, and
// noise is crossfaded, so the loop point makes no click.
constexpr double kMusicSeconds = 8;
// A tone fits if its frequency times the loop's seconds is whole: 55.25 * 8 = 442, but 55.25 * 6 =
// 331.5. Changing either length means checking the frequencies again.
constexpr double kAmbienceSeconds = 6;

Samples musicLoop(Rng& rng, int) {
    int n = samplesFor(kMusicSeconds), fade = samplesFor(0.5);
    // The surplus after n is the material that crossfadeLoop blends into the loop's start.
    Samples wind(n + fade);
    Biquad bp = Biquad::bandpass(420, 2);
    for (int i = 0; i < samplesFor(0.2); ++i) bp(rng.signedUnit());  // settle the filter
    for (double& w : wind) w = bp(rng.signedUnit());
    Samples out = crossfadeLoop(wind, n, fade);
    for (int i = 0; i < n; ++i) {
        double t = secondsAt(i);
        // LFOs of 1, 2 and 3 cycles per loop.
        double slow = 0.5 + 0.5 * std::sin(2 * kPi * t / kMusicSeconds);
        double mid = 0.5 + 0.5 * std::sin(2 * kPi * 2 * t / kMusicSeconds + 1);
        double swell = 0.5 + 0.5 * std::sin(2 * kPi * 3 * t / kMusicSeconds + 2);
        // 55 and 55.25 Hz beat once every 4 s, so the drone swells twice per loop and is back in
        // step at the join.
        double drone = partials(55, t, 6) + partials(55.25, t, 6) + 0.6 * partials(82.5, t, 4) * mid +
                       0.4 * partials(65.375, t, 4) * slow;
        double high = 0.05 * std::sin(2 * kPi * 880.125 * t) * swell;
        // out[i] still holds the wind here and is replaced by the full mix. The wind's gain moves
        // between 0.125 and 0.375.
        out[i] = 0.25 * out[i] * (0.5 + slow) + 0.12 * drone + high;
    }
    return out;
}

Samples houseAmbience(Rng& rng, int) {
    int n = samplesFor(kAmbienceSeconds), fade = samplesFor(0.5);
    Samples room(n + fade);
    Biquad lp = Biquad::lowpass(180), hiss = Biquad::highpass(4000);
    for (int i = 0; i < samplesFor(0.2); ++i) lp(rng.signedUnit());
    for (double& r : room) r = lp(rng.signedUnit()) * 3 + 0.04 * hiss(rng.signedUnit());
    Samples out = crossfadeLoop(room, n, fade);
    for (int i = 0; i < n; ++i) {
        double t = secondsAt(i);
        // The hum makes 300 and 600 cycles in 6 s. It is added after the crossfade, whose two
        // weights sum to as much as 1.41 and would swell a steady tone near the join.
        out[i] += 0.05 * std::sin(2 * kPi * 50 * t) + 0.025 * std::sin(2 * kPi * 100 * t);
    }
    return out;
}

// Clothes and knees: the player getting low (0) or up again (1).
Samples bodyMove(Rng& rng, int up) {
    Samples out(samplesFor(0.6));
    mixInto(out, rustle(rng, 0.45, up ? 2600 : 2200, 0.6), 0, 0.6);
    if (!up) mixInto(out, thump(rng, 0.2, 110, 0.03, 700, 0.3), samplesFor(0.25), 0.5);
    return out;
}

// The table gives both clips variant 0, so the direction is fixed here and not taken from variant.
Samples crouchDown(Rng& rng, int) { return bodyMove(rng, 0); }
Samples standUp(Rng& rng, int) { return bodyMove(rng, 1); }

// Steel jaws prised apart and let go: a ringing clank.
Samples trapOff(Rng& rng, int) {
    Samples out(samplesFor(0.8));
    // The creak slows from 40 to 15 impulses a second and is fading out when the clank lands at
    // 0.3 s.
    mixInto(out, creak(rng, 0.35, 1800, 40, 15), 0, 0.4);
    mixInto(out, thump(rng, 0.45, 160, 0.08, 2600, 0.9), samplesFor(0.3));
    return out;
}

// Air rushing past a falling body: broad noise with a slow howl, looping.
Samples fallWind(Rng& rng, int) {
    const double seconds = 4;
    int n = samplesFor(seconds), fade = samplesFor(0.4);
    Samples air(n + fade);
    Biquad low = Biquad::lowpass(900), howl = Biquad::bandpass(520, 3);
    for (int i = 0; i < samplesFor(0.2); ++i) low(rng.signedUnit());
    for (double& a : air) {
        // One noise value feeds both filters, so the howl is a peak within the same wind and not a
        // second source.
        double noise = rng.signedUnit();
        a = low(noise) + 0.8 * howl(noise);
    }
    Samples out = crossfadeLoop(air, n, fade);
    // The swell makes one cycle per loop, between 0.5 and 1, and passes 0.75 at the join, so the
    // level matches there.
    for (int i = 0; i < n; ++i) out[i] *= 0.75 + 0.25 * std::sin(2 * kPi * secondsAt(i) / seconds);
    return out;
}

// As with crouching, the direction is fixed here because the table passes 0 for both.
Samples bedDown(Rng& rng, int) { return bedMove(rng, 0); }
Samples bedUp(Rng& rng, int) { return bedMove(rng, 1); }

// Something taken into the hand: a rustle of cloth, with the clink of metal
// for a key and the click of the mechanism for the crossbow.
Samples pickUp(Rng& rng, int kind) {
    Samples out(samplesFor(0.4));
    // Kind 3 only lowers the rustle to 1200 Hz; kinds 1 and 2 add their metal below, and 0 is the
    // rustle alone.
    mixInto(out, rustle(rng, 0.3, kind == 3 ? 1200 : 2500, 0.5), 0, 0.5);
    if (kind == 1) {
        mixInto(out, latch(rng), samplesFor(0.08), 0.6);
        mixInto(out, latch(rng), samplesFor(0.16), 0.4);
    }
    if (kind == 2) mixInto(out, thump(rng, 0.2, 180, 0.03, 1800, 0.6), samplesFor(0.1), 0.6);
    return out;
}

// The third column means what its recipe makes of it: a take number for steps and creaks, a kind
// of object for pickUp, and nothing where the parameter is unnamed. The loop flag is true just for
// the three recipes built with crossfadeLoop.
constexpr SoundDef kSounds[] = {
    {"stepFloor1", stepFloor, 1, 0.8, false},
    {"stepFloor2", stepFloor, 2, 0.8, false},
    {"stepFloor3", stepFloor, 3, 0.8, false},
    {"stepFloor4", stepFloor, 4, 0.8, false},
    {"stepGravel1", stepGravel, 1, 0.8, false},
    {"stepGravel2", stepGravel, 2, 0.8, false},
    {"stepGravel3", stepGravel, 3, 0.8, false},
    {"stepGravel4", stepGravel, 4, 0.8, false},
    {"dayTextSting", dayTextSting, 0, 0.9, false},
    {"climbOutOfBed", climbOutOfBed, 0, 0.8, false},
    {"musicLoop", musicLoop, 0, 0.7, true},
    {"houseAmbience", houseAmbience, 0, 0.5, true},
    {"buttonClick", buttonClick, 0, 0.7, false},
    {"playerCaught", playerCaught, 0, 0.95, false},
    {"playerHit", playerHit, 0, 0.9, false},
    {"landHard", landHard, 0, 0.9, false},
    {"bedDown", bedDown, 0, 0.8, false},
    {"crouchDown", crouchDown, 0, 0.7, false},
    {"standUp", standUp, 0, 0.7, false},
    {"trapOff", trapOff, 0, 0.85, false},
    {"fallWind", fallWind, 0, 0.8, true},
    {"bedUp", bedUp, 0, 0.8, false},
    {"creak1", creakTake, 1, 0.7, false},
    {"creak2", creakTake, 2, 0.7, false},
    {"creak3", creakTake, 3, 0.7, false},
    {"crashVase", crashVase, 0, 0.9, false},
    {"crashWood", crashWood, 0, 0.9, false},
    {"doorOpen", doorOpen, 0, 0.8, false},
    {"doorClose", doorClose, 0, 0.85, false},
    {"bell", bell, 0, 0.8, false},
    {"enemyStep1", enemyStep, 1, 0.9, false},
    {"enemyStep2", enemyStep, 2, 0.9, false},
    {"enemyStep3", enemyStep, 3, 0.9, false},
    {"enemyStep4", enemyStep, 4, 0.9, false},
    {"enemyScream", enemyScream, 0, 0.95, false},
    {"enemyBreath", enemyBreath, 0, 0.8, false},
    {"enemyMoan", enemyMoan, 0, 0.85, false},
    {"enemyLaugh", enemyLaugh, 0, 0.9, false},
    {"pickUpObject", pickUp, 0, 0.7, false},
    {"pickUpKey", pickUp, 1, 0.7, false},
    {"pickUpCrossbow", pickUp, 2, 0.8, false},
    {"pickUpTeddy", pickUp, 3, 0.7, false},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const SoundDef> sounds() { return kSounds; }

}  // namespace assetgen
