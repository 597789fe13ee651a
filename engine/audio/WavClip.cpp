#include "engine/audio/WavClip.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>

namespace engine {

std::optional<MonoClip> loadMonoClip(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no file " + file.string();
        return std::nullopt;
    }
    SDL_AudioSpec layout;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &layout, &data, &length)) {
        error = file.string() + ": " + SDL_GetError();
        return std::nullopt;
    }
    MonoClip clip;
    clip.sampleRate = layout.freq;
    if (layout.format == AUDIO_S16SYS && layout.channels == 1) {
        clip.samples.resize(length / 2);
        std::memcpy(clip.samples.data(), data, clip.samples.size() * 2);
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
    clip.samples.resize(static_cast<std::size_t>(cvt.len_cvt) / 2);
    std::memcpy(clip.samples.data(), cvt.buf, clip.samples.size() * 2);
    std::free(cvt.buf);
    return clip;
}

}  // namespace engine
