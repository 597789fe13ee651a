/*
 * Provides the parts that clips are built from: second-order filters, mixing, levelling, loop
 * joining, three generators and a WAV writer. The generators run their noise or impulses through
 * filters that carry state between samples, so samples must be made in order. Buffers hold doubles
 * that may pass 1 while parts are summed; normalize rescales them, and writeWav clamps what still
 * lies outside.
 */
#include "tools/assetgen/Synth.h"

#include <cstdint>
#include <fstream>

namespace assetgen {

namespace {
struct Coeffs {
    double cw, alpha;
};
// hz must lie between 0 and half the sample rate, and q above 0; otherwise alpha is not positive
// and the filter is not stable.
Coeffs coeffs(double hz, double q) {
    double w = 2 * kPi * hz / kSampleRate;
    return {std::cos(w), std::sin(w) / (2 * q)};
}
}  // namespace

Biquad Biquad::lowpass(double hz, double q) {
    auto [cw, a] = coeffs(hz, q);
    return Biquad((1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + a, -2 * cw, 1 - a);
}

Biquad Biquad::highpass(double hz, double q) {
    auto [cw, a] = coeffs(hz, q);
    return Biquad((1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + a, -2 * cw, 1 - a);
}

Biquad Biquad::bandpass(double hz, double q) {
    auto [cw, a] = coeffs(hz, q);
    return Biquad(a, 0, -a, 1 + a, -2 * cw, 1 - a);
}

void mixInto(Samples& dst, const Samples& src, int at, double gain) {
    for (std::size_t i = 0; i < src.size(); ++i) {
        // Signed and wide, so a negative at skips the start of src instead of wrapping round. dst
        // never grows.
        long long j = at + static_cast<long long>(i);
        if (j >= 0 && j < static_cast<long long>(dst.size())) dst[static_cast<std::size_t>(j)] += src[i] * gain;
    }
}

void normalize(Samples& s, double peak) {
    double m = 0;
    for (double v : s) m = std::max(m, std::abs(v));
    // A silent buffer is left alone, as there is no level to scale from.
    if (m > 0)
        for (double& v : s) v *= peak / m;
}

// longer needs loopSamples + fade samples, and fade must not exceed loopSamples. The start of the
// result is nearly all longer[loopSamples], the sample that follows the result's last one, so the
// wrap is continuous. Squared, the sine and cosine weights sum to 1, which holds the loudness of
// noise steady.
Samples crossfadeLoop(const Samples& longer, int loopSamples, int fade) {
    Samples out(longer.begin(), longer.begin() + loopSamples);
    for (int i = 0; i < fade; ++i) {
        double t = (i + 0.5) / fade * kPi / 2;
        out[i] = longer[i] * std::sin(t) + longer[loopSamples + i] * std::cos(t);
    }
    return out;
}

Samples creak(Rng& rng, double seconds, double baseHz, double rateFrom, double rateTo) {
    int n = samplesFor(seconds);
    Samples out(n);
    Biquad r1 = Biquad::bandpass(baseHz, 18), r2 = Biquad::bandpass(baseHz * 2.3, 14),
           r3 = Biquad::bandpass(baseHz * 4.1, 10);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / n;
        // Rate wanders so the creak groans rather than buzzes.
        double rate = lerp(rateFrom, rateTo, t) * (1 + 0.15 * std::sin(2 * kPi * 3.1 * t * seconds));
        phase += rate / kSampleRate;
        double impulse = 0;
        // Restarting below zero lengthens the next period by up to 12 percent: at 50 impulses a
        // second, a gap of 20 to 22.4 ms.
        if (phase >= 1) {
            phase = -0.12 * rng.uniform();  // a little jitter in each period
            impulse = 0.6 + 0.4 * rng.uniform();
        }
        double swell = std::sin(kPi * t);
        double x = impulse * swell;
        out[i] = r1(x) + 0.6 * r2(x) + 0.3 * r3(x);
    }
    return out;
}

Samples rustle(Rng& rng, double seconds, double centreHz, double density) {
    int n = samplesFor(seconds);
    Samples out(n);
    Biquad bp = Biquad::bandpass(centreHz, 0.9), hp = Biquad::highpass(600);
    double amp = 0, target = 0;
    int hold = 0;
    for (int i = 0; i < n; ++i) {
        // Picks a new loudness every 4 to 30 ms, strong with probability density and faint
        // otherwise. amp glides towards it, so the steps do not click.
        if (--hold <= 0) {
            target = rng.uniform() < density ? rng.range(0.3, 1.0) : rng.range(0.0, 0.15);
            hold = samplesFor(rng.range(0.004, 0.03));
        }
        amp += (target - amp) * 0.004;
        double t = static_cast<double>(i) / n;
        out[i] = hp(bp(rng.signedUnit())) * amp * std::sin(kPi * t);
    }
    return out;
}

Samples thump(Rng& rng, double seconds, double hz, double decay, double knockHz, double knockGain) {
    int n = samplesFor(seconds);
    Samples out(n);
    Biquad knock = Biquad::bandpass(knockHz, 1.3);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // The pitch starts at 2.5 times hz and drops within a few hundredths of a second: 52 Hz
        // begins at 130 Hz, which gives the blow its punch.
        phase += hz * (1 + 1.5 * std::exp(-t / 0.012)) / kSampleRate;
        double body = std::sin(2 * kPi * phase) * envHit(t, 0.002, decay);
        double k = knock(rng.signedUnit()) * envHit(t, 0.0005, 0.018);
        out[i] = body + knockGain * k;
    }
    return out;
}

bool writeWav(const std::string& path, const Samples& s, std::string& error) {
    std::ofstream f(path, std::ios::binary);
    // Writes the low byte first, as WAV requires, whatever the machine's own byte order.
    auto u32 = [&](std::uint32_t v) {
        char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        f.write(b, 4);
    };
    auto u16 = [&](std::uint16_t v) {
        char b[2] = {char(v), char(v >> 8)};
        f.write(b, 2);
    };
    std::uint32_t dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    f.write("RIFF", 4);
    // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk and 8 for the data
    // chunk's header, plus the samples.
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    for (double v : s) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace assetgen
