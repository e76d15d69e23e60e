// The test server itself: what the storage and fault tests rely on.
#include "OnTestPostgres.h"
#include "support/TestPostgres.h"

#include <libpq-fe.h>
#include <pqxx/pqxx>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::OnTestPostgres;
using testing_support::TestPostgres;

// PQpingParams does not log in, so no password is needed to learn whether the server takes
// connections. The two arrays run in parallel and each ends with a null; the timeout limits a
// silent port to about two seconds.
bool Accepts(int port) {
    const std::string text = std::to_string(port);
    const char* keywords[] = {"host", "port", "dbname", "connect_timeout", nullptr};
    const char* values[] = {"127.0.0.1", text.c_str(), "postgres", "2", nullptr};
    return PQpingParams(keywords, values, 0) == PQPING_OK;
}

// Opens its own connection each time, so it works after a restart. A missing table throws
// pqxx::sql_error, which the test of separate databases relies on.
long Count(const std::string& connection, const std::string& table) {
    pqxx::connection c(connection);
    pqxx::nontransaction work(c);
    return work.exec1("SELECT count(*) FROM " + work.quote_name(table))[0].as<long>();
}

using TestPostgresTest = OnTestPostgres;

TEST_F(TestPostgresTest, CommittedRowsOutliveAFastStopAndACrash) {
    const std::string db = FreshDatabase();
    {
        pqxx::connection c(db);
        pqxx::work work(c);
        work.exec0("CREATE TABLE kept (n integer)");
        work.exec0("INSERT INTO kept VALUES (1)");
        work.commit();
    }
    for (const bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast stop" : "immediate stop");
        // A stop that waited for clients to leave would hang on this connection, so both kinds of
        // stop have to cut it off.
        pqxx::connection open(db);  // a client still connected while the server goes
        {
            pqxx::work work(open);
            work.exec0("INSERT INTO kept VALUES (2)");
            work.commit();
        }
        const int port = Server().Port();
        std::string error;
        ASSERT_TRUE(Server().Stop(fast, error)) << error;
        EXPECT_FALSE(Server().Running());
        EXPECT_FALSE(Accepts(port));
        EXPECT_THROW(pqxx::connection{db}, pqxx::broken_connection);
        ASSERT_TRUE(Server().Restart(error)) << error;
        // Connection strings handed out earlier contain the port, so they stay usable only if a
        // restart keeps it.
        EXPECT_EQ(Server().Port(), port);
        EXPECT_TRUE(Accepts(port));
    }
    // One row from the setup and one from each of the two passes.
    EXPECT_EQ(Count(db, "kept"), 3);
}

TEST_F(TestPostgresTest, DatabasesAreFreshAndSeparate) {
    const std::string first = FreshDatabase();
    const std::string second = FreshDatabase();
    ASSERT_NE(first, second);
    {
        pqxx::connection c(first);
        pqxx::work work(c);
        work.exec0("CREATE TABLE only_here (n integer)");
        work.commit();
    }
    // A count of 0 shows that the table exists in the first database; in the second the same query
    // must fail.
    EXPECT_EQ(Count(first, "only_here"), 0);
    EXPECT_THROW(Count(second, "only_here"), pqxx::sql_error);
}

TEST_F(TestPostgresTest, TcpClientsNeedTheClustersPassword) {
    std::string db = FreshDatabase();
    const std::string key = "password=";
    const std::size_t at = db.find(key);
    ASSERT_NE(at, std::string::npos);
    // Replaces just the value, from after the equals sign to the next space. If the password came
    // last, find would give npos and replace would stop at the end of the string.
    db.replace(at + key.size(), db.find(' ', at) - at - key.size(), "wrong");
    EXPECT_THROW(pqxx::connection{db}, pqxx::broken_connection);
}

TEST_F(TestPostgresTest, RunsAsAnAccountOtherThanRoot) {
    struct stat data {};
    // The data folder belongs to the account that PostgreSQL runs under, so its owner reveals that
    // account.
    ASSERT_EQ(stat((Server().Folder() / "data").c_str(), &data), 0);
    EXPECT_NE(data.st_uid, 0u) << "PostgreSQL refuses to run as root";
    if (geteuid() != 0) {
        EXPECT_EQ(data.st_uid, geteuid());
    }
}

TEST_F(TestPostgresTest, AServerGoneLeavesNoFolderAndNoListener) {
    std::string why;
    const std::filesystem::path binaries = TestPostgres::FindBinaries(why);
    ASSERT_FALSE(binaries.empty()) << why;
    std::string error;
    // A second server beside the shared one, so destroying it does not disturb the other tests.
    auto server = TestPostgres::Start(binaries, error);
    ASSERT_NE(server, nullptr) << error;
    const std::filesystem::path folder = server->Folder();
    const int port = server->Port();
    EXPECT_NE(port, Server().Port());
    EXPECT_TRUE(Accepts(port));
    server.reset();
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_FALSE(Accepts(port));
}

// Needs no server: where the binaries are looked for.
TEST(TestPostgresBinaries, ASetFolderWithoutBothProgramsIsNamedAsMissing) {
    // An array and not a pointer to a literal, because mkdtemp writes the final name into it.
    char pattern[] = "/tmp/brellow-pgbin-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    // Only one of the two programs is put in the folder, and it is made executable so that it
    // counts as present.
    std::ofstream(folder / "initdb") << "#!/bin/sh\n";
    std::filesystem::permissions(folder / "initdb", std::filesystem::perms::owner_all);
    const char* previous = std::getenv("BRELLOW_POSTGRES_BIN");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string kept = previous ? previous : "";
    setenv("BRELLOW_POSTGRES_BIN", pattern, 1);
    std::string why;
    const std::filesystem::path found = TestPostgres::FindBinaries(why);
    // The variable belongs to the whole process, so it is put back before anything is checked. A
    // variable that was unset is removed, not left empty.
    if (previous) {
        setenv("BRELLOW_POSTGRES_BIN", kept.c_str(), 1);
    } else {
        unsetenv("BRELLOW_POSTGRES_BIN");
    }
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(found.empty());
    EXPECT_NE(why.find(pattern), std::string::npos) << why;
}

}  // namespace
