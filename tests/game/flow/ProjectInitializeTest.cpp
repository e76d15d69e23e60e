/*
 * Checks that starting the game sets up the application and clears old reminders, and that leaving
 * it schedules a new one. The component gets its application through the scene's services and its
 * notifications through a pointer. Each Start builds a new scene on the same rig, so reminders
 * left by one run meet the next.
 */
#include "game/flow/ProjectInitialize.h"

#include "platform/headless/HeadlessApplication.h"
#include "platform/services/LocalNotifications.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using brellow::ProjectInitialize;

// The scene is declared last and so destroyed first, while the application and the notifications
// its component uses still exist.
struct Rig {
    platform::HeadlessApplication application;
    platform::LocalNotifications notifications;
    std::unique_ptr<engine::Scene> scene;

    void Start() {
        engine::Services services;
        services.application = &application;
        scene = std::make_unique<engine::Scene>(services);
        {
            engine::Scene::BuildScope scope(*scene);
            scene->CreateObject("Device").AddComponent<ProjectInitialize>().notifications = &notifications;
        }
        // The first frame runs the component's start-up, which the checks after Start depend on.
        scene->RunFrame(1.0 / 60.0);
    }
};

TEST(ProjectInitialize, StartUpSetsSixtyFramesAndNoScreenSleepAndClearsReminders) {
    Rig rig;
    rig.notifications.Schedule(100, "old", "old");
    rig.Start();
    EXPECT_EQ(rig.application.targetFrameRate, 60);
    EXPECT_FALSE(rig.application.screenSleepAllowed);
    EXPECT_TRUE(rig.notifications.initialized());
    EXPECT_TRUE(rig.notifications.pending().empty());
}

TEST(ProjectInitialize, QuittingLeavesExactlyOneReminderFourHoursAhead) {
    Rig rig;
    rig.Start();
    // Pausing and then quitting are two ways out in one run, yet only one reminder may remain. Its
    // delay is 4 * 3600 = 14400 s.
    rig.scene->Pause();
    rig.scene->Quit();
    ASSERT_EQ(rig.notifications.pending().size(), 1u);
    const auto& reminder = rig.notifications.pending()[0];
    EXPECT_EQ(reminder.delaySeconds, 14400);
    EXPECT_EQ(reminder.message, "Collect Your Offline Reward");
    EXPECT_EQ(reminder.title, "Brellow");

    // The next start cancels it.
    rig.Start();
    EXPECT_TRUE(rig.notifications.pending().empty());
}

TEST(ProjectInitialize, EachDisableReplacesTheReminder) {
    Rig rig;
    rig.Start();
    engine::GameObject& device = *rig.scene->Find("Device");
    device.SetActive(false);
    device.SetActive(true);
    device.SetActive(false);
    // The object was disabled twice, so two reminders here would mean that the second was added
    // beside the first.
    EXPECT_EQ(rig.notifications.pending().size(), 1u);
}

}  // namespace
