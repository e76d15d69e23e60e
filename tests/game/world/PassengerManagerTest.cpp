// Buying passengers by holding the button (free first, k-th costs k x price,
// within the bus's lifetime limit) and delivering them after a trip.
#include "game/driving/DrivingRig.h"

#include "game/world/PassengerManager.h"
#include "game/economy/CoinManager.h"
#include "game/ui/effects/MoveUpAndFadeText.h"
#include "game/world/Station.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"

#include <gtest/gtest.h>

namespace {

using brellow::ButtonHeldDetectiopn;

// Wires a real PassengerManager to a CoinManager, a road config and a station list inside a test
// scene. A test picks the limits through the constructor, calls Start, then reads the manager's
// fields, its two texts and the effect counters.
class PassengerRig : public driving_test::WorldScene {
public:
    // limit - traveled is the room left on the bus: 10 and 8 leave room for 2 more passengers, 10
    // and 10 for none.
    PassengerRig(int limit, int traveled, int price) {
        rc.passengerLimit = limit;
        rc.passengerAlreadyTraveled = traveled;
        rc.passengerPrice = price;
        // Three entries make index 2 valid, the station that the delivery test passes to
        // ResetPassenger.
        list.stations.resize(3);
        engine::Scene::BuildScope build(scene);
        Add<brellow::GenerateStations>("Stations").stations = &list;
        coins = &Add<brellow::CoinManager>("Coins");
        passengers = &Add<brellow::PassengerManager>("Passengers");
        passengers->coinManager = coins;
        passengers->roadConfig = &rc;
        passengers->passengerNumbers = &Add<engine::Text>("InBus");
        passengers->coinsValue = &Add<engine::Text>("Price");
        // These three effects just count how often they are spawned. That is how the tests tell a
        // purchase, a refusal at the limit and a refusal for lack of coins apart.
        passengers->addPassengerEffect = Counter(added);
        passengers->limitReachedEffect = Counter(limited);
        passengers->notEnoughCoinEffect = Counter(short_);
        // The delivery effect needs a real text object because its wording is checked.
        // floatingText keeps a pointer to it and stays null as long as no such effect is spawned.
        passengers->passengerReachedEffect = [this](engine::Scene& s, engine::GameObject* parent) -> engine::GameObject& {
            engine::GameObject& effect = s.CreateObject("Reached", parent);
            floatingText = &s.CreateObject("Text", &effect).AddComponent<engine::Text>();
            effect.AddComponent<brellow::MoveUpAndFadeText>().text = floatingText;
            return effect;
        };
        engine::GameObject& buttonObject = scene.CreateObject("AddPassenger");
        button = &buttonObject.AddComponent<engine::Button>();
        // Sits on the same object as the Button, so that PointerDown and PointerUp start and end a
        // hold.
        buttonObject.AddComponent<ButtonHeldDetectiopn>().passengerManager = passengers;
    }

    // The returned prefab holds a reference to count, not a copy, so the counter has to live as
    // long as the prefab may be called. The rig's own members meet that.
    engine::Scene::Prefab Counter(int& count) {
        return [&count](engine::Scene& s, engine::GameObject* parent) -> engine::GameObject& {
            ++count;
            return s.CreateObject("Effect", parent);
        };
    }
    // The frame runs before the coins are set, so the test's amount replaces whatever start-up
    // left there. After PassengerPriceSet the tests expect one free passenger on board if there is
    // room, and none on a full bus.
    void Start(double coinAmount) {
        Frames(1, 0.1);
        coins->CoinAmount = coinAmount;
        passengers->PassengerPriceSet(true);
    }

    brellow::RoadConfig rc;
    brellow::StationList list;
    brellow::CoinManager* coins = nullptr;
    brellow::PassengerManager* passengers = nullptr;
    engine::Button* button = nullptr;
    int added = 0, limited = 0, short_ = 0;
    engine::Text* floatingText = nullptr;
};

TEST(PassengerManager, HoldingBuysAtRisingPricesUntilTheCoinsRunOut) {
    // The next passenger costs 30 times the number already on board. From 100 coins, 30 and then
    // 60 are paid, which leaves 10, and the fourth passenger would cost 90.
    PassengerRig rig(50, 0, 30);
    rig.Start(100);
    rig.button->PointerDown();                      // 0 s: passenger 2 for 30
    EXPECT_EQ(rig.passengers->passengers, 2);
    // The press buys at once, but repeats need a longer hold, so six frames of 0.1 s must change
    // nothing.
    rig.Frames(6, 0.1);                             // 0.6 s: nothing more yet
    EXPECT_EQ(rig.passengers->passengers, 2);
    rig.Frames(1, 0.1);                             // 0.7 s: passenger 3 for 60
    EXPECT_EQ(rig.passengers->passengers, 3);
    EXPECT_DOUBLE_EQ(rig.coins->CoinAmount, 10);
    rig.Frames(2, 0.1);                             // 0.9 s: 90 needed, 10 left
    EXPECT_EQ(rig.short_, 1);
    // One more second of holding is time enough for several repeats, so a counter that stays at 1
    // shows that the hold is over.
    rig.Frames(10, 0.1);
    EXPECT_EQ(rig.short_, 1) << "a failed attempt ends the hold";
    EXPECT_EQ(rig.passengers->passengers, 3);
    EXPECT_EQ(rig.passengers->passengerNumbers->text, "In Bus : 3");
    // The label shows the next price, 3 x 30, even though the 10 coins left do not cover it.
    EXPECT_EQ(rig.passengers->coinsValue->text, "90");
}

TEST(PassengerManager, BuyAttemptsByCoinsAndLimit) {
    struct Case {
        int limit, traveled;
        double coins;
        int attempts;
        // Passengers on board at the end, then how often the purchase, limit and missing-coin
        // effects were spawned.
        int passengersAfter, added, limited, notEnough;
        double coinsAfter;
    };
    // In the third case the first attempt takes 30 of the 100 coins and fills the bus. The second
    // spawns the limit effect and must leave the other 70 alone.
    const Case cases[] = {
        {50, 0, 30, 1, 2, 1, 0, 0, 0},      // exactly the price buys
        {50, 0, 29, 1, 1, 0, 0, 1, 29},
        {10, 8, 100, 2, 2, 1, 1, 0, 70},    // 8 + 2 = 10: one more only
        {10, 10, 100, 1, 0, 0, 1, 0, 100},  // at the limit: nothing spent
    };
    for (const Case& c : cases) {
        PassengerRig rig(c.limit, c.traveled, 30);
        rig.Start(c.coins);
        // Calls the purchase directly instead of holding the button, so the number of attempts
        // does not depend on frame timing.
        for (int i = 0; i < c.attempts; ++i) rig.passengers->IncreasePassenger();
        const std::string what = std::to_string(c.limit) + "/" + std::to_string(c.traveled) + " with " + std::to_string(c.coins);
        EXPECT_EQ(rig.passengers->passengers, c.passengersAfter) << what;
        EXPECT_EQ(rig.added, c.added) << what;
        EXPECT_EQ(rig.limited, c.limited) << what;
        EXPECT_EQ(rig.short_, c.notEnough) << what;
        EXPECT_DOUBLE_EQ(rig.coins->CoinAmount, c.coinsAfter) << what;
    }
}

TEST(PassengerManager, AFullBusOffersNoPassenger) {
    PassengerRig rig(10, 10, 30);
    // 100 coins would pay for a passenger at 30, so the zeros below come from the limit and not
    // from lack of money.
    rig.Start(100);
    EXPECT_EQ(rig.passengers->passengerNumbers->text, "In Bus : 0");
    EXPECT_EQ(rig.passengers->coinsValue->text, "0");
}

TEST(PassengerManager, ReleasingWithinHalfASecondGivesOneAttempt) {
    // With 1000 coins, a price of 1 and a limit of 50, neither money nor room can end the buying;
    // the release has to.
    PassengerRig rig(50, 0, 1);
    rig.Start(1000);
    rig.button->PointerDown();
    rig.Frames(4, 0.1);
    rig.button->PointerUp();
    rig.Frames(20, 0.1);
    EXPECT_EQ(rig.passengers->passengers, 2);
}

TEST(PassengerManager, DeliveryStaysWithinTheBusLimit) {
    struct Case {
        int limit, traveled, onBoard;
        int delivered;  // -1: nothing delivered
    };
    // The number delivered is the smaller of the load and the room left: with limit 10 and 8
    // already traveled, a load of 3 delivers 2.
    const Case cases[] = {{10, 0, 3, 3}, {10, 8, 3, 2}, {10, 10, 1, -1}};
    for (const Case& c : cases) {
        PassengerRig rig(c.limit, c.traveled, 30);
        rig.Start(0);
        // Sets the load by hand, since the 0 coins from Start could not buy anyone beyond the free
        // passenger.
        rig.passengers->passengers = c.onBoard;
        rig.passengers->ResetPassenger(2);
        // -1 serves as the marker for no delivery, but the totals below need a plain 0.
        const int delivered = c.delivered < 0 ? 0 : c.delivered;
        // The manager writes the new lifetime total through its roadConfig pointer into the rig's
        // own config.
        EXPECT_EQ(rig.rc.passengerAlreadyTraveled, c.traveled + delivered);
        EXPECT_EQ(rig.list.stations[2].PassengerCount, delivered);
        EXPECT_EQ(rig.recorder.Count("delivery:2=" + std::to_string(c.delivered)), c.delivered < 0 ? 0 : 1);
        if (c.delivered >= 0) {
            ASSERT_NE(rig.floatingText, nullptr);
            EXPECT_EQ(rig.floatingText->text, "+" + std::to_string(c.delivered) + " Passenger\nReached");
        } else {
            EXPECT_EQ(rig.floatingText, nullptr);
        }
        // Ready for the next run.
        EXPECT_EQ(rig.passengers->passengers, c.traveled + delivered < c.limit ? 1 : 0);
    }
}

}  // namespace
