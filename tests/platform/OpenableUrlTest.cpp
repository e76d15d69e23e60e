/*
 * Runs a table of addresses through IsOpenableUrl: http, https and mailto pass, even with the
 * scheme in capitals, while other schemes, a missing scheme, option-like text, spaces and control
 * characters are refused.
 */
#include "platform/common/OpenableUrl.h"

#include <gtest/gtest.h>

namespace {

TEST(OpenableUrl, OnlyPlainWebAndMailAddressesAreHandedOn) {
    struct Case {
        const char* url;
        bool openable;
    } cases[] = {
        {"https://example.test/game", true},
        {"HTTP://example.test", true},
        {"mailto:team@example.test", true},
        {"https://example.test/a?b=1&c=$(id);rm${IFS}-rf", true},  // odd but harmless: no shell sees it
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://example.test/a b", false},
        {"https://example.test/\nrm", false},
        {"example.test", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {" javascript:alert(1)", false},
        {"JaVaScRiPt:alert(1)", false},
        {"https://example.test/\x7f", false},
    };
    // Printing the address tells which row failed, as all rows share this one check.
    for (const Case& c : cases) EXPECT_EQ(platform::IsOpenableUrl(c.url), c.openable) << c.url;
}

}  // namespace
