/*
 * Builds the 44-byte header in memory, then writes it and the samples through C stdio, stopping at
 * the first failed write.
 */
#include "platform/audio/WavFile.h"

#include <cstdio>

namespace platform {
namespace {

// WAV is little-endian whatever the machine.
void PutLe(unsigned char*& at, std::uint32_t value, int bytes) {
    // Lowest byte first, moving the caller's pointer along: 0x1234 in two bytes becomes 34 12.
    for (int i = 0; i < bytes; ++i) *at++ = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, std::span<const std::int16_t> samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    unsigned char header[44];
    unsigned char* at = header;
    for (const char c : {'R', 'I', 'F', 'F'}) *at++ = static_cast<unsigned char>(c);
    // The RIFF size leaves out its own first 8 bytes, so 1000 samples give 36 + 2000 = 2036.
    PutLe(at, 36 + dataBytes, 4);
    for (const char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) *at++ = static_cast<unsigned char>(c);
    PutLe(at, 16, 4);  // format chunk size
    PutLe(at, 1, 2);   // PCM
    PutLe(at, 1, 2);   // mono
    PutLe(at, static_cast<std::uint32_t>(sampleRate), 4);
    PutLe(at, static_cast<std::uint32_t>(sampleRate) * 2, 4);  // bytes a second
    PutLe(at, 2, 2);                                           // bytes a frame
    PutLe(at, 16, 2);                                          // bits a sample
    for (const char c : {'d', 'a', 't', 'a'}) *at++ = static_cast<unsigned char>(c);
    PutLe(at, dataBytes, 4);

    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header;
    for (std::size_t i = 0; ok && i < samples.size(); ++i) {
        unsigned char frame[2];
        unsigned char* f = frame;
        // The unsigned cast keeps the bit pattern of negative samples: -2 is stored as FE FF.
        PutLe(f, static_cast<std::uint16_t>(samples[i]), 2);
        ok = std::fwrite(frame, 1, 2, file) == 2;
    }
    // Closing comes first so the file is closed even after a failed write; buffered data may also
    // fail only here.
    return std::fclose(file) == 0 && ok;
}

}  // namespace platform
