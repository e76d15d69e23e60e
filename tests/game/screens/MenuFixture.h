// Small scenes for the menu tests: popup roots as the builders make them
// (Canvas, backdrop, content), the back-button watcher, 60 fps frames and
// the back key.
#pragma once

#include "game/core/EncryptedPrefs.h"
#include "game/flow/EscapeDetection.h"
#include "game/screens/popups/PopUpExit.h"
#include "platform/memory/MemoryPreferenceStore.h"

#include "engine/Engine.h"

namespace menu_test {

inline constexpr double kFrame = 1.0 / 60.0;

/// The protected store over memory, bound for the rig's life (the coin
/// manager loads from it at start).
struct BoundStore {
    platform::MemoryPreferenceStore store;
    engine::Random random{7};
    BoundStore() { brellow::EncryptedPrefs::Bind(&store, &random, &brellow::PrefsKeys::Defaults()); }
    ~BoundStore() { brellow::EncryptedPrefs::Bind(nullptr, nullptr, nullptr); }
};

struct SceneRig {
    BoundStore prefs;
    engine::Scene scene;

    explicit SceneRig(engine::Services services = {}) : scene(WithStore(services)) {}
    // Torn down as the game quits, so one-instance components let go of
    // their slots (a plain scene destruction sends no OnDestroy).
    ~SceneRig() { scene.Quit(); }
    SceneRig(const SceneRig&) = delete;
    SceneRig& operator=(const SceneRig&) = delete;

    engine::Services WithStore(engine::Services services) {
        if (!services.store) services.store = &prefs.store;
        if (!services.random) services.random = &prefs.random;
        return services;
    }

    /// A closed popup root holding component P.
    template <typename P>
    P& Popup(const char* name) {
        engine::GameObject& root = scene.CreateObject(name);
        root.AddComponent<engine::Canvas>().SetEnabled(false);
        scene.CreateObject("Backdrop", &root).AddComponent<engine::RectTransform>();
        scene.CreateObject("Content", &root).AddComponent<engine::RectTransform>();
        return root.AddComponent<P>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.RunFrame(kFrame);
    }
    /// One frame in which the back button goes down and comes up again.
    void PressBack() {
        scene.input().KeyPressed(engine::Key::Escape);
        scene.RunFrame(kFrame);
        scene.input().KeyReleased(engine::Key::Escape);
    }
};

/// The watcher and the exit question, built and run for one frame.
struct BackButtonRig : SceneRig {
    brellow::EscapeDetection* escape = nullptr;
    brellow::PopUpExit* exit = nullptr;

    BackButtonRig() {
        {
            engine::Scene::BuildScope scope(scene);
            exit = &Popup<brellow::PopUpExit>("PopUpExit");
            escape = &scene.CreateObject("Device").AddComponent<brellow::EscapeDetection>();
            escape->exitPopUp = exit;
        }
        Frames(1);
    }
    [[nodiscard]] bool exitOpen() const { return exit->IsVisible(); }
};

}  // namespace menu_test
