#pragma once
// Small file helpers for the audio and asset tests.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace audiotest {

/// A fresh directory under the system's temporary one, removed at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexmor-audio-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) m_path = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}
inline std::uint16_t le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

/// The fields of a WAV file that the tests look at, 16-bit data only.
struct Wav {
    int formatTag = 0;  ///< 1 PCM, 0xfffe extensible
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;  ///< interleaved
    double seconds() const { return channels && sampleRate ? double(samples.size()) / channels / sampleRate : 0; }
};

/// Walks the RIFF chunks; nullopt when the file is not a WAV. A data chunk
/// whose size was never filled in (a writer still running) reads to the end.
inline std::optional<Wav> readWav(const std::filesystem::path& file) {
    std::string b = readBytes(file);
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
    Wav w;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::string id = b.substr(at, 4);
        std::size_t size = le32(b, at + 4), body = at + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= b.size()) {
            w.formatTag = le16(b, body);
            w.channels = le16(b, body + 2);
            w.sampleRate = static_cast<int>(le32(b, body + 4));
            w.bits = le16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return std::nullopt;
            std::size_t end = std::min(b.size(), body + size);
            if (w.bits == 16)
                for (std::size_t i = body; i + 1 < end; i += 2) w.samples.push_back(static_cast<std::int16_t>(le16(b, i)));
            return w;
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

/// Largest magnitude among the samples of one channel (-1: all channels).
inline int peak(const Wav& w, int channel = -1) {
    int m = 0;
    for (std::size_t i = 0; i < w.samples.size(); ++i)
        if (channel < 0 || static_cast<int>(i % w.channels) == channel) m = std::max(m, std::abs(int(w.samples[i])));
    return m;
}

/// Sum of squares of one channel, a measure of loudness.
inline double energy(const Wav& w, int channel) {
    double e = 0;
    for (std::size_t i = channel; i < w.samples.size(); i += w.channels) e += double(w.samples[i]) * w.samples[i];
    return e;
}

/// A WAV file with any header fields and raw sample bytes.
inline void writeWav(const std::filesystem::path& file, int formatTag, int channels, int rate, int bits,
                     const std::string& data) {
    std::string b;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b += char(v >> (8 * i)); };
    auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) b += char(v >> (8 * i)); };
    b += "RIFF";
    u32(static_cast<std::uint32_t>(36 + data.size()));
    b += "WAVEfmt ";
    u32(16);
    u16(static_cast<std::uint16_t>(formatTag));
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(static_cast<std::uint16_t>(bits));
    b += "data";
    u32(static_cast<std::uint32_t>(data.size()));
    b += data;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << b;
}

/// Little-endian bytes of 16-bit samples.
inline std::string pcm16(const std::vector<std::int16_t>& s) {
    std::string b;
    for (std::int16_t v : s) b += {char(v & 0xff), char((v >> 8) & 0xff)};
    return b;
}

/// A mono 16-bit 44.1 kHz sine of this length, as the backend's clips are.
inline void writeTone(const std::filesystem::path& file, double seconds, double hz = 440, double amplitude = 0.5) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * 44100));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(amplitude * 32767 * std::sin(2 * 3.14159265358979 * hz * double(i) / 44100));
    writeWav(file, 1, 1, 44100, 16, pcm16(s));
}

}  // namespace audiotest
