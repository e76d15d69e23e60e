// Small scenes for the economy between runs: a memory store behind the
// protected prefs, a simulated wall clock that moves with the frames, and a
// time zone set for the test and restored after. A "session" is one start
// of the game on the same store and clock; Quit ends it as the app would.
#pragma once

#include "game/core/GameSingletons.h"
#include "game/core/EncryptedPrefs.h"
#include "game/economy/CoinManager.h"
#include "game/economy/EconomyPopups.h"
#include "game/economy/LocalDay.h"
#include "game/economy/StoredDate.h"
#include "game/flow/GameStateManager.h"
#include "game/presentation/SoundManager.h"
#include "game/screens/UIUpdatingManager.h"
#include "game/world/GenerateStations.h"
#include "game/world/LevelManager.h"
#include "game/world/ScoreManager.h"

#include "engine/Engine.h"
#include "platform/headless/SimulatedClock.h"
#include "platform/memory/MemoryPreferenceStore.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace economy_test {

using game_test::ClearSingletons;

inline constexpr std::int64_t kSecond = 1000000;
inline constexpr std::int64_t kMinute = 60 * kSecond;
inline constexpr std::int64_t kHour = 60 * kMinute;
inline constexpr std::int64_t kDay = 24 * kHour;

/// TZ for the life of the object; the previous value comes back after.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        const char* previous = std::getenv("TZ");
        had_ = previous != nullptr;
        if (had_) previous_ = previous;
        Set(zone);
    }
    ~TimeZone() {
        if (had_) setenv("TZ", previous_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

    /// A move to another zone between (or during) sessions.
    static void Set(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::string previous_;
    bool had_ = false;
};

/// The offline-earnings popup as the economy sees it: it adds up positive offers.
struct OfflineOffer final : brellow::OfflineEarningOffer {
    void SetReward(float value) override {
        ++calls;
        if (value > 0) offered += value;
    }
    [[nodiscard]] bool HasOffer() const override { return offered > 0; }
    float offered = 0;
    int calls = 0;
};

/// The store, clock and zone that outlive the sessions of one test.
class Device {
public:
    explicit Device(const engine::LocalDateTime& start, const char* zoneName = "Europe/Berlin") : zone(zoneName), clock(start) {
        ClearSingletons();
        brellow::EncryptedPrefs::Bind(&store, &random, &brellow::PrefsKeys::Defaults());
    }
    ~Device() {
        ClearSingletons();
        brellow::EncryptedPrefs::Bind(nullptr, nullptr, nullptr);
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    [[nodiscard]] engine::Services services() { return engine::Services{&store, &clock, &random, nullptr, nullptr, nullptr}; }

    /// The stored date text of local midnight `daysAgo` days before today.
    [[nodiscard]] std::string DayText(int daysAgo) const {
        engine::LocalDateTime day = brellow::LocalDay::Today(clock);
        day.day -= daysAgo;  // the conversion carries the day over month ends
        return brellow::LocalDay::Write(clock, day);
    }
    /// The stored date text of the moment `micros` from now.
    [[nodiscard]] std::string MomentText(std::int64_t micros) const {
        return brellow::StoredDate::Write(clock.NowUtcMicros() + micros);
    }

    TimeZone zone;  // first: the clock below reads it
    platform::MemoryPreferenceStore store;
    engine::Random random{20261223};
    platform::SimulatedClock clock;
};

/// One start of the game: a scene on the device's store and clock whose
/// frames move the wall clock with them.
class Session {
public:
    explicit Session(Device& device) : device_(device), scene_(std::make_unique<engine::Scene>(device.services())) {}
    ~Session() { Quit(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    [[nodiscard]] engine::Scene& scene() { return *scene_; }

    template <typename T>
    T& Add(const char* name, engine::GameObject* parent = nullptr) {
        return scene_->CreateObject(name, parent).AddComponent<T>();
    }
    /// A coin manager with a fixed rate (no stations): its income timer runs as in the game.
    brellow::CoinManager& Coins(double rate) {
        brellow::CoinManager& coins = Add<brellow::CoinManager>("CoinManager");
        coins.CoinRate = rate;
        return coins;
    }

    /// Runs `seconds` of frames of `step` seconds; the wall clock keeps pace.
    void Run(double seconds, double step = 0.25) {
        const auto frames = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < frames; ++i) {
            device_.clock.Advance(static_cast<std::int64_t>(step * kSecond));
            scene_->RunFrame(step);
        }
    }
    /// The first frame, in which every component starts; no time passes.
    void Begin() { scene_->RunFrame(0.0); }
    /// The app quits: saves as the game does and the scene is torn down.
    void Quit() {
        if (!scene_) return;
        scene_->Quit();
        scene_.reset();
        ClearSingletons();
    }

private:
    Device& device_;
    std::unique_ptr<engine::Scene> scene_;
};

}  // namespace economy_test
