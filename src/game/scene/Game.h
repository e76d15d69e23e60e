// One running game: its designer data and its scene, built as a designer
// would have set it up in the editor. Created cold at every start; the
// platform back end drives its frames and lifecycle.
#pragma once

#include "game/scene/GameData.h"

#include "engine/Scene.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace brellow {

struct GameEnvironment {
    engine::Services services;
    /// Folder of the data assets (assets/data).
    std::string dataDirectory;
};

class Game {
public:
    /// Loads and checks the data, then builds the scene. Returns null and
    /// fills `error` (one fault a line) when the data is broken: nothing
    /// starts half-configured.
    [[nodiscard]] static std::unique_ptr<Game> Create(const GameEnvironment& environment, std::string& error);
    ~Game();

    [[nodiscard]] engine::Scene& scene() { return scene_; }
    [[nodiscard]] const GameData& data() const { return data_; }

    /// The on-screen element at a contract path such as "MainMenu/Play"; null when unknown.
    [[nodiscard]] engine::GameObject* FindElement(std::string_view path) const;
    /// Every contract path, sorted.
    [[nodiscard]] const std::map<std::string, engine::GameObject*, std::less<>>& elements() const { return elements_; }
    void RegisterElement(std::string path, engine::GameObject& object) { elements_[std::move(path)] = &object; }

private:
    Game(GameData data, const engine::Services& services);
    void Build();

    GameData data_;
    engine::Scene scene_;
    std::map<std::string, engine::GameObject*, std::less<>> elements_;
};

}  // namespace brellow
