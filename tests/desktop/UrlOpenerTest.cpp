/*
 * Hands addresses to the platform's opener and checks what reaches the program at the other end.
 * The first case writes a small shell script to act as the opener; it records its argument count
 * and first argument, which are then compared with the address. The second case expects a message
 * for a file address and for a program that does not exist.
 */
#include "platform/desktop/UrlOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

TEST(UrlOpener, HandsTheAddressOverAsOneArgumentWithoutAShell) {
    const std::filesystem::path dir = std::filesystem::path(BRELLOW_TEST_OUTPUT) / "url-opener";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path script = dir / "opener.sh", record = dir / "argv.txt", marker = dir / "x";
    {
        std::ofstream out(script);
        // The script writes to a .tmp name and then renames it, because the wait below looks only
        // for the record's existence and could otherwise read it half written.
        out << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string() << ".tmp'\nmv '" << record.string()
            << ".tmp' '" << record.string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // A shell parsing this address would run touch and create the marker: $( ) runs a command, &
    // and ; end one, and ${IFS} expands to whitespace.
    const std::string url =
        "https://example.test/a?b=1&c=$(touch${IFS}" + marker.string() + ");touch${IFS}" + marker.string();
    std::string error;
    ASSERT_TRUE(platform::OpenUrlWith(script.string(), url, error)) << error;
    // The opener runs on its own; wait for what it wrote.
    for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(UrlOpener, ReportsARefusedAddressAndAMissingOpener) {
    std::string error;
    EXPECT_FALSE(platform::OpenUrlWith("xdg-open", "file:///etc/passwd", error));
    EXPECT_EQ(error, "not opening 'file:///etc/passwd': not an http, https or mailto address without spaces");
    error.clear();
    EXPECT_FALSE(platform::OpenUrlWith("/nonexistent/opener", "https://example.test", error));
    EXPECT_NE(error.find("cannot start /nonexistent/opener"), std::string::npos) << error;
}

}  // namespace
