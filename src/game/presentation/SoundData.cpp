/*
 * Turns the parsed sound settings into a SoundData, and copies one onto a live SoundManager and
 * its channels. Loading goes in a fixed order: channels, then the list of clips with their
 * lengths, then the purposes and bus entries, whose clip names are checked against that list. A
 * fault is reported on the node it concerns and reading goes on, so one load can report several.
 */
#include "game/presentation/SoundData.h"

#include "engine/Audio.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace brellow {

namespace {

SoundChannelData LoadChannel(const data::DataNode& channels, std::string_view name) {
    const data::DataNode node = channels.Object(name);
    SoundChannelData channel;
    channel.clip = node.StringOr("clip", "");
    channel.volume = node.Float("volume", 0.0f, 1.0f);
    channel.loop = node.BoolOr("loop", false);
    channel.playOnAwake = node.BoolOr("playOnAwake", false);
    return channel;
}

// "Bus01" for Bus01 = 0.
std::string VehicleName(int index) {
    char name[8];
    std::snprintf(name, sizeof name, "Bus%02d", index + 1);
    return name;
}

// Compares with the generated names, so the match is exact: "Bus03" gives index 2, while "Bus3" or
// "bus03" gives false and leaves `vehicle` untouched.
bool ParseVehicle(std::string_view name, TypeOfVehicle& vehicle) {
    for (int i = 0; i < kVehicleCount; ++i) {
        if (VehicleName(i) == name) {
            vehicle = static_cast<TypeOfVehicle>(i);
            return true;
        }
    }
    return false;
}

// A null channel is skipped. An empty clip name leaves the channel's present clip alone, but
// volume, loop and playOnAwake are overwritten regardless.
void ApplyChannel(const SoundChannelData& data, engine::AudioSource* channel) {
    if (!channel) return;
    if (!data.clip.empty()) channel->SetClip(data.clip);
    channel->SetVolume(data.volume);
    channel->loop = data.loop;
    channel->playOnAwake = data.playOnAwake;
}

}  // namespace

SoundData LoadSoundData(const data::DataNode& root) {
    SoundData sound;
    const data::DataNode channels = root.Object("channels");
    sound.effects = LoadChannel(channels, "effects");
    sound.engine = LoadChannel(channels, "engine");
    sound.music = LoadChannel(channels, "music");
    if (sound.music.clip.empty()) channels.Object("music").Fail("clip", "the music's clip name");

    for (const data::DataNode& clip : root.Array("clips", 1)) {
        const std::string name = clip.String("name");
        const float seconds = clip.Float("seconds", 0.01f, 600.0f);
        if (name.empty()) continue;
        // emplace keeps the first entry of a repeated name, so the earlier length stands and the
        // later node gets the fault.
        if (!sound.clipLengths.emplace(name, seconds).second) clip.Fail("name", "a clip name used once");
    }

    const data::DataNode purposes = root.Object("purposes");
    // The array size must equal the number of rows: a spare slot would hold a null target, and the
    // loop below writes through each one.
    const std::array<std::pair<std::string_view, std::string*>, 10> slots{{
        {"button", &sound.button},
        {"levelUp", &sound.levelUp},
        {"coinCollected", &sound.coinCollected},
        {"addPassenger", &sound.addPassenger},
        {"gearChanged", &sound.gearChanged},
        {"NOS", &sound.NOS},
        {"BusSound", &sound.BusSound},
        {"gameOver", &sound.gameOver},
        {"gameComplete", &sound.gameComplete},
        {"busBrake", &sound.busBrake},
    }};
    // Works only once clipLengths is filled, so its calls must stay below the clips loop. An empty
    // name passes without a fault here.
    const auto checkClip = [&sound](const data::DataNode& node, std::string_view field, const std::string& clip) {
        if (!clip.empty() && !sound.clipLengths.contains(clip)) node.Fail(field, "the name of a clip listed in clips");
    };
    for (const auto& [field, target] : slots) {
        *target = purposes.String(field);
        checkClip(purposes, field, *target);
    }
    checkClip(channels.Object("music"), "clip", sound.music.clip);

    std::array<bool, kVehicleCount> covered{};
    for (const data::DataNode& entry : root.Array("busSounds", 1)) {
        BusSounds bus;
        const std::string vehicle = entry.String("vehicleName");
        if (!vehicle.empty() && !ParseVehicle(vehicle, bus.vehicleName)) {
            entry.Fail("vehicleName", "a bus model, Bus01 to Bus10");
            continue;
        }
        bus.busMoveSound = entry.String("busMoveSound");
        bus.busStopSound = entry.String("busStopSound");
        checkClip(entry, "busMoveSound", bus.busMoveSound);
        checkClip(entry, "busStopSound", bus.busStopSound);
        // An unnamed entry leaves vehicleName at its zero value, which is Bus01, so marking it
        // would hide a missing Bus01 entry.
        if (!vehicle.empty()) covered[static_cast<std::size_t>(bus.vehicleName)] = true;
        sound.busSounds.push_back(std::move(bus));
    }
    for (int i = 0; i < kVehicleCount; ++i) {
        if (!covered[static_cast<std::size_t>(i)]) {
            root.Fail("busSounds", "an entry for " + VehicleName(i));
        }
    }
    return sound;
}

// The bus sounds go over along with the general BusSound and busBrake, which
// SoundManager::SetBusAudios later replaces with those of one model.
void ApplySoundData(const SoundData& data, SoundManager& manager) {
    manager.button = data.button;
    manager.levelUp = data.levelUp;
    manager.coinCollected = data.coinCollected;
    manager.addPassenger = data.addPassenger;
    manager.gearChanged = data.gearChanged;
    manager.NOS = data.NOS;
    manager.BusSound = data.BusSound;
    manager.gameOver = data.gameOver;
    manager.gameComplete = data.gameComplete;
    manager.busBrake = data.busBrake;
    manager.busSounds = data.busSounds;
    ApplyChannel(data.effects, manager.audioSource);
    ApplyChannel(data.engine, manager.audioSource_2);
    ApplyChannel(data.music, manager.MusicSource);
}

}  // namespace brellow
