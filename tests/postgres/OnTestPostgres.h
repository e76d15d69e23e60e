// Test cases on the program's one PostgreSQL server (support/TestPostgres):
// skipped with the reason where PostgreSQL is not installed, failed where
// it is but will not start.
#pragma once

#include "support/TestPostgres.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

class OnTestPostgres : public ::testing::Test {
protected:
    void SetUp() override {
        const SharedPostgres& shared = TheTestPostgres();
        if (!shared.skipReason.empty()) GTEST_SKIP() << shared.skipReason;
        ASSERT_NE(shared.server, nullptr) << shared.error;
        server_ = shared.server;
        // A test that stopped the server and failed before starting it again
        // must not fail every test after it.
        if (!server_->Running()) {
            std::string error;
            ASSERT_TRUE(server_->Restart(error)) << error;
        }
    }

    [[nodiscard]] TestPostgres& Server() { return *server_; }

    /// A connection string to a new, empty database.
    [[nodiscard]] std::string FreshDatabase() {
        std::string error;
        const std::string name = server_->CreateDatabase(error);
        EXPECT_FALSE(name.empty()) << error;
        return server_->ConnectionString(name);
    }

private:
    TestPostgres* server_ = nullptr;
};

}  // namespace testing_support
