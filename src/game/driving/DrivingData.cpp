/*
 * Turns the designer files' nodes into one DrivingData, checking figures as it reads them.
 * LoadDrivingData takes the bus part first and the road part after it, and its helpers either fill
 * the result directly or return a piece of it. A broken rule is reported through Fail on the node
 * concerned, and no helper returns early because of one. Rules that relate two fields are tested
 * after both have been read.
 */
#include "game/driving/DrivingData.h"

#include "game/world/LookData.h"

#include <array>
#include <climits>
#include <string>

namespace brellow {

namespace {

using data::DataNode;

constexpr int kMaxGears = 20;
constexpr int kMaxPrice = 10'000'000;

// The passenger figures, gear ceiling and speed value hold until RoadConfig::SetData replaces
// them; SetData first reads the old passenger limit and count to hand them to the UI.
void ReadRoadConfigStart(const DataNode& node, RoadConfig& rc) {
    rc.passengerLimit = node.IntOr("passengerLimit", 0, 0);
    rc.passengerUpgradeRate = node.IntOr("passengerUpgradeRate", 0, 0);
    rc.passengerAlreadyTraveled = node.IntOr("passengerAlreadyTraveled", 0, 0);
    rc.maxNumberOfGears = node.IntOr("maxNumberOfGears", 0, 0, kMaxGears);
    rc.vehicleSpeedValue = node.IntOr("vehicleSpeedValue", 0, 0);
    rc.vehicleCurrentSpeed = node.FloatOr("vehicleCurrentSpeed", 0.0f, 0.0f);
    rc.vehicleTargetSpeed = node.FloatOr("vehicleTargetSpeed", 0.0f, 0.0f);
    // Both bounds are 0: a run starts below first gear, because StartTimer engages that gear by
    // adding 1.
    rc.currentGear = node.IntOr("currentGear", 0, 0, 0);
}

// Upgrade prices are 32-bit products of the base price and the step count
// (gears are few enough that only the capacity price can overflow).
void CheckPriceFits(const DataNode& bus, std::string_view field, int price, long long steps) {
    // RoadConfig prices a step as the base price times the steps bought plus one, so the last of n
    // steps costs price * n, the dearest product. The multiplication is done in 64 bits so that
    // the test itself cannot overflow. At a price of 10,000,000, 214 steps give 2,140,000,000 and
    // pass, while 215 give 2,150,000,000 and fail.
    if (price > 0 && steps > 0 && static_cast<long long>(price) * steps > INT_MAX) {
        bus.Fail(field, "a price whose last upgrade step (x" + std::to_string(steps) + ") stays within 2147483647");
    }
}

void ReadFigures(const DataNode& bus, Vehicles& v) {
    v.maxPassengerLimit = bus.Int("maxPassengerLimit", 1, 1'000'000);
    v.passengerLimit = bus.Int("passengerLimit", 1, 1'000'000);
    v.passengerUpgradeRate = bus.Int("passengerUpgradeRate", 1, 1'000'000);
    v.transmissionUpgradePrice = bus.Int("transmissionUpgradePrice", 1, kMaxPrice);
    v.busPassengerUpgradePrice = bus.Int("busPassengerUpgradePrice", 1, kMaxPrice);
    v.passengerPrice = bus.Int("passengerPrice", 1, kMaxPrice);
    v.baseSpeedValue = bus.Int("baseSpeedValue", 1, 1000);
    // A single gear never opens a tap window, so its run would never end.
    v.numberOfGears = bus.Int("numberOfGears", 2, kMaxGears);
    v.maxNumberOfGears = bus.Int("maxNumberOfGears", 2, kMaxGears);

    // A ceiling of 0 or less is left out of the comparison, so it raises no second fault against
    // numberOfGears.
    if (v.numberOfGears > v.maxNumberOfGears && v.maxNumberOfGears > 0) {
        bus.Fail("numberOfGears", "at most maxNumberOfGears (" + std::to_string(v.maxNumberOfGears) + ")");
    }
    if (v.passengerLimit > v.maxPassengerLimit && v.maxPassengerLimit > 0) {
        bus.Fail("passengerLimit", "at most maxPassengerLimit (" + std::to_string(v.maxPassengerLimit) + ")");
    }
    // Capacity steps are not clamped, so a step that does not divide the way
    // to the ceiling would seat more than the bus's ceiling says.
    if (v.passengerUpgradeRate > 0 && v.passengerLimit <= v.maxPassengerLimit &&
        (v.maxPassengerLimit - v.passengerLimit) % v.passengerUpgradeRate != 0) {
        // With a limit of 20, a ceiling of 50 and a step of 10, 30 % 10 is 0 and three steps end
        // at 50. A step of 20 leaves 10, and its second step would seat 60, so it is refused.
        bus.Fail("passengerUpgradeRate", "a step that divides maxPassengerLimit - passengerLimit (" +
                                             std::to_string(v.maxPassengerLimit) + " - " + std::to_string(v.passengerLimit) + " = " +
                                             std::to_string(v.maxPassengerLimit - v.passengerLimit) +
                                             ") exactly, so that the last step ends at maxPassengerLimit");
    }
    if (v.passengerUpgradeRate > 0) {
        // Rounds the step count up: (50 - 20 + 10 - 1) / 10 is 3. The rate test above keeps the
        // divisor from being zero, and a limit above the ceiling gives no positive count, which
        // CheckPriceFits ignores.
        CheckPriceFits(bus, "busPassengerUpgradePrice", v.busPassengerUpgradePrice,
                       (static_cast<long long>(v.maxPassengerLimit) - v.passengerLimit + v.passengerUpgradeRate - 1) / v.passengerUpgradeRate);
    }
}

BusAnimationKind ReadAnimation(const DataNode& look) {
    const std::string kind = look.String("animation");
    if (kind == "BusWithoutAnim") return BusAnimationKind::BusWithoutAnim;
    if (kind == "BusWithoutBusUpAnim") return BusAnimationKind::BusWithoutBusUpAnim;
    // An empty name draws no fault here and falls through to BusWithAnim.
    if (kind != "BusWithAnim" && !kind.empty()) look.Fail("animation", "\"BusWithAnim\", \"BusWithoutAnim\" or \"BusWithoutBusUpAnim\"");
    return BusAnimationKind::BusWithAnim;
}

void CheckPositive(const DataNode& node, std::string_view field, engine::Vec3 v) {
    // Has limits the test to a size that was given; one component at 0 or below is enough to fail
    // it.
    if (node.Has(field) && (v.x <= 0 || v.y <= 0 || v.z <= 0)) node.Fail(field, "three sizes above 0");
}

BusLook ReadLookOfBus(const DataNode& look) {
    BusLook out;
    out.body = ReadLook(look, "body");
    for (const DataNode& wheel : look.Array("wheels", 2)) out.wheelPositions.push_back(wheel.Vec3("position"));
    out.wheelDiameter = look.Float("wheelDiameter", 0.05f, 10.0f);
    out.wheelWidth = look.Float("wheelWidth", 0.05f, 10.0f);
    out.wheelColor = look.Color("wheelColor");
    out.exhaust = look.Vec3("exhaust");
    out.dust = look.Vec3("dust");
    const DataNode trigger = look.Object("trigger");
    out.triggerCenter = trigger.Vec3Or("center", {});
    out.triggerSize = trigger.Vec3("size");
    CheckPositive(trigger, "size", out.triggerSize);
    const DataNode effects = look.Object("effects");
    out.smokeEffect = effects.String("smoke");
    out.flameEffect = effects.String("flame");
    out.dustEffect = effects.String("dust");
    out.animation = ReadAnimation(look);
    return out;
}

void ReadBrakeCurve(const DataNode& road, DrivingData& out) {
    out.brakeCurve = road.Curve("brakeCurve");
    const auto& keys = out.brakeCurve.keys();
    // front and back on an empty list are undefined, so a curve without keys has to leave before
    // them.
    if (keys.empty()) return;
    // Sample between and beyond the keys too: tangents can pull the curve under 0.
    const float from = keys.front().time;
    const float to = keys.back().time;
    bool positive = true;
    // Takes up to 201 samples, the first key at i = 0 and the last at i = 200; keys at 0 and 50
    // give one every 0.25. The loop ends at the first value that is not above 0.
    for (int i = 0; i <= 200 && positive; ++i) {
        positive = out.brakeCurve.Evaluate(from + (to - from) * static_cast<float>(i) / 200.0f) > 0.0f;
    }
    if (!positive) road.Fail("brakeCurve", "values above 0 everywhere (at 0 the bus would brake for ever)");
}

void ReadBehaviours(const DataNode& road, DrivingData& out) {
    // Indexed by enum value; it serves the duplicate test in the loop and the missing-entry test
    // at the end.
    std::array<bool, kBehaviourTypeCount> seen{};
    for (const std::string& name : road.StringArray("behaviours", 1)) {
        bool known = false;
        for (int t = 0; t < kBehaviourTypeCount; ++t) {
            const auto type = static_cast<BehaviourType>(t);
            if (name != ToString(type)) continue;
            known = true;
            if (seen[static_cast<std::size_t>(t)]) road.Fail("behaviours", name + " once");
            seen[static_cast<std::size_t>(t)] = true;
            out.behaviours.push_back(type);
        }
        if (!known) road.Fail("behaviours", "behaviour names Acceleration, Boost, Stop or Brake, not \"" + name + "\"");
    }
    // A missing field is one omission, so it is not reported again here as four missing types.
    if (!road.Has("behaviours")) return;
    for (int t = 0; t < kBehaviourTypeCount; ++t) {
        const auto type = static_cast<BehaviourType>(t);
        if (!seen[static_cast<std::size_t>(t)]) road.Fail("behaviours", "an entry for " + std::string(ToString(type)));
    }
}

}  // namespace

DrivingData LoadDrivingData(const DataNode& buses, const DataNode& road) {
    DrivingData out;
    ReadRoadConfigStart(buses.Object("roadConfig"), out.roadConfig);

    const std::vector<DataNode> list = buses.Array("buses", 1);
    // Has keeps a missing list from also being reported as a wrong count.
    if (buses.Has("buses") && list.size() != static_cast<std::size_t>(kVehicleCount)) {
        buses.Fail("buses", "exactly 10 buses, Bus01 to Bus10 (found " + std::to_string(list.size()) + ")");
    }
    // The second bound keeps the cast to TypeOfVehicle within the known models when the list is
    // too long; a short list is read as far as it goes.
    for (std::size_t i = 0; i < list.size() && i < static_cast<std::size_t>(kVehicleCount); ++i) {
        const DataNode& bus = list[i];
        BusModelData model;
        model.type = static_cast<TypeOfVehicle>(i);
        // The shop finds a bus by position and Create by type: both must agree.
        const std::string name = bus.String("name");
        const std::string_view expected = ToString(model.type);
        if (!name.empty() && name != expected) {
            bus.Fail("name", "\"" + std::string(expected) + "\" (entry " + std::to_string(i) + " is that bus)");
        }
        ReadFigures(bus, model.figures);
        model.look = ReadLookOfBus(bus.Object("look"));
        out.buses.push_back(std::move(model));
    }

    ReadBrakeCurve(road, out);
    ReadBehaviours(road, out);
    out.rpmTargetAngle = road.Object("rpmMeter").Float("targetAngle", 90.0f, 360.0f);
    return out;
}

}  // namespace brellow
