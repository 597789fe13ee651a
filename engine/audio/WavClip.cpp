#include "engine/audio/WavClip.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <SDL.h>

namespace engine {
namespace {

std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// SDL allocates what a chunk header claims before it reads the chunk, so a
// damaged size would ask for gigabytes: every chunk must fit in the file.
std::string checkChunks(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return "expected a RIFF WAVE header";
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::uint64_t size = le32(&bytes[at + 4]);
        std::size_t left = bytes.size() - at - 8;
        if (size > left)
            return "chunk \"" + std::string(reinterpret_cast<const char*>(&bytes[at]), 4) + "\" at byte " +
                   std::to_string(at) + " declares " + std::to_string(size) + " bytes, but only " +
                   std::to_string(left) + " follow";
        at += 8 + static_cast<std::size_t>(size) + (size & 1);  // chunks are padded to even sizes
    }
    return {};
}

// Whole 16-bit samples of `bytes`; a trailing odd byte is dropped.
void takeSamples(MonoClip& clip, const Uint8* bytes, std::size_t size) {
    clip.samples.resize(size / 2);
    if (!clip.samples.empty()) std::memcpy(clip.samples.data(), bytes, clip.samples.size() * 2);
}

}  // namespace

std::optional<MonoClip> loadMonoClip(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no file " + file.string();
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (std::string why = checkChunks(bytes); !why.empty()) {
        error = file.string() + ": " + why;
        return std::nullopt;
    }
    SDL_AudioSpec layout;
    Uint8* data = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &layout, &data, &length)) {
        error = file.string() + ": " + SDL_GetError();
        return std::nullopt;
    }
    MonoClip clip;
    clip.sampleRate = layout.freq;
    if (length == 0 || !data) {  // a sound with no samples: nothing to copy or convert
        SDL_FreeWAV(data);
        return clip;
    }
    if (layout.format == AUDIO_S16SYS && layout.channels == 1) {
        takeSamples(clip, data, length);
        SDL_FreeWAV(data);
        return clip;
    }
    // Anything else goes through SDL's converter, keeping the rate: OpenAL resamples.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, layout.format, layout.channels, layout.freq, AUDIO_S16SYS, 1, layout.freq) < 0) {
        error = file.string() + ": cannot convert: " + SDL_GetError();
        SDL_FreeWAV(data);
        return std::nullopt;
    }
    cvt.len = static_cast<int>(length);
    cvt.buf = static_cast<Uint8*>(std::malloc(static_cast<std::size_t>(length) * cvt.len_mult));
    if (!cvt.buf) {
        error = file.string() + ": out of memory";
        SDL_FreeWAV(data);
        return std::nullopt;
    }
    std::memcpy(cvt.buf, data, length);
    SDL_FreeWAV(data);
    if (SDL_ConvertAudio(&cvt) < 0) {
        error = file.string() + ": cannot convert: " + SDL_GetError();
        std::free(cvt.buf);
        return std::nullopt;
    }
    takeSamples(clip, cvt.buf, static_cast<std::size_t>(std::max(cvt.len_cvt, 0)));
    std::free(cvt.buf);
    return clip;
}

}  // namespace engine
