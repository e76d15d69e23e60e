// Test rigs drop their scenes without the game's quit, so one-instance
// components may still name a dead component: rigs clear them all first.
#pragma once

#include "game/driving/InputManager.h"
#include "game/flow/GameStateManager.h"
#include "game/flow/ViewController.h"
#include "game/presentation/CameraMovement.h"
#include "game/presentation/SoundManager.h"
#include "game/screens/UIUpdatingManager.h"
#include "game/ui/PopupQueue.h"
#include "game/services/AppEventAnalytics.h"
#include "game/services/ProgressionAnalytics.h"
#include "game/world/GenerateStations.h"
#include "game/world/LevelManager.h"
#include "game/world/ScoreManager.h"

namespace game_test {

inline void ClearSingletons() {
    brellow::GameStateManager::Instance = nullptr;
    brellow::UIUpdatingManager::Instance = nullptr;
    brellow::SoundManager::Instance = nullptr;
    brellow::CameraMovement::Instance = nullptr;
    brellow::InputManager::Instance = nullptr;
    brellow::LevelManager::Instance = nullptr;
    brellow::ScoreManager::Instance = nullptr;
    brellow::GenerateStations::Instance = nullptr;
    brellow::ViewController::Instance = nullptr;
    brellow::ProgressionAnalytics::Instance = nullptr;
    brellow::AppEventAnalytics::Instance = nullptr;
    brellow::PopupQueue::Instance = nullptr;
}

}  // namespace game_test
