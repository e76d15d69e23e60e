/*
 * Checks the MD5 functions against fixed digests, as hex text and as raw bytes, with no state
 * shared between the tests. Inputs are held as std::string so that their lengths can be chosen and
 * zero bytes survive.
 */
#include "platform/common/Md5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Md5Case {
    std::string input;
    const char* hex;
};

TEST(Md5, MatchesReferenceDigests) {
    // MD5 appends one marker byte and an 8-byte length, so 55 bytes just fill a 64-byte block (55
    // + 1 + 8 = 64), while 56 need a second one.
    const Md5Case cases[] = {
        // The test suite of RFC 1321, appendix A.5.
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // Either side of the padding boundaries (coreutils md5sum).
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
    };
    for (const Md5Case& c : cases) {
        EXPECT_EQ(platform::Md5Hex(c.input), c.hex) << "input of " << c.input.size() << " bytes";
    }
}

TEST(Md5, RawDigestHoldsTheBytesOfTheHexText) {
    const std::string hex = "900150983cd24fb0d6963f7d28e17f72";  // "abc", RFC 1321
    const platform::Md5Digest digest = platform::Md5("abc");
    for (int i = 0; i < 16; ++i) {
        // Two hex digits make one byte: for i = 1 the text at offset 2 is "01", so digest[1] must
        // be 1.
        EXPECT_EQ(digest[i], std::stoi(hex.substr(i * 2, 2), nullptr, 16)) << "byte " << i;
    }
}

TEST(Md5, HashesBytesAboveAsciiAndEmbeddedZeros) {
    // UTF-8 text and binary data go through unchanged ("é" is c3 a9).
    EXPECT_EQ(platform::Md5Hex("\xc3\xa9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");
    // The explicit length keeps the zero byte; built from the bare literal, the string would be
    // empty.
    EXPECT_EQ(platform::Md5Hex(std::string("\0", 1)), "93b885adfe0da089cdf634904fd59f71");
}

}  // namespace
