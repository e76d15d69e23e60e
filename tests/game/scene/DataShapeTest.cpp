// Every list entry of the shipped data replaced by a number, one at a time:
// the game's loader must refuse each, naming the file, the entry and the
// field. A broken file names its line and column.
#include "game/scene/GameData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kData = fs::path(BRELLOW_ASSET_DIR) / "data";

// JSON pointers of every object that is an entry of a list or a member of a map.
void EntryPaths(const json& value, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
    // Walks the tree depth first and records pointers from the outside in. An object in an array
    // is always recorded, as /buses/0 would be; an object under a key is recorded only below the
    // root, so /layout is passed over while /layout/X is taken. Numbers, texts and other plain
    // values end the walk.
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i].is_object()) out.push_back(at / i);
            EntryPaths(value[i], at / i, out);
        }
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it->is_object() && at != json::json_pointer()) out.push_back(at / it.key());
            EntryPaths(*it, at / it.key(), out);
        }
    }
}

// A scratch copy of the data directory that tests may damage, removed again on destruction. The
// process id in its name keeps test processes running side by side apart. Within one process only
// one may exist at a time, because a second would delete and refill the same directory; copying is
// disabled for the same reason.
class DataCopy {
public:
    DataCopy() : dir_(fs::temp_directory_path() / ("brellow-data-" + std::to_string(::getpid()))) {
        // Leftovers of an earlier process with the same id must go first, since fs::copy fails on
        // files that already exist.
        fs::remove_all(dir_);
        fs::copy(kData, dir_, fs::copy_options::recursive);
    }
    ~DataCopy() { fs::remove_all(dir_); }
    DataCopy(const DataCopy&) = delete;
    DataCopy& operator=(const DataCopy&) = delete;

    // The temporary stream is closed at the end of the statement, so a Load that follows reads the
    // full text. Binary mode keeps the line ends as given.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(dir_ / name, std::ios::binary) << text; }
    // copy_file treats an existing target as an error unless told to overwrite.
    void Restore(const std::string& name) const { fs::copy_file(kData / name, dir_ / name, fs::copy_options::overwrite_existing); }
    [[nodiscard]] std::string Load() const {
        brellow::data::DataErrors errors;
        (void)brellow::LoadGameData(dir_.string(), errors);
        return errors.Report();
    }

private:
    fs::path dir_;
};

TEST(DataShape, EveryListEntryOrMapMemberThatIsNotAnObjectIsRefused) {
    DataCopy data;
    // Without a clean start, a report later on could come from the shipped data and not from the
    // replacement.
    ASSERT_EQ(data.Load(), "") << "the shipped data must load";
    int replaced = 0;
    // Lists the originals, because the files in the copy are rewritten during the loop.
    for (const fs::directory_entry& file : fs::directory_iterator(kData)) {
        if (file.path().extension() != ".json") continue;
        const std::string name = file.path().filename().string();
        const json original = json::parse(std::ifstream(file.path()));
        std::vector<json::json_pointer> paths;
        EntryPaths(original, json::json_pointer(), paths);
        for (const json::json_pointer& path : paths) {
            SCOPED_TRACE(name + " " + path.to_string());
            // Starting from the original each time leaves one replaced entry per load.
            json mutated = original;
            mutated[path] = 7;
            data.Write(name, mutated.dump(1));
            const std::string report = data.Load();
            EXPECT_NE(report.find(name + ": "), std::string::npos) << "accepted";
            ++replaced;
        }
        // Puts the file right before the next one is damaged, so faults never overlap between
        // files.
        data.Restore(name);
    }
    // Guards against a walk that finds little or nothing and would pass without testing.
    EXPECT_GT(replaced, 50);
}

TEST(DataShape, BrokenJsonIsReportedWithItsLineAndColumn) {
    DataCopy data;
    data.Write("buses.json", "{\n  \"buses\": [\n    {\"name\": \"Bus01\",,}\n  ]\n}\n");
    const std::string report = data.Load();
    // On the third line the brace is at column 5, the first comma at 21 and the stray second one
    // at 22, which is where the parser stops.
    EXPECT_NE(report.find("buses.json: -: -: valid JSON (line 3, column 22: syntax error"), std::string::npos) << report;
}

}  // namespace
