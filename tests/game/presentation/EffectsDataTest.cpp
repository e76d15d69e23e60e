/*
 * Feeds effect definitions through DataFile and LoadEffects, once from the shipped file and
 * otherwise from short JSON texts, and checks the resulting ParticleEffects or the error report.
 * Lookups go through Find and at, where an unknown name leads to the fallback effect. Faults are
 * collected in DataErrors rather than returned, so each test reads the report after loading.
 */
#include "game/presentation/EffectsData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace brellow;

engine::ParticleEffects Load(const std::string& text, data::DataErrors& errors) {
    // The last argument makes DataFile take its first one as the JSON text itself instead of a
    // directory; the name then serves only for the messages. Text that does not parse is already
    // reported by DataFile, so LoadEffects is skipped and an empty set is returned.
    const data::DataFile file(text, "effects.json", errors, true);
    return file.ok() ? LoadEffects(file.root()) : engine::ParticleEffects{};
}

TEST(EffectsData, TheShippedFileHasTheEffectsTheGameNamesAndAFallbackThatShows) {
    data::DataErrors errors;
    const data::DataFile file(BRELLOW_ASSET_DIR "/data", "effects.json", errors);
    const engine::ParticleEffects effects = LoadEffects(file.root());
    EXPECT_EQ(errors.Report(), "");
    for (const char* name : {"dust", "flame", "smoke", "burst", "speedLines"}) EXPECT_TRUE(effects.Has(name)) << name;
    EXPECT_FALSE(effects.Has("noSuchEffect"));
    // The fallback carries an empty name, and that must not make it findable as an ordinary
    // effect.
    EXPECT_FALSE(effects.Has(""));
    const engine::ParticleEffect& fallback = effects.at(effects.Find("noSuchEffect"));
    // Either a steady rate or a burst is enough, so the two are added and only a sum of zero
    // fails.
    EXPECT_GT(fallback.rate + static_cast<float>(fallback.burst), 0) << "an unknown name still shows something";
}

TEST(EffectsData, AnEntryGetsTheFieldsItGivesAndNeutralValuesForTheRest) {
    data::DataErrors errors;
    const engine::ParticleEffects effects = Load(R"({"fallback": {"burst": 3},
        "effects": [{"name": "sparkle", "burst": 12, "additive": true, "endColor": [1, 1, 0, 0], "direction": [-1, 0, 0]}]})",
                                                 errors);
    ASSERT_EQ(errors.Report(), "");
    const engine::ParticleEffect& sparkle = effects.at(effects.Find("sparkle"));
    EXPECT_EQ(sparkle.name, "sparkle");
    EXPECT_EQ(sparkle.burst, 12);
    EXPECT_TRUE(sparkle.additive);
    EXPECT_EQ(sparkle.endColor, (engine::Color{1, 1, 0, 0}));
    EXPECT_EQ(sparkle.direction, (engine::Vec3{-1, 0, 0}));
    // Omitted fields are compared with a default-constructed ParticleEffect, so the test follows
    // the struct when its defaults change.
    EXPECT_EQ(sparkle.rate, engine::ParticleEffect{}.rate);
    EXPECT_EQ(sparkle.spread, engine::ParticleEffect{}.spread);
    // A burst of 3 can only come from the fallback, since sparkle has 12.
    EXPECT_EQ(effects.at(effects.Find("other")).burst, 3);
    EXPECT_EQ(effects.at(effects.Find("other")).name, "");
}

TEST(EffectsData, EachFaultIsNamedByFileEntryAndField) {
    // A report line reads file, entry, field, then what was wanted, with a dash where a part does
    // not apply. An entry is called by its name once it has one and by its index before that:
    // {"rate": 3} is blamed on effects[0], while a bad rate in a named entry is blamed on dust.
    // For a reversed pair such as lifetimeMin 2 and lifetimeMax 1, the maximum is the field named.
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {"{\"effects\": [", "effects.json: -: -: valid JSON"},
        {R"({"effects": [{"name": "a"}]})", "effects.json: -: fallback: an object"},
        {R"({"fallback": {}})", "effects.json: -: effects: a list of at least 1 entries"},
        {R"({"fallback": {}, "effects": [{"name": "a"}], "effect": []})", "effects.json: -: effect: no such field"},
        {R"({"fallback": {"name": "x"}, "effects": [{"name": "a"}]})", "effects.json: fallback: name: no name"},
        {R"({"fallback": {"rate": -2}, "effects": [{"name": "a"}]})", "effects.json: fallback: rate: a number"},
        {R"({"fallback": {}, "effects": [{"rate": 3}]})", "effects.json: effects[0]: name: a non-empty text"},
        {R"({"fallback": {}, "effects": [7]})", "effects.json: -: effects[0]: an object"},
        {R"({"fallback": {}, "effects": [{"name": "dust", "rate": "lots"}]})", "effects.json: dust: rate: a number"},
        {R"({"fallback": {}, "effects": [{"name": "dust", "rat": 3}]})", "effects.json: dust: rat: no such field"},
        {R"({"fallback": {}, "effects": [{"name": "dust", "lifetimeMin": 0}]})", "effects.json: dust: lifetimeMin: a number"},
        {R"({"fallback": {}, "effects": [{"name": "dust", "lifetimeMin": 2, "lifetimeMax": 1}]})",
         "effects.json: dust: lifetimeMax: a number not below lifetimeMin"},
        {R"({"fallback": {}, "effects": [{"name": "dust", "speedMin": 2, "speedMax": 1}]})",
         "effects.json: dust: speedMax: a number not below speedMin"},
        {R"({"fallback": {}, "effects": [{"name": "dust", "direction": [0, 0]}]})", "effects.json: dust: direction: [x, y, z]"},
        {R"({"fallback": {}, "effects": [{"name": "dust", "direction": [0, 0, 0]}]})", "effects.json: dust: direction: a non-zero"},
        {R"({"fallback": {}, "effects": [{"name": "dust", "spread": 200}]})", "effects.json: dust: spread: a number"},
        {R"({"fallback": {}, "effects": [{"name": "dust", "burst": 2.5}]})", "effects.json: dust: burst: an integer"},
        {R"({"fallback": {}, "effects": [{"name": "dust", "additive": 1}]})", "effects.json: dust: additive: true or false"},
        {R"({"fallback": {}, "effects": [{"name": "dust"}, {"name": "dust"}]})", "effects.json: dust: name: a name no other"},
    };
    for (const Case& c : cases) {
        // A new collector per case keeps an earlier fault from satisfying a later search.
        data::DataErrors errors;
        (void)Load(c.json, errors);
        // Only part of the report is matched, so the wording after the expected text may change
        // freely.
        EXPECT_NE(errors.Report().find(c.expected), std::string::npos) << c.json << " -> " << errors.Report();
    }
}

}  // namespace
