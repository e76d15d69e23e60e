// The designer data on any text: the first byte picks the file of
// assets/data it replaces, the rest is that file; the whole game data is
// then loaded. It is reported or accepted, never a crash or a hang.
#include "game/scene/GameData.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 9> kFiles = {"animations.json", "buses.json",  "economy.json",
                                               "road.json",       "settings.json", "sounds.json",
                                               "stations.json",   "transitions.json", "ui.json"};

// A copy of the shipped data, made once per fuzzing process.
const fs::path& DataCopy() {
    static const fs::path copy = [] {
        const fs::path dir = fs::temp_directory_path() / ("brellow-fuzz-data-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::copy(fs::path(BRELLOW_ASSET_DIR) / "data", dir, fs::copy_options::recursive);
        return dir;
    }();
    return copy;
}

void Write(const fs::path& path, const char* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(data, static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char* name = kFiles[data[0] % kFiles.size()];
    const fs::path file = DataCopy() / name;
    Write(file, reinterpret_cast<const char*>(data) + 1, size - 1);
    brellow::data::DataErrors errors;
    (void)brellow::LoadGameData(DataCopy().string(), errors);
    for (const std::string& message : errors.messages()) {
        // Every fault names its file first.
        if (message.find(".json: ") == std::string::npos) std::abort();
    }
    fs::copy_file(fs::path(BRELLOW_ASSET_DIR) / "data" / name, file, fs::copy_options::overwrite_existing);
    return 0;
}
