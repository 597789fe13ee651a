/*
 * Writes small WAV files into a temporary directory and checks what engine::loadMonoClip makes of
 * them. The first test runs a table of layouts through the loader and compares rate, length and
 * samples. The second hands it paths that must yield no clip, but a reason that names the file.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/WavClip.h"
#include "tests/audio/AudioFiles.h"

using namespace audiotest;

namespace {

std::string floats(const std::vector<float>& v) {
    std::string b(v.size() * 4, '\0');
    std::memcpy(b.data(), v.data(), b.size());  // x86 and ARM Linux are little-endian, as WAV is
    return b;
}

}  // namespace

TEST(WavClip, DecodesEveryLayoutToMono16AtItsOwnRate) {
    struct Case {
        const char* what;
        int formatTag, channels, rate, bits;
        std::string data;
        std::vector<int> expected;
    };
    // In stereo, 1000 and 3000 average to 2000. An 8-bit 255 lies 127 above the centre, and 127 *
    // 256 = 32512 would pass against 32511, because the comparison allows a difference of 2.
    const Case cases[] = {
        {"mono 16-bit as it is", 1, 1, 22050, 16, pcm16({100, -200, 32767}), {100, -200, 32767}},
        {"stereo channels averaged", 1, 2, 44100, 16, pcm16({1000, 3000, -4000, 0}), {2000, -2000}},
        {"8-bit unsigned centred on 128", 1, 1, 8000, 8, std::string{char(128), char(255), char(0)}, {0, 32511, -32768}},
        {"float stereo", 3, 2, 48000, 32, floats({0.5f, 0.5f, -1.0f, 0.0f}), {16383, -16383}},
        // Found by the WAV fuzzer: no samples to convert reached memcpy with a null source.
        {"no samples at all", 1, 2, 11025, 8, "", {}},
        // And then that less than one converted sample reached memcpy with a null target.
        {"less than one sample", 1, 2, 11025, 32, std::string{char(0), char(0x81)}, {}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto file = dir.path() / "clip.wav";
        writeWav(file, c.formatTag, c.channels, c.rate, c.bits, c.data);
        std::string error;
        auto clip = engine::loadMonoClip(file, error);
        // Holds for the last two cases as well: data without one whole sample gives an empty clip,
        // not a failure.
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->sampleRate, c.rate);
        ASSERT_EQ(clip->samples.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(clip->samples[i], c.expected[i], 2) << "sample " << i;
    }
}

TEST(WavClip, MissingOrBrokenFilesGiveAReasonNotAClip) {
    TempDir dir;
    std::ofstream(dir.path() / "text.wav") << "this is not a sound";
    // Found by the WAV fuzzer: a data chunk claiming 2.3 GB made SDL try to allocate it.
    writeWav(dir.path() / "huge.wav", 1, 2, 11025, 8, pcm16({1, 2, 3}));
    {
        // Opening for both in and out keeps the contents; out alone would truncate the file. The
        // block closes the stream, so the patch is written before the loader reads.
        std::fstream f(dir.path() / "huge.wav", std::ios::binary | std::ios::in | std::ios::out);
        // The data chunk starts at byte 36 with its four-letter name, so its size field is at 40.
        f.seekp(40);
        // Little-endian 0x8a000080, which is 2315255936, while the chunk holds three 16-bit
        // samples, 6 bytes. The length is passed because the bytes include zeros.
        f.write("\x80\x00\x00\x8a", 4);
    }
    const std::pair<const char*, std::filesystem::path> cases[] = {
        {"missing", dir.path() / "nothing.wav"},
        {"not a WAV", dir.path() / "text.wav"},
        {"a directory", dir.path()},
        {"a chunk larger than the file", dir.path() / "huge.wav"},
    };
    for (const auto& [what, file] : cases) {
        SCOPED_TRACE(what);
        std::string error;
        EXPECT_FALSE(engine::loadMonoClip(file, error));
        EXPECT_NE(error.find(file.string()), std::string::npos) << "the reason names the file: " << error;
    }
    std::string error;
    engine::loadMonoClip(dir.path() / "huge.wav", error);
    EXPECT_NE(error.find("chunk \"data\" at byte 36 declares 2315255936 bytes, but only 6 follow"), std::string::npos)
        << "refused before anything is allocated: " << error;
}
