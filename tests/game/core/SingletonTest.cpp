/*
 * Drives the per-type Instance slot through real scenes: components are added, destroyed,
 * activated or built inside a scope, and the slot is read after each step. Because the slot is
 * static, a case that left it filled would leave a pointer to a dead component, so each case calls
 * Quit on its scene before the scene goes.
 */
#include "game/core/Singleton.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

namespace {

using brellow::Singleton;

// One type per test: the instance slot is static and outlives each test's scene.
struct SoundManager : Singleton<SoundManager> {};
struct CameraRig : Singleton<CameraRig> {};
struct ScreenSwitcher : Singleton<ScreenSwitcher> {};

TEST(Singleton, TheLastCreatedComponentIsTheInstance) {
    engine::Scene scene;
    EXPECT_EQ(SoundManager::Instance, nullptr);
    auto& first = scene.CreateObject("first").AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Instance, &first);
    auto& second = scene.CreateObject("second").AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Instance, &second);
    EXPECT_EQ(CameraRig::Instance, nullptr) << "one slot per type";

    scene.Destroy(first.gameObject());
    // The frame gives the scene time to finish any deferred removal, so the check below sees the
    // slot after first has gone.
    scene.RunFrame(1.0 / 60.0);
    EXPECT_EQ(SoundManager::Instance, &second) << "destroying a replaced instance leaves the newer one";
    scene.Quit();
    EXPECT_EQ(SoundManager::Instance, nullptr) << "no dead instance is reachable after a quit";
}

TEST(Singleton, AComponentOnAnInactiveObjectBecomesTheInstanceWhenActivated) {
    engine::Scene scene;
    engine::GameObject& rig = scene.CreateObject("rig");
    rig.SetActive(false);
    auto& camera = rig.AddComponent<CameraRig>();
    // Adding the component is not enough while its object is inactive. SetActive(true) fills the
    // slot by itself, with no frame run in between.
    EXPECT_EQ(CameraRig::Instance, nullptr);
    rig.SetActive(true);
    EXPECT_EQ(CameraRig::Instance, &camera);
    scene.Quit();
}

TEST(Singleton, InABuildScopeTheInstanceIsSetWhenTheScopeEnds) {
    engine::Scene scene;
    {
        engine::Scene::BuildScope scope(scene);
        scene.CreateObject("switcher").AddComponent<ScreenSwitcher>();
        EXPECT_EQ(ScreenSwitcher::Instance, nullptr);
    }
    EXPECT_NE(ScreenSwitcher::Instance, nullptr);
    scene.Quit();
}

}  // namespace
