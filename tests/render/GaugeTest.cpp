// The gauge teaches the one mechanic: its zones are the rating's own bands,
// drawn where the band fills; the needle points at the band's end; a first
// run shows "TAP!" while a shift window is open, until the player has
// shifted well a few times (remembered across starts).
#include "RenderedGame.h"

#include "game/driving/InputManager.h"
#include "game/driving/DrivingRules.h"
#include "game/driving/RPMMeter.h"
#include "game/presentation/ShiftCue.h"
#include "game/scene/GaugeDial.h"
#include "game/screens/UIData.h"

#include "engine/Ui.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

namespace driving = brellow::driving;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

/// Canvas direction (radians, counter-clockwise from +x) of a point on an
/// element's circle at `fill` of its radial fill (which runs clockwise from the bottom).
float DirectionAtFill(const render::UiElement& e, float fill) {
    const engine::Vec2 centre{(e.rect.xMin + e.rect.xMax) / 2, (e.rect.yMin + e.rect.yMax) / 2};
    const float a = fill * kTwoPi;
    const engine::Vec2 local{centre.x - std::sin(a) * e.rect.width() / 2, centre.y - std::cos(a) * e.rect.height() / 2};
    const engine::Vec2 c = e.toCanvas.Apply(centre), p = e.toCanvas.Apply(local);
    return std::atan2(p.y - c.y, p.x - c.x);
}

/// Canvas direction of the needle's tip (the top centre of its rectangle) from its pivot.
float NeedleDirection(const render::UiElement& e) {
    const auto& rect = *e.object->GetComponent<engine::RectTransform>();
    const engine::Vec2 pivot{e.rect.xMin + e.rect.width() * rect.pivot.x, e.rect.yMin + e.rect.height() * rect.pivot.y};
    const engine::Vec2 tip{(e.rect.xMin + e.rect.xMax) / 2, e.rect.yMax};
    const engine::Vec2 p = e.toCanvas.Apply(pivot), t = e.toCanvas.Apply(tip);
    return std::atan2(t.y - p.y, t.x - p.x);
}

float DegreesBetween(float a, float b) {
    float d = std::fmod(std::fabs(a - b), kTwoPi);
    if (d > kTwoPi / 2) d = kTwoPi - d;
    return d * 180.0f / std::numbers::pi_v<float>;
}

class Gauge : public render_testing::RenderedGame {
protected:
    [[nodiscard]] bool WindowOpen() const {
        const brellow::InputManager& input = *game->parts().inputManager;
        return input.IsTaskRunning(input.waitForClickInput) && !input.isShiftDone;
    }
    [[nodiscard]] float Fill() const { return game->parts().rpmMeter->blueLine->fillAmount; }

    /// One frame, with a tap in it when `tap`.
    void Frame(bool tap) {
        if (tap) game->scene().input().PointerPressed({540, 960});
        game->scene().RunFrame(1.0 / 60);
        if (tap) game->scene().input().PointerReleased({540, 960});
    }

    /// Plays a run from the menu, tapping in each window once the band passes `tapAt`, until game over.
    /// `eachFrame` sees every frame of the run.
    template <typename EachFrame>
    void PlayRun(float tapAt, EachFrame eachFrame) {
        Click("MainMenu/Play");
        for (int frame = 0; frame < 60 * 90 && Screen() != "GameOver"; ++frame) {
            Frame(WindowOpen() && Fill() >= tapAt);
            eachFrame();
        }
        ASSERT_EQ(Screen(), "GameOver");
        Run(2.0);
        Click("GameOver/NoThanks");
        Run(3.0);
        ASSERT_EQ(Screen(), "MainMenu");
    }

    void StartAtMenu() {
        Run(2.5);
        Click("PopUpDailyReward/Close");
        Run(1.0);
    }
};

TEST(GaugeZones, EachZoneIsTheBandOfOneRating) {
    // A fill inside each zone, at its bottom edge and at its top edge (which a band includes) rates as that zone.
    for (int zone = 0; zone < 4; ++zone) {
        const brellow::GaugeZone z = brellow::GaugeZoneOf(zone);
        for (const float fill : {(z.from + z.to) / 2, z.to}) {
            EXPECT_EQ(driving::RateTap(driving::TapScore(fill)).picture, zone)
                << "zone " << zone << " at fill " << fill;
        }
        if (zone > 0) {
            EXPECT_FLOAT_EQ(z.from, brellow::GaugeZoneOf(zone - 1).to);
        }
    }
    const brellow::GaugeZone red = brellow::GaugeZoneOf(4);
    EXPECT_FLOAT_EQ(red.from, driving::kRedZoneFill);
    EXPECT_FLOAT_EQ(red.to, driving::FillOverRange(1));
    EXPECT_FLOAT_EQ(brellow::GaugeZoneOf(0).from, 0.0f);
}

TEST_F(Gauge, EachZoneIsDrawnWhereTheBandFillsThroughIt) {
    StartAtMenu();
    Click("MainMenu/Play");
    Run(1.0);
    const render::UiElement* bandElement = Drawn("GamePlay/GaugeBand");
    ASSERT_NE(bandElement, nullptr);
    const render::UiElement band = *bandElement;
    const engine::GameObject& dial = *game->FindElement("GamePlay/GaugeBand")->parent();
    for (int zone = 0; zone < 5; ++zone) {
        const engine::GameObject* arc = nullptr;
        for (const engine::GameObject* child : dial.children()) {
            if (child->name() == "Zone" + std::to_string(zone)) arc = child;
        }
        ASSERT_NE(arc, nullptr) << "zone " << zone;
        const render::UiElement* drawn = nullptr;
        for (const render::UiElement& e : layout.elements()) {
            if (e.object == arc) drawn = &e;
        }
        ASSERT_NE(drawn, nullptr) << "zone " << zone << " is not drawn";
        const float length = drawn->image->fillAmount;
        const brellow::GaugeZone z = brellow::GaugeZoneOf(zone);
        EXPECT_LT(DegreesBetween(DirectionAtFill(*drawn, 0), DirectionAtFill(band, z.from)), 0.5f) << "zone " << zone;
        EXPECT_LT(DegreesBetween(DirectionAtFill(*drawn, length), DirectionAtFill(band, z.to)), 0.5f) << "zone " << zone;
    }
}

TEST_F(Gauge, TheNeedlePointsAtTheBandsEndWhileAccelerating) {
    StartAtMenu();
    int compared = 0;
    float worst = 0, worstAtRedZone = 0;
    PlayRun(driving::kRedZoneFill - 0.01f, [&] {
        if (!game->FindElement("GamePlay/Needle")->activeInHierarchy()) return;
        layout.Build(game->scene());
        const render::UiElement *needle = nullptr, *band = nullptr;
        for (const render::UiElement& e : layout.elements()) {
            if (e.object == game->FindElement("GamePlay/Needle")) needle = &e;
            if (e.object == game->FindElement("GamePlay/GaugeBand")) band = &e;
        }
        if (!needle || !band || !WindowOpen()) return;
        const float off = DegreesBetween(NeedleDirection(*needle), DirectionAtFill(*band, Fill()));
        worst = std::fmax(worst, off);
        if (std::fabs(Fill() - driving::kRedZoneFill) < 0.02f) worstAtRedZone = std::fmax(worstAtRedZone, off);
        ++compared;
    });
    EXPECT_GT(compared, 30);
    // The needle's sweep and the band's fill are two rules; they agree to a few degrees, exactly at the red zone.
    EXPECT_LT(worst, 4.0f);
    EXPECT_LT(worstAtRedZone, 1.0f);
}

TEST_F(Gauge, TheFirstRunCueShowsInEachWindowUntilAFewGoodShiftsAndStaysLearnedAfterARestart) {
    StartAtMenu();
    const auto& cue = *game->FindElement("GamePlay/ShiftCue")->GetComponent<engine::Image>();
    const brellow::ShiftCue* shiftCue = nullptr;
    for (const auto& object : game->scene().objects()) {
        if (const auto* c = object->GetComponent<brellow::ShiftCue>()) shiftCue = c;
    }
    ASSERT_NE(shiftCue, nullptr);
    const int lessons = shiftCue->goodShiftsToLearn;
    ASSERT_GT(lessons, 0);
    for (int run = 0; run < lessons; ++run) {
        bool shownInWindow = false, shownOutsideWindow = false;
        PlayRun(driving::kRedZoneFill - 0.02f, [&] {
            if (cue.color.a > 0 && WindowOpen()) shownInWindow = true;
            if (cue.color.a > 0 && !WindowOpen()) shownOutsideWindow = true;
        });
        EXPECT_TRUE(shownInWindow) << "run " << run;
        EXPECT_FALSE(shownOutsideWindow) << "run " << run;
    }
    // As many good shifts (one a run with the first bus): learned, now and after a cold start.
    bool shown = false;
    PlayRun(driving::kRedZoneFill - 0.02f, [&] { shown = shown || cue.color.a > 0; });
    EXPECT_FALSE(shown);
    game->scene().Quit();
    pointer.reset();
    game.reset();  // before the next one: its one-instance parts go with it
    std::string error;
    game = brellow::Game::Create(environment(), error);
    ASSERT_TRUE(game) << error;
    pointer = std::make_unique<render::UiPointer>(game->scene());
    Run(1.0);
    const auto& cueAfter = *game->FindElement("GamePlay/ShiftCue")->GetComponent<engine::Image>();
    Click("MainMenu/Play");
    shown = false;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Frame(false);
        shown = shown || cueAfter.color.a > 0;
    }
    EXPECT_FALSE(shown);
}

}  // namespace
