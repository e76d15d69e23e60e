/*
 * Writes each clip as a WAV file, reads the raw bytes back and compares the header fields at their
 * fixed offsets, then a selection of samples, with what was synthesized. A second test checks that
 * writing into a missing folder is reported as a failure.
 */
#include "platform/audio/ClipSynth.h"
#include "platform/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Puts `size` bytes together, lowest first: 0x10 0x00 gives 16. The size may be at most 4, the
// width of the result.
std::uint32_t ReadLe(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) value |= std::uint32_t(bytes[at + std::size_t(i)]) << (8 * i);
    return value;
}

// Also leaves every clip in the build folder (tests/audio-clips) for listening.
TEST(WavFile, EveryClipReadsBackAsMonoPcm) {
    const std::filesystem::path folder = std::filesystem::current_path() / "audio-clips";
    std::filesystem::create_directories(folder);
    for (const platform::ClipInfo& clip : platform::Clips()) {
        const std::vector<std::int16_t> pcm = platform::SynthesizeClip(clip);
        const std::filesystem::path path = folder / (std::string(clip.name) + ".wav");
        ASSERT_TRUE(platform::WriteWav(path, pcm, platform::kClipSampleRate)) << path;

        std::ifstream in(path, std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
        // A 44-byte header, then two bytes a sample, so 10 samples make 64 bytes. It is an ASSERT
        // because the reads below index into these bytes.
        ASSERT_EQ(bytes.size(), 44 + pcm.size() * 2) << clip.name;
        EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
        // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 plus the data.
        EXPECT_EQ(ReadLe(bytes, 4, 4), 36 + pcm.size() * 2);
        EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
        EXPECT_EQ(ReadLe(bytes, 20, 2), 1u) << "PCM";
        EXPECT_EQ(ReadLe(bytes, 22, 2), 1u) << "mono";
        EXPECT_EQ(ReadLe(bytes, 24, 4), std::uint32_t(platform::kClipSampleRate));
        EXPECT_EQ(ReadLe(bytes, 34, 2), 16u) << "bits";
        EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
        EXPECT_EQ(ReadLe(bytes, 40, 4), pcm.size() * 2);
        for (std::size_t i = 0; i < pcm.size(); i += 997) {
            // The cast brings the sign back: the bytes 0xFF 0xFF read as 65535 and become -1.
            EXPECT_EQ(std::int16_t(ReadLe(bytes, 44 + 2 * i, 2)), pcm[i]) << clip.name << " sample " << i;
        }
    }
}

TEST(WavFile, ReportsAFolderThatIsNotThere) {
    const std::vector<std::int16_t> pcm(10, 0);
    EXPECT_FALSE(platform::WriteWav("/nonexistent-folder/clip.wav", pcm, platform::kClipSampleRate));
}

}  // namespace
