// The bus shop and the upgrades with the real collaborators around them: the
// bus catalogue and RoadConfig, the purse, the in-run display's upgrade
// buttons and prices, the passengers on offer, the run lifecycle's
// not-enough-coins popup and the upgrade popup.
#pragma once

#include "EconomyRig.h"

#include "game/driving/CreateVehicle.h"
#include "game/driving/RoadConfig.h"
#include "game/economy/BusUpdates.h"
#include "game/economy/ShopManager.h"
#include "game/ui/BaseUI.h"
#include "game/world/PassengerManager.h"

#include <array>
#include <memory>
#include <string>

namespace economy_test {

// The rig owns the models, the road and the bus catalogue, while the scene's components hold only
// plain pointers to them. The session is declared after those members, so it is destroyed first
// and nothing in the scene outlives what it points to. A test changes models or road first, then
// calls Start, and only then uses the component pointers, Use, Label or Spawned, because those
// stay null or empty until Start has built the scene.
class ShopRig {
public:
    ShopRig() {
        // Every model alike unless a test changes it before Start.
        for (brellow::Vehicles& m : models) {
            // The starting values sit below their maxima, 4 gears of 8 and 10 passengers of 20, so
            // a fresh bus has room for both kinds of upgrade. The transmission costs 50 and the
            // passenger upgrade 100, so a balance between the two affords only the first.
            m.baseSpeedValue = 20;
            m.numberOfGears = 4;
            m.maxNumberOfGears = 8;
            m.passengerLimit = 10;
            m.passengerUpgradeRate = 5;
            m.maxPassengerLimit = 20;
            m.transmissionUpgradePrice = 50;
            m.busPassengerUpgradePrice = 100;
            m.passengerPrice = 5;
        }
    }

    /// A start of the game with `balance` coins in the purse once it has started.
    void Start(double balance) {
        // The session comes first because the catalogue's scene pointer and all the components
        // below are taken from it.
        session = std::make_unique<Session>(device);
        createVehicle.roadConfig = &road;
        createVehicle.scene = &session->scene();
        // The table is emptied so that a second Start on the same rig does not append the models
        // again behind the old entries.
        createVehicle.GetVehicle.clear();
        for (int i = 0; i < brellow::kVehicleCount; ++i) {
            // The index is captured by value, so each prefab keeps its own number after the loop
            // has ended: model 2 creates an object called Bus2.
            models[static_cast<std::size_t>(i)].vehicle = [i](engine::Scene& scene, engine::GameObject* parent) -> engine::GameObject& {
                return scene.CreateObject("Bus" + std::to_string(i), parent);
            };
            // The entry points into the rig's own array instead of holding a copy, so a later
            // change to models is seen through the catalogue too.
            createVehicle.GetVehicle.push_back({static_cast<brellow::TypeOfVehicle>(i), &models[static_cast<std::size_t>(i)]});
        }
        {
            // The scope ends before Begin is called, so all the pointers between the components
            // are set by the time the session starts.
            engine::Scene::BuildScope build(session->scene());
            // The purse must exist before BuildDisplay, which hands it to the display, and before
            // the passengers, shop and upgrades below. In the same way BuildPopups has to run
            // before flow and popUpUpdate are used further down.
            coins = &session->Coins(0);
            coins->gameObject().SetActive(false);  // a purse without income: balances stay exact
            BuildDisplay();
            BuildPopups();
            passengers = &session->Add<brellow::PassengerManager>("PassengerManager");
            passengers->roadConfig = &road;
            passengers->coinManager = coins;
            flow->passengerManager = passengers;
            shop = &session->Add<brellow::ShopManager>("ShopManager");
            shop->createVehicle = &createVehicle;
            shop->coinManager = coins;
            // Entries are added in model order, so index i of the shop's data belongs to model i,
            // which is what Label relies on.
            for (int i = 0; i < brellow::kVehicleCount; ++i) shop->data.push_back(Entry(i));
            upgrades = &session->Add<brellow::BusUpdates>("BusUpdates");
            upgrades->roadConfig = &road;
            upgrades->coinManager = coins;
            upgrades->popUpUpdate = popUpUpdate;
            upgrades->shopManager = shop;
            upgrades->passengerManager = passengers;
            upgrades->passengerUpgrade = "passengerUpgrade";
            upgrades->transmissionUpgrade = "transmissionUpgrade";
            upgrades->updateMessageImg = &session->Add<engine::Image>("UpdateImage");
            upgrades->upgradeValueText = &session->Add<engine::Text>("UpdateText");
            upgrades->particles = &session->Add<engine::ParticleSystem>("UpdateParticles");
            upgrades->notEnoughCoinTransmission = Effect("NotEnoughCoinTransmission");
            upgrades->notEnoughCoinPasseneger = Effect("NotEnoughCoinPassenger");
        }
        session->Begin();
        // The balance is written last, straight into the field, so the start-up cannot replace it.
        coins->CoinAmount = balance;
    }

    /// Loads model `bus` as the bus in use, as the shop does.
    void Use(int bus) { createVehicle.Create(static_cast<brellow::TypeOfVehicle>(bus)); }

    // The text is found as the first child of the entry's button, so Entry must keep adding the
    // label before any other child. The index must be within the shop's data, as nothing here
    // checks it. The result refers to the live text and changes with it.
    [[nodiscard]] const std::string& Label(int entry) const {
        return shop->data[static_cast<std::size_t>(entry)].button->gameObject().children().front()->GetComponent<engine::Text>()->text;
    }
    // Adds one for each scene object with exactly this name, so an effect is counted by the name
    // given to Effect when its prefab was made.
    [[nodiscard]] int Spawned(const char* effect) const {
        int n = 0;
        for (const auto& object : session->scene().objects()) n += object->name() == effect;
        return n;
    }
    [[nodiscard]] static int Stored(const std::string& key) { return brellow::EncryptedPrefs::GetInt(key); }

    Device device{{2026, 6, 10, 12, 0, 0, 0}};
    std::array<brellow::Vehicles, brellow::kVehicleCount> models;
    brellow::RoadConfig road;
    brellow::CreateVehicle createVehicle;
    std::unique_ptr<Session> session;

    // These point to components that belong to the session's scene. Start fills them in, and
    // another Start makes them point into the new scene.
    brellow::CoinManager* coins = nullptr;
    brellow::UIUpdatingManager* ui = nullptr;
    brellow::PassengerManager* passengers = nullptr;
    brellow::ShopManager* shop = nullptr;
    brellow::BusUpdates* upgrades = nullptr;
    brellow::GameStateManager* flow = nullptr;
    brellow::Popup* notEnoughCoin = nullptr;
    brellow::Popup* popUpUpdate = nullptr;

private:
    // The canvas is switched off as the popup is built, so a popup that is enabled later was
    // opened by the code under test.
    brellow::Popup& NewPopup(const char* name) {
        engine::GameObject& root = session->scene().CreateObject(name);
        root.AddComponent<engine::Canvas>().SetEnabled(false);
        return root.AddComponent<brellow::Popup>();
    }

    void BuildPopups() {
        flow = &session->Add<brellow::GameStateManager>("GameStateManager");
        notEnoughCoin = &NewPopup("PopUpNotEnoughCoin");
        flow->notEnoughCoin = notEnoughCoin;
        popUpUpdate = &NewPopup("PopUpUpdate");
    }

    // Reads coins while wiring the display, so the purse has to be created first.
    void BuildDisplay() {
        ui = &session->Add<brellow::UIUpdatingManager>("UIUpdatingManager");
        ui->roadConfig = &road;
        ui->coinManager = coins;
        ui->transmissionUpgrade = &session->Add<engine::Button>("TransmissionUpgrade");
        ui->passengerUpgrade = &session->Add<engine::Button>("PassengerUpgrade");
        ui->transmissionUpgradePrice = &session->Add<engine::Text>("TransmissionPrice");
        ui->passengerUpgradePrice = &session->Add<engine::Text>("PassengerUpgradePrice");
        ui->passengerReachText = &session->Add<engine::Text>("PassengerReached");
        ui->transmissionCoins = &session->scene().CreateObject("TransmissionCoins");
        ui->passengerCoins = &session->scene().CreateObject("PassengerCoins");
        engine::GameObject& badge = session->scene().CreateObject("TransmissionStep");
        ui->transmissionUpgradeButtonData = &session->Add<engine::Text>("StepNumber", &badge);
    }

    brellow::ButtonData Entry(int i) {
        const std::string name = "Bus" + std::to_string(i + 1);
        brellow::ButtonData entry;
        entry.button = &session->Add<engine::Button>(name.c_str());
        session->Add<engine::Text>("Label", &entry.button->gameObject());
        // The prices rise in steps of 1000 from a free first bus: entry 0 costs 0, entry 1 costs
        // 1000 and entry 2 costs 2000. The object names count from one, so entry 0 has the button
        // Bus1, while the prefabs in Start count from zero.
        entry.priceValue = 1000 * i;
        entry.speedText = &session->Add<engine::Text>((name + "Speed").c_str());
        entry.transmissionLevelImage = &session->Add<engine::Image>((name + "Transmission").c_str());
        entry.passengerLevelImage = &session->Add<engine::Image>((name + "Passengers").c_str());
        return entry;
    }

    // The prefab keeps the pointer and not a copy of the text, so the name must outlive it. String
    // literals, as passed in Start, do.
    static engine::Scene::Prefab Effect(const char* name) {
        return [name](engine::Scene& scene, engine::GameObject* parent) -> engine::GameObject& { return scene.CreateObject(name, parent); };
    }
};

}  // namespace economy_test
