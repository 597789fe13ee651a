#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/Common.h"

namespace assetgen {

constexpr int kSampleRate = 44100;  ///< Hz, every generated sound
using Samples = std::vector<double>;  ///< mono, nominally -1..1

inline int samplesFor(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

/// RBJ biquad; one filter per voice, since it keeps state.
class Biquad {
public:
    static Biquad lowpass(double hz, double q = 0.7071);
    static Biquad highpass(double hz, double q = 0.7071);
    static Biquad bandpass(double hz, double q);  ///< unit gain at the centre
    double operator()(double x) {
        double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : m_b0(b0 / a0), m_b1(b1 / a0), m_b2(b2 / a0), m_a1(a1 / a0), m_a2(a2 / a0) {}
    double m_b0, m_b1, m_b2, m_a1, m_a2;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

/// Linear rise over attack seconds, then exponential fall with time constant decay.
inline double envHit(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

/// Adds src into dst starting at sample `at`, times gain; the tail past the end is dropped.
void mixInto(Samples& dst, const Samples& src, int at, double gain = 1);

/// Scales so the loudest sample has magnitude peak (0..1).
void normalize(Samples& s, double peak);

/// Makes noise-like material of loopSamples + fade samples loop seamlessly:
/// the tail past the loop is crossfaded (equal power) over the start.
Samples crossfadeLoop(const Samples& longer, int loopSamples, int fade);

/// A resonant "stick-slip" creak: impulses at rateHz(t) ringing through
/// three narrow band-passes at about baseHz, 2.3x and 4.1x.
Samples creak(Rng& rng, double seconds, double baseHz, double rateFrom, double rateTo);

/// Rustle of cloth or paper: band-passed noise in random little bursts.
Samples rustle(Rng& rng, double seconds, double centreHz, double density);

/// A thump: a sine falling in pitch from 2.5x to hz, plus a band-passed knock at knockHz.
Samples thump(Rng& rng, double seconds, double hz, double decay, double knockHz, double knockGain);

/// 16-bit mono PCM at kSampleRate; values are clipped to -1..1. False with a reason on failure.
bool writeWav(const std::string& path, const Samples& s, std::string& error);

}  // namespace assetgen
