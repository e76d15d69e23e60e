// The storage contract: the same tests for every back end of server::Storage.
// A back end joins by giving a StorageBackend and instantiating the suite:
//
//   INSTANTIATE_TEST_SUITE_P(Postgresql, StorageContractTest,
//                            ::testing::Values(BackendFactory(&MakePostgresqlBackend)), BackendName);
#pragma once

#include "server/storage/Storage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace server_test {

class StorageBackend {
public:
    virtual ~StorageBackend() = default;
    /// Why the back end cannot run on this machine (its binaries are missing); empty when it can.
    [[nodiscard]] virtual std::string Unavailable() { return {}; }
    /// Makes a new, empty database for one test.
    virtual void Fresh() = 0;
    /// A new connection to the current test's database, not yet migrated:
    /// called again, it shows what a restarted server finds.
    [[nodiscard]] virtual std::unique_ptr<server::Storage> Open() = 0;
};

struct BackendFactory {
    std::string name;
    std::function<std::unique_ptr<StorageBackend>()> make;
};

inline std::string BackendName(const ::testing::TestParamInfo<BackendFactory>& info) { return info.param.name; }

class StorageContractTest : public ::testing::TestWithParam<BackendFactory> {
protected:
    void SetUp() override;

    /// A player with a made-up secret hash, created in `storage`.
    server::StoredPlayer AddPlayer(server::Storage& storage, const std::string& id);
    /// Keeps a run whose digest is made from its id and score.
    server::RecordedRun Record(server::Storage& storage, const std::string& player, const std::string& run,
                               std::int64_t score);

    std::unique_ptr<StorageBackend> backend_;
    std::unique_ptr<server::Storage> storage_;
};

}  // namespace server_test
