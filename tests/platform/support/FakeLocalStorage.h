// localStorage as the service storages meet it, in memory: entries by key
// that outlive the TextEntry objects made on them (so a test can "reload"),
// and a switch that makes every write fail as a full storage does.
#pragma once

#include "platform/services/TextEntry.h"

#include <map>
#include <memory>
#include <string>

namespace testing_support {

struct FakeLocalStorage {
    std::map<std::string, std::string> items;
    bool full = false;
    int writes = 0;

    [[nodiscard]] std::unique_ptr<platform::TextEntry> Entry(std::string key);
};

class FakeLocalStorageEntry final : public platform::TextEntry {
public:
    FakeLocalStorageEntry(FakeLocalStorage& storage, std::string key) : storage_(storage), key_(std::move(key)) {}

    [[nodiscard]] std::string Name() const override { return "entry \"" + key_ + "\""; }
    [[nodiscard]] std::optional<std::string> Read() const override {
        const auto it = storage_.items.find(key_);
        return it == storage_.items.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    [[nodiscard]] bool Write(const std::string& text, std::string& why) override {
        ++storage_.writes;
        if (storage_.full) why = "the storage is full";
        else storage_.items[key_] = text;
        return !storage_.full;
    }
    void Remove() override { storage_.items.erase(key_); }

private:
    FakeLocalStorage& storage_;
    std::string key_;
};

inline std::unique_ptr<platform::TextEntry> FakeLocalStorage::Entry(std::string key) {
    return std::make_unique<FakeLocalStorageEntry>(*this, std::move(key));
}

}  // namespace testing_support
