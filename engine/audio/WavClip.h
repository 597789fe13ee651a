#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// A sound as the OpenAL backend plays it: mono, 16-bit.
struct MonoClip {
    std::vector<std::int16_t> samples;
    int sampleRate = 0;  ///< Hz
    double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0; }
};

/// Reads a WAV file of any encoding SDL decodes (8/16/24/32-bit PCM, float,
/// ADPCM, A-law, mu-law), averaging its channels down to mono at its own
/// rate. nullopt and a reason when the file is missing or not a WAV.
std::optional<MonoClip> loadMonoClip(const std::filesystem::path& file, std::string& error);

}  // namespace engine
