// Labels: outside-input
#include "progression/MasterDataStore.h"

#include "engine/app/Log.h"
#include "engine/assets/AssetPath.h"
#include "persistence/TextCipher.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using Project::Game::MasterDataStore;
using Project::Game::SkinGetType;
using Project::Game::SkinMasterData;

namespace {
// Builds the JSON text of an upgrade table in which each value follows from the level: the cost is
// ten times the id and the extra field equals the id. UpgradeRows(2, "_pw") gives id 2 with cost
// 20 and power 2, then id 1 with cost 10 and power 1.
std::string UpgradeRows(int levels, const char* extraKey) {
    std::string rows = "[";
    for (int i = levels; i >= 1; --i)  // listed backwards: the load sorts
        rows += (i == levels ? "" : ",") + std::string("{\"_id\":") + std::to_string(i) + ",\"_cst\":" +
                std::to_string(i * 10) + ",\"" + extraKey + "\":" + std::to_string(i) + "}";
    return rows + "]";
}

// A store whose assets come from memory, counting the reads.
class MemoryStore {
public:
    // Fills the four tables and installs a loader that serves them. The loader captures this, so
    // the object has to stay where it was built. It looks a file up when the store asks for it, so
    // a test may still change files between construction and LoadAll.
    MemoryStore() {
        files["MasterData/StageData.txt"] = R"([{"_id":2,"_pf":"Stage02"},{"_id":1,"_pf":"Stage01"}])";
        // The rows are out of order, id 1 has no power, and id 5 appears twice under different
        // names, so that sorting, defaults and ties can all be checked.
        files["MasterData/SkinData.txt"] =
            R"([{"_id":3,"_pf":"Car03","_gt":1,"_cst":400,"_pw":6.5},{"_id":1,"_pf":"Car01","_gt":0},)"
            R"({"_id":2,"_pf":"Car02","_gt":2,"_pw":5},{"_id":5,"_pf":"First5"},{"_id":5,"_pf":"Second5"}])";
        files["MasterData/UpgradePowerData.txt"] = UpgradeRows(30, "_pw");
        files["MasterData/UpgradeIncomeData.txt"] = UpgradeRows(30, "_ic");
        // Ciphers the tables once, here. A test that puts in its own table afterwards has to
        // encrypt it itself.
        for (auto& [address, json] : files) json = MyLib::TextCipher::Encrypt(json);
        store.SetTextLoader([this](const std::string& address, std::function<void(std::optional<std::string>)> done) {
            // Noted before the lookup, so a request for a missing file counts as a read too.
            reads.push_back(address);
            auto it = files.find(address);
            auto text = it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
            // In deferred mode the answer is fixed now but delivered only by RunPending, as with a
            // read that takes time.
            if (deferred) pending.push_back([done, text] { done(text); });
            else done(text);
        });
    }
    // Each entry is copied out and erased before it runs, because running it may lead the store to
    // ask for another table and grow the list. Answers added that way are delivered in the same
    // call.
    void RunPending() {
        while (!pending.empty()) {
            auto f = pending.front();
            pending.erase(pending.begin());
            f();
        }
    }

    MasterDataStore store;
    std::map<std::string, std::string> files;
    std::vector<std::string> reads;
    bool deferred = false;
    std::vector<std::function<void()>> pending;
};
}  // namespace

TEST(MasterDataStoreTest, TablesAreSortedByIdAndLookedUpByIt) {
    MemoryStore m;
    int completed = 0;
    m.store.LoadAll([&] { ++completed; });
    // The loader answers within the call, so the whole load is over when LoadAll returns.
    ASSERT_EQ(completed, 1);
    EXPECT_TRUE(m.store.IsLoadedAll());
    EXPECT_EQ(m.reads, (std::vector<std::string>{"MasterData/StageData.txt", "MasterData/SkinData.txt",
                                                 "MasterData/UpgradePowerData.txt", "MasterData/UpgradeIncomeData.txt"}));

    auto skins = m.store.Skin().GetAllData();
    std::vector<int> ids;
    for (const auto& s : skins) ids.push_back(s.Id());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 5, 5}));
    ASSERT_NE(m.store.Skin().GetData(3), nullptr);
    EXPECT_EQ(m.store.Skin().GetData(3)->TemplateName(), "Car03");
    EXPECT_EQ(m.store.Skin().GetData(3)->HowToGetType(), SkinGetType::Buy);
    EXPECT_EQ(m.store.Skin().GetData(3)->Cost(), 400);
    EXPECT_FLOAT_EQ(m.store.Skin().GetData(3)->Power(), 6.5f);
    EXPECT_FLOAT_EQ(m.store.Skin().GetData(1)->Power(), 0.0f);  // no "_pw": power 0
    // GetData returns the first of the equal ids, so the order kept by the sort decides which row
    // is found.
    EXPECT_EQ(m.store.Skin().GetData(5)->TemplateName(), "First5");  // equal ids keep the file order
    EXPECT_EQ(m.store.Skin().GetData(99), nullptr);
    skins.clear();  // the copy is the caller's
    EXPECT_EQ(m.store.Skin().GetAllData().size(), 5u);

    EXPECT_EQ(m.store.Stage().LastStageId(), 2);
    EXPECT_EQ(m.store.UpgradePower().MaxLevel(), 30);
    EXPECT_EQ(m.store.UpgradeIncome().MaxLevel(), 30);
    EXPECT_EQ(m.store.UpgradeIncome().GetData(7)->Income(), 7);
    EXPECT_EQ(m.store.UpgradePower().GetData(31), nullptr);  // past the last level
}

TEST(MasterDataStoreTest, ASecondLoadCallsBackAtOnceWithoutReading) {
    MemoryStore m;
    m.store.LoadAll();
    // Forgets the four reads of the first load, so that whatever is listed later belongs to the
    // second.
    m.reads.clear();
    bool called = false;
    m.store.LoadAll([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(m.reads.empty());
}

TEST(MasterDataStoreTest, TablesLoadOneAfterAnotherAcrossFrames) {
    MemoryStore m;
    m.deferred = true;
    std::vector<std::function<void()>> nextFrame;
    // Stands in for the game's frame loop: work the store puts off is collected here and run by
    // hand at the end of each round below.
    m.store.SetPost([&](std::function<void()> f) { nextFrame.push_back(std::move(f)); });
    int completed = 0;
    m.store.LoadAll([&] { ++completed; });
    m.store.LoadAll([&] { ++completed; });  // joins the load under way
    // The limit of 10 rounds ends the test if the load gets stuck.
    for (int frame = 0; frame < 10 && !m.store.IsLoadedAll(); ++frame) {
        // One read before round 0, two before round 1, and so on. If the store asked for the next
        // table straight from the answer, RunPending would serve all four in round 0 and round 1
        // would find 4 reads instead of 2.
        EXPECT_EQ(m.reads.size(), static_cast<size_t>(frame + 1));  // never two tables at once
        m.RunPending();
        // Taken out before running, since a function in the queue may post the next one. A
        // moved-from vector has no promised content, hence the clear.
        auto queued = std::move(nextFrame);
        nextFrame.clear();
        for (auto& f : queued) f();
    }
    EXPECT_TRUE(m.store.IsLoadedAll());
    // Both callers are told, yet the tables were read only once.
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(m.reads.size(), 4u);
}

// Each case spoils the second of the four tables, so one run shows all three outcomes: the table
// before it stays loaded, the table itself has no data, and the one after it is never begun.
TEST(MasterDataStoreTest, AFailingTableStopsTheLoad) {
    struct Case {
        const char* name;
        std::optional<std::string> skinAsset;
    };
    // The id 4294967296 is 2 to the power of 32, just past what 32 bits hold; cut down to an int
    // it would pass as 0.
    for (const Case& c : {Case{"missing", std::nullopt}, Case{"not ciphered", std::string("[{\"_id\":1}]")},
                          Case{"not an array", MyLib::TextCipher::Encrypt("{\"_id\":1}")},
                          Case{"records not objects", MyLib::TextCipher::Encrypt("[1,2]")},
                          Case{"wrong field type", MyLib::TextCipher::Encrypt(R"([{"_id":"one"}])")},
                          Case{"id out of range", MyLib::TextCipher::Encrypt(R"([{"_id":4294967296}])")},
                          Case{"invalid JSON", MyLib::TextCipher::Encrypt("[{\"_id\":1},")},
                          Case{"wrong key", MyLib::TextCipher("0000000000000000").EncryptText("[]")}}) {
        // A fresh store for every case, so nothing loaded in one case carries over to the next.
        MemoryStore m;
        if (c.skinAsset) m.files["MasterData/SkinData.txt"] = *c.skinAsset;
        else m.files.erase("MasterData/SkinData.txt");
        Engine::LogCapture log;
        bool called = false;
        m.store.LoadAll([&] { called = true; });
        EXPECT_FALSE(called) << c.name;
        EXPECT_FALSE(m.store.IsLoadedAll()) << c.name;
        EXPECT_TRUE(m.store.Stage().IsLoaded()) << c.name;  // loaded before it: stays loaded
        EXPECT_FALSE(m.store.Skin().DataList.has_value()) << c.name;
        EXPECT_FALSE(m.store.UpgradePower().DataList.has_value()) << c.name;  // after it: not started
        // Exactly one error per failed load: the failure is reported, and not again by the tables
        // that were never reached.
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1) << c.name;
        EXPECT_THROW(m.store.UpgradePower().MaxLevel(), std::out_of_range);
    }
}

TEST(MasterDataStoreTest, AnEmptyTableLoadsButHasNoLastId) {
    MemoryStore m;
    m.files["MasterData/StageData.txt"] = MyLib::TextCipher::Encrypt("[]");
    m.store.LoadAll();
    EXPECT_TRUE(m.store.IsLoadedAll());
    // IsLoaded is false for a table without rows even though the load succeeded, so it cannot be
    // used to tell whether loading has finished. IsLoadedAll answers that.
    EXPECT_FALSE(m.store.Stage().IsLoaded());
    EXPECT_THROW(m.store.Stage().LastStageId(), std::out_of_range);
}

TEST(MasterDataStoreTest, TheShippedTablesMakeAGame) {
    Engine::AssetPath::SetRoot(STRETCHCAR_TEST_ASSETS);
    // No text loader is set, so this store reads through its default one, from the asset root
    // given above.
    MasterDataStore store;
    bool loaded = false;
    store.LoadAll([&] { loaded = true; });
    ASSERT_TRUE(loaded);
    EXPECT_GE(store.Stage().LastStageId(), 12);
    // With ids that start at 1 and do not repeat, a row count equal to the last id means there are
    // no gaps.
    EXPECT_EQ(static_cast<int>(store.Stage().GetAllData().size()), store.Stage().LastStageId());

    auto skins = store.Skin().GetAllData();
    ASSERT_GE(skins.size(), 12u);
    std::set<SkinGetType> kinds;
    for (int id = 1; id <= 12; ++id) {
        const SkinMasterData* s = store.Skin().GetData(id);
        ASSERT_NE(s, nullptr) << id;
        char name[8];
        std::snprintf(name, sizeof name, "Car%02d", id);
        EXPECT_EQ(s->TemplateName(), name);
        EXPECT_GT(s->Power(), 0.0f);
        kinds.insert(s->HowToGetType());
        if (s->HowToGetType() == SkinGetType::Buy) {
            EXPECT_GT(s->Cost(), 0);
        }
    }
    // The first twelve skins between them use three different ways of getting a skin.
    EXPECT_EQ(kinds.size(), 3u);

    for (int level = 1; level <= 30; ++level) {
        ASSERT_NE(store.UpgradePower().GetData(level), nullptr);
        ASSERT_NE(store.UpgradeIncome().GetData(level), nullptr);
        if (level > 1) {  // prices and effects rise with the level
            // A price may equal the one before it, but the effects below have to grow strictly.
            EXPECT_GE(store.UpgradePower().GetData(level)->Cost(), store.UpgradePower().GetData(level - 1)->Cost());
            EXPECT_GT(store.UpgradePower().GetData(level)->Power(), store.UpgradePower().GetData(level - 1)->Power());
            EXPECT_GT(store.UpgradeIncome().GetData(level)->Income(), store.UpgradeIncome().GetData(level - 1)->Income());
        }
    }
    EXPECT_EQ(store.UpgradePower().MaxLevel(), 30);
    EXPECT_EQ(store.UpgradeIncome().MaxLevel(), 30);

    // A player collecting 40 coins of pickups per stage, buying the cheaper next upgrade whenever
    // possible, waits one to three stages between purchases.
    int coins = 0, power = 1, income = 1, lastPurchase = 0, longestWait = 0;
    // Plays up to 200 stages and stops early once both upgrades are at 30. The checks after the
    // loop fail if the prices are too high to get there in that time.
    for (int stage = 1; stage <= 200 && (power < 30 || income < 30); ++stage) {
        coins += 40 + store.UpgradeIncome().GetData(income)->Income();
        // Buys as often as the coins allow within one stage.
        for (;;) {
            const auto* p = store.UpgradePower().GetData(power + 1);
            const auto* i = store.UpgradeIncome().GetData(income + 1);
            // GetData gives null past level 30, so a finished upgrade drops out of the comparison.
            // At equal prices power goes first; with both finished the price becomes -1 and the
            // buying ends.
            bool buyPower = p && (!i || p->Cost() <= i->Cost());
            int price = buyPower ? p->Cost() : i ? i->Cost() : -1;
            if (price < 0 || coins < price) break;
            coins -= price;
            if (buyPower) ++power;
            else ++income;
            // A second purchase in the same stage counts as a wait of 0. The first wait is counted
            // from stage 0, so a first purchase in stage 2 gives 2.
            longestWait = std::max(longestWait, stage - lastPurchase);
            lastPurchase = stage;
        }
    }
    EXPECT_EQ(power, 30);
    EXPECT_EQ(income, 30);
    EXPECT_LE(longestWait, 3);
}
