/*
 * Pins how a player record starts, changes and moves between its two forms: the lists that skin
 * methods work on and the arrays that are stored. PreDeserialize rebuilds the lists from the
 * arrays and PreSerialize copies the lists back, so a caller needs the first after loading and the
 * second before writing. The remaining cases cover the packed creation time and the limits of skin
 * progress.
 */
#include "persistence/GameData.h"
#include "persistence/PackedDateTime.h"

#include <gtest/gtest.h>

using Project::Game::GameData;
using Project::Game::PackedDateTime;

namespace {
GameData Loaded() {
    GameData d;
    d.PreDeserialize();
    return d;
}
using Ids = std::vector<int32_t>;
}  // namespace

TEST(GameDataTest, NewRecordIsANewPlayer) {
    GameData d = Loaded();
    EXPECT_EQ(d.stage, 1);
    EXPECT_EQ(d.skinId, 1);
    EXPECT_EQ(d.upgradePower, 1);
    EXPECT_EQ(d.upgradeIncome, 1);
    EXPECT_EQ(d.coin, 0);
    EXPECT_EQ(d.skinProgress, 0);
    EXPECT_EQ(d.lastPlayedVersion, "0.1.0");
    EXPECT_EQ(d.skinIdList, Ids{1});
    EXPECT_TRUE(d.newSkinIdList.empty());
    EXPECT_FALSE(d.CheckAllNewSkin());
}

TEST(GameDataTest, CreationTimeIsPackedUtc) {
    GameData d;
    EXPECT_TRUE(PackedDateTime::IsUtc(d.beginPlayTime));
    EXPECT_EQ(d.beginPlayTime, d.lastPlayTime);
    EXPECT_EQ(static_cast<uint64_t>(d.beginPlayTime) >> 62, 1u);  // bit 62 set, bit 63 clear
    // 2000-01-01T00:00:00Z is 630822816000000000 ticks after 0001-01-01.
    auto y2k = std::chrono::system_clock::time_point(std::chrono::seconds(946684800));
    // A tick is 100 ns: 621355968000000000 ticks up to 1970 plus 946684800 s × 10000000 gives
    // 630822816000000000.
    EXPECT_EQ(PackedDateTime::Ticks(PackedDateTime::FromUtc(y2k)), 630822816000000000);
    EXPECT_GT(PackedDateTime::Ticks(d.beginPlayTime), 630822816000000000);
}

TEST(GameDataTest, AddingSkins) {
    GameData d = Loaded();
    d.skinIdList = {};
    // Ids 1 and 0 join the owned list without being marked new, whereas 5 below is marked, and
    // adding 5 twice leaves one entry in each list.
    d.AddSkin(1);
    d.AddSkin(0);
    EXPECT_EQ(d.skinIdList, (Ids{1, 0}));
    EXPECT_TRUE(d.newSkinIdList.empty());

    d.AddSkin(5);
    d.AddSkin(5);
    EXPECT_EQ(d.skinIdList, (Ids{1, 0, 5}));
    EXPECT_EQ(d.newSkinIdList, Ids{5});
    EXPECT_TRUE(d.CheckNewSkin(5));
    EXPECT_TRUE(d.CheckAllNewSkin());
    d.ChangeSkin(5);
    EXPECT_EQ(d.skinId, 5);
    EXPECT_FALSE(d.CheckAllNewSkin());

    d.ChangeSkin(7);  // not owned: no test of ownership
    EXPECT_EQ(d.skinId, 7);
    EXPECT_EQ(d.skinIdList, (Ids{1, 0, 5}));
    EXPECT_FALSE(d.HasSkin(7));
}

TEST(GameDataTest, SkinProgressStaysWithinTheGauge) {
    struct Case {
        int32_t start, add, set, expected;
        bool isSet;
    };
    // Results are held to 0..100: 10 − 30 gives 0 and 10 + 95 gives 100. The INT32_MAX and
    // INT32_MIN rows would overflow a plain 32-bit sum with 50, so the limit has to hold without
    // wrapping.
    for (Case c : {Case{0, 0, 150, 100, true}, Case{0, 0, -5, 0, true}, Case{10, -30, 0, 0, false},
                   Case{10, 95, 0, 100, false}, Case{40, 20, 0, 60, false}, Case{50, INT32_MAX, 0, 100, false},
                   Case{50, INT32_MIN, 0, 0, false}}) {
        GameData d = Loaded();
        d.skinProgress = c.start;
        if (c.isSet) d.SetSkinProgress(c.set);
        else d.AddSkinProgress(c.add);
        EXPECT_EQ(d.skinProgress, c.expected) << c.start << " " << c.add << " " << c.set;
    }
}

TEST(GameDataTest, StoredFormMovesAcrossOnlyAtTheTwoSteps) {
    GameData d = GameData::Blank();
    d.PreDeserialize();
    EXPECT_EQ(d.skinIdList, Ids{1});  // a stored record without "Data8"

    d = GameData::Blank();
    d.skinIdArray = Ids{3, 1};
    d.newSkinIdArray = Ids{3};
    d.PreDeserialize();
    d.PreDeserialize();  // rebuilt, not appended
    EXPECT_EQ(d.skinIdList, (Ids{3, 1}));
    EXPECT_EQ(d.newSkinIdList, Ids{3});

    d.AddSkin(9);
    EXPECT_EQ(d.skinIdArray, (Ids{3, 1}));  // arrays change only at PreSerialize
    d.PreSerialize();
    EXPECT_EQ(d.skinIdArray, (Ids{3, 1, 9}));
    EXPECT_EQ(d.newSkinIdArray, (Ids{3, 9}));
}
