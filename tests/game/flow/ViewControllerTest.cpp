/*
 * Checks how the view controller switches between screens, above all when a new switch arrives
 * while transitions are still running. The fixture builds three screens, registers them with the
 * controller and runs one frame to initialise it. Tests then call Show and read the result from
 * the screens' visibility, the transitions' running flags and a count of finished hides.
 */
#include "game/flow/ViewController.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UITransitions.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using namespace brellow;

constexpr double kFrame = 1.0 / 60.0;

/// Three screens, each with a 0.1 s linear slide in and out.
struct Fixture {
    engine::Scene scene;
    ViewController* view = nullptr;
    std::array<Screens*, 3> screen{};
    std::array<int, 3> hideEnded{};
    std::array<std::unique_ptr<ShowTransition>, 3> shows;
    std::array<std::unique_ptr<HideTransition>, 3> hides;

    Fixture() {
        {
            engine::Scene::BuildScope scope(scene);
            view = &scene.CreateObject("Views").AddComponent<ViewController>();
            // The index doubles as the screen's enum value: 0 is the main menu, 1 the game play
            // and 2 the game over screen. The order of creation must match the enum, because the
            // tests pick screens by index.
            for (int i = 0; i < 3; ++i) {
                engine::GameObject& root = scene.CreateObject("S" + std::to_string(i));
                root.AddComponent<engine::Canvas>();
                scene.CreateObject("Backdrop", &root);
                scene.CreateObject("Content", &root).AddComponent<engine::RectTransform>();
                screen[i] = &root.AddComponent<Screens>();
                shows[i] = std::make_unique<ShowTransition>(*FindTransitionShape("HorizontalCome"), Edge::Left);
                hides[i] = std::make_unique<HideTransition>(*FindTransitionShape("HorizontalGo"), Edge::Left);
                // The casts give both pointers the same base type, which the braced list needs for
                // the loop to compile.
                for (UITransition* t : {static_cast<UITransition*>(shows[i].get()), static_cast<UITransition*>(hides[i].get())}) {
                    // At 60 frames a second the slide lasts about six frames, so Frames(10)
                    // outlasts it and Frames(2) stops in the middle.
                    t->animationTime = 0.1f;
                    t->animationCurve = engine::Curve::Linear01();
                }
                screen[i]->showAnimation = shows[i].get();
                screen[i]->hideAnimation = hides[i].get();
                // The listener keeps a pointer to this fixture, so the fixture must stay where it
                // was built and not be copied or moved.
                screen[i]->OnHideEnded.AddListener([this, i] { ++hideEnded[i]; });
                view->screens.push_back({screen[i], static_cast<ScreenEnum>(i)});
            }
        }
        scene.RunFrame(kFrame);  // Start: Init
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.RunFrame(kFrame);
    }
};

TEST(ViewController, InitSwitchesEveryOtherScreenOffWithoutHideTransitions) {
    Fixture f;
    EXPECT_TRUE(f.screen[0]->IsVisible());
    EXPECT_FALSE(f.screen[1]->IsVisible());
    EXPECT_FALSE(f.screen[2]->IsVisible());
    EXPECT_FALSE(f.hides[1]->isAnimationRunning);
    EXPECT_FALSE(f.hides[2]->isAnimationRunning);
    EXPECT_EQ(f.view->CurrentScreenName(), "MainMenu");
}

TEST(ViewController, SecondQuickSwitchEndsTheFirstHideAtOnce) {
    Fixture f;
    f.Frames(10);
    f.view->Show(ScreenEnum::GamePlay);
    f.Frames(2);
    EXPECT_TRUE(f.hides[0]->isAnimationRunning);
    f.view->Show(ScreenEnum::GameOver);
    // The interrupted hide is finished, not dropped: its end event fires once and the screen is
    // off before the next pair of transitions runs.
    EXPECT_EQ(f.hideEnded[0], 1);
    EXPECT_FALSE(f.screen[0]->IsVisible());
    EXPECT_TRUE(f.hides[1]->isAnimationRunning) << "B hides";
    EXPECT_TRUE(f.shows[2]->isAnimationRunning) << "C shows";
    EXPECT_EQ(f.view->previousView, f.screen[1]);
    EXPECT_EQ(f.view->currentView, f.screen[2]);
}

TEST(ViewController, AskingForTheScreenInViewHidesAndShowsItAgain) {
    Fixture f;
    f.Frames(10);
    f.view->Show(ScreenEnum::MainMenu);
    // The hide starts first and the show of the same screen then ends it, so the event is counted
    // although the screen stays in view.
    EXPECT_EQ(f.hideEnded[0], 1) << "its show cut the hide short";
    EXPECT_TRUE(f.shows[0]->isAnimationRunning);
    EXPECT_TRUE(f.screen[0]->IsVisible());
    // Waiting past the slide's length makes sure that no leftover hide switches the screen off
    // later.
    f.Frames(10);
    EXPECT_TRUE(f.screen[0]->IsVisible());
}

TEST(ViewController, AScreenWithoutEntryIsRefusedAndTheViewStays) {
    Fixture f;
    // This removes the entry of the game over screen, the last one added, so its lookup gives -1
    // and Show leaves the current view alone.
    f.view->screens.pop_back();
    EXPECT_EQ(f.view->GetScreen(ScreenEnum::GameOver), -1);
    f.view->Show(ScreenEnum::GameOver);
    EXPECT_EQ(f.view->currentView, f.screen[0]);
    EXPECT_TRUE(f.screen[0]->IsVisible());
}

}  // namespace
