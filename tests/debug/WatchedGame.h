// The game running in process with --watch on a temp copy of the data
// folder, whose files a test edits as a designer's editor saves them.
#pragma once

#include "scenarios/SimHarness.h"

#include "debug/DataWatch.h"
#include "game/scene/Game.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace watch_testing {

using nlohmann::json;

class WatchedGame : public testing::Test {
protected:
    void SetUp() override {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(BRELLOW_ASSET_DIR) + "/data")) {
            std::filesystem::copy_file(entry.path(), dir_.File(entry.path().filename().string()));
        }
        options_.dataDirectory = dir_.File("");
        options_.scriptPath = "test";
        options_.watch = true;
        runner_ = std::make_unique<sim::SimRunner>(options_, out_, err_);
        ASSERT_EQ(runner_->Run("wait 2\npress PopUpDailyReward/Close\nwait 1\n"), 0) << err_.str();
    }

    brellow::Game& game() { return *runner_->game(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game().scene().RunFrame(1.0 / 60);
    }
    /// Rewrites a data file as an editor saves it, then lets half a second of frames run.
    void Edit(const std::string& file, const std::function<void(json&)>& change) {
        std::ifstream in(dir_.File(file));
        json data = json::parse(in);
        change(data);
        std::ofstream(dir_.File(file), std::ios::trunc) << data.dump(2);
        Frames(30);
    }
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(dir_.File(file), std::ios::trunc) << text;
        Frames(30);
    }
    std::string Notice() {
        engine::GameObject* text = game().scene().Find("DataWatch/Notice/Text");
        return text ? text->GetComponent<engine::Text>()->text : "(no notice)";
    }
    bool NoticeShown() { return game().scene().Find(debug::DataWatch::kName)->GetComponent<engine::Canvas>()->enabled(); }
    void Click(const std::string& path) {
        ASSERT_EQ(game().FindElement(path)->GetComponent<engine::Button>()->Click(), engine::PressResult::Clicked) << path;
    }

    scenario_testing::TempDir dir_;
    sim::SimOptions options_;
    std::ostringstream out_, err_;
    std::unique_ptr<sim::SimRunner> runner_;
};

}  // namespace watch_testing
