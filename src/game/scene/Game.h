// One running game: its designer data and its scene, built as a designer
// would have set it up in the editor. Created cold at every start; the
// platform back end drives its frames and lifecycle.
#pragma once

#include "game/driving/DrivingAssets.h"
#include "game/scene/GameData.h"
#include "game/scene/LiveData.h"

#include "engine/Scene.h"
#include "engine/services/PlatformServices.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brellow {

struct GameEnvironment {
    engine::Services services;
    engine::PlatformServices platform;
    /// Folder of the data assets (assets/data).
    std::string dataDirectory;
};

/// The one-instance parts of a running game that tools read (the headless
/// runner's dump and drive, the web page's test hook).
struct GameParts;

class Game {
public:
    /// Loads and checks the data, then builds the scene. Returns null and
    /// fills `error` (one fault a line) when the data is broken: nothing
    /// starts half-configured.
    [[nodiscard]] static std::unique_ptr<Game> Create(const GameEnvironment& environment, std::string& error);
    ~Game();

    [[nodiscard]] engine::Scene& scene() { return *scene_; }
    [[nodiscard]] const GameData& data() const { return data_; }
    [[nodiscard]] const GameParts& parts() const { return *parts_; }

    /// Data reloaded while the game runs (`changedFiles`: the files that
    /// changed, "buses.json"): what can change live takes effect now, the
    /// rest at the next start; the report says which is which.
    LiveDataReport ApplyLiveData(GameData fresh, const std::vector<std::string>& changedFiles);
    /// Gives the bus its model's edited figures when no run is under way;
    /// false while one is (call again later).
    bool RefreshBusFigures();
    /// economy.json edited: shop prices, daily rewards' amounts and pictures, upgrade pictures.
    void ApplyEconomy();
    /// road.json edited: what of the road and the driving can change in a running scene.
    void ApplyRoad(const GameData& fresh, LiveDataReport& report);

    /// The on-screen element at a contract path such as "MainMenu/Play"; null when unknown.
    [[nodiscard]] engine::GameObject* FindElement(std::string_view path) const;
    /// Every contract path, sorted.
    [[nodiscard]] const std::map<std::string, engine::GameObject*, std::less<>>& elements() const { return elements_; }

private:
    Game(GameData data, const GameEnvironment& environment);
    void Build();

    GameData data_;
    engine::PlatformServices platform_;
    std::unique_ptr<DrivingAssets> driving_;
    std::unique_ptr<GameParts> parts_;
    std::map<std::string, engine::GameObject*, std::less<>> elements_;
    // Transitions replaced by a reload: kept, as a screen may be in the middle of one.
    std::vector<TransitionLibrary> retiredTransitions_;
    // Last: the scene goes first, while everything its components point at still lives.
    std::unique_ptr<engine::Scene> scene_;
};

}  // namespace brellow
