// `--watch`: the designer data reloaded while the game runs. Four times a
// second (of frames) it looks at the data folder's files; at the start of the
// frame after an edit it reads the whole data again. The edits go into the
// running game where they can (Game::ApplyLiveData) and a notice says what took
// effect and what waits for the next run or start; broken data keeps the old
// data and shows its errors ("file: entry: field: what was expected") until
// the files are fixed.
#pragma once

#include "engine/Component.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace brellow {
class Game;
}
namespace engine {
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace debug {

class DataWatch final : public engine::Component {
public:
    /// Name of its root object; its notice is "DataWatch/Notice".
    static constexpr std::string_view kName = "DataWatch";

    /// Watches `dataDirectory` (the folder the game's data came from) for `game`, which must outlive it.
    static DataWatch& AddTo(brellow::Game& game, std::string dataDirectory);

    /// What the notice says now; empty when it shows nothing.
    [[nodiscard]] const std::string& notice() const;

protected:
    void EarlyUpdate(double frameSeconds) override;

private:
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    [[nodiscard]] std::vector<std::string> ChangedFiles();
    void Reload();
    void Show(const std::string& text, bool error, double seconds);

    brellow::Game* game_ = nullptr;
    std::string directory_;
    std::map<std::string, Stamp> stamps_;
    std::vector<std::string> unapplied_;  // files changed since the data last loaded
    bool busPending_ = false;  // edited bus figures wait for the run to end
    double untilPoll_ = 0;
    double noticeLeft_ = 0;  // seconds; errors stay until fixed
    engine::Canvas* canvas_ = nullptr;
    engine::Image* panel_ = nullptr;
    engine::Text* text_ = nullptr;
};

}  // namespace debug
