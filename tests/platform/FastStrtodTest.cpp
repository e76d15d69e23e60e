// The web build's strtod (app/web/compat): its fast path must read every
// number exactly as the C library does, to the bit and to the end pointer.
#include "../../app/web/compat/FastStrtod.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>

namespace {

// Runs both readers on the same text and treats the library's answer as the truth, so no expected
// values need to be written down.
void ExpectAsStrtod(const std::string& text) {
    char* fastEnd = nullptr;
    char* libraryEnd = nullptr;
    // The library function is passed in as well, for the forms the fast path leaves to it.
    const double fast = brellow_compat::FastStrtod(text.c_str(), &fastEnd, std::strtod);
    const double library = std::strtod(text.c_str(), &libraryEnd);
    // NaN is checked apart, since it may have many bit patterns.
    if (std::isnan(library)) {
        EXPECT_TRUE(std::isnan(fast)) << text;
    } else {
        // Compares bits because == would accept 0.0 for -0.0 and so miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(library))
            << text << ": " << fast << " against " << library;
    }
    // As offsets, the end pointers also show where reading stopped: 2.5x ends after 3 characters,
    // and abc after 0.
    EXPECT_EQ(fastEnd - text.c_str(), libraryEnd - text.c_str()) << text;
}

TEST(FastStrtod, ReadsEveryFormAsTheLibraryDoes) {
    // Several values sit at the limits of exact arithmetic: 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, and 1e22 is the largest power of ten that it holds exactly.
    const char* cases[] = {
        "0", "-0", "0.0", "-0.0", "+3", "1", "0.26", "-1.5", "42.125", "007.50", "1e3", "2.5E-3", "1e+22", "1e22",
        "1e23", "1e-22", "1e-23", "3.14159265358979", "9007199254740992", "9007199254740993", "12345678901234567890",
        "0.1234567890123456789", "1.0000000000000000000001", "0.000000000000000000000000001", "123456789e-30",
        // Ends and odd forms: what strtod stops at, and what only it reads.
        "1e", "1e+", "2.5x", "1.", ".5", ".", "-", "", "abc", "  7.5", "\t-2", "0x1p3", "0X10", "inf", "-Infinity",
        "nan", "1e99999", "5e-99999", "1,5", "6.02e23", "1.7976931348623157e308",
    };
    for (const char* text : cases) ExpectAsStrtod(text);
}

TEST(FastStrtod, ReadsEveryNumberOfTheDesignerDataAsTheLibraryDoes) {
    const std::regex number(R"(-?\d+(\.\d+)?([eE][-+]?\d+)?)");
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(BRELLOW_TEST_DIR "/../assets/data")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // Needs a name of its own, because the regex iterators point into this string throughout
        // the loop.
        const std::string data = text.str();
        for (auto it = std::sregex_iterator(data.begin(), data.end(), number); it != std::sregex_iterator(); ++it) {
            ExpectAsStrtod(it->str());
            ++seen;
        }
    }
    // Guards against passing without having tested anything, for instance if the pattern stopped
    // matching.
    EXPECT_GT(seen, 1000);
}

TEST(FastStrtod, ReadsRandomDecimalsAsTheLibraryDoes) {
    // A fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937_64 random(20260101);
    for (int i = 0; i < 50000; ++i) {
        std::string text = random() % 2 ? "-" : "";
        // Up to 11 digits here and 8 after the point make as many as 19, more than a double can
        // hold exactly, so rounding is tested too.
        text += std::to_string(random() % 100000000000ull);
        if (random() % 4) text += "." + std::to_string(random() % 100000000ull);
        // Exponents run from -30 to 30. The cast comes before the subtraction, which would
        // otherwise wrap around in unsigned arithmetic.
        if (random() % 3 == 0) text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
        ExpectAsStrtod(text);
    }
}

}  // namespace
