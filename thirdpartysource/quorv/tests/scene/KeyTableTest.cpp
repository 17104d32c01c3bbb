/*
 * Checks two tables addressed by integer keys: KeyTable, which links its used entries in key
 * order, and CompactKeyTable, which makes a record when a key is first used. Using operator []
 * occupies a key and grows the table if needed, while Erase frees the key and may shrink it, so
 * the tests follow sizes, counts and links through such sequences. Null keys and suspicious sizes
 * are reported in the log without stopping the call, and LogCapture lets the tests look for those
 * messages.
 */
#include "common/KeyTable.h"
#include "geometryengine/Octree.h"

#include "../gl/GLTestContext.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorv;
using QuorvTest::LogCapture;

namespace {

// The keys stay in the order the iteration delivers them. They are not sorted here, so comparing
// the result also checks the order of the links.
template <typename T>
std::vector<uint64_t> Keys(const KeyTable<T>& table)
{
    std::vector<uint64_t> keys;
    for (const auto& entry : table)
        keys.push_back(entry.key);
    return keys;
}

// Resets module state before and after each test, so that tests do not depend on the order they
// run in.
class KeyTableTest : public ::testing::Test {
protected:
    void SetUp() override { QuorvTest::ResetModuleState(); }
    void TearDown() override { QuorvTest::ResetModuleState(); }
};

}  // namespace

TEST_F(KeyTableTest, FirstUseGrowsToTwiceTheKeyPlusOneAndLinksInKeyOrder)
{
    KeyTable<uint32_t> table;
    // Key 5 does not fit an empty table, which grows to 2 * 5 + 1 = 11 entries. The keys 2, 9 and
    // 7 used later fit without more growth.
    table[5] = 50;
    EXPECT_EQ(table.Size(), 11u);
    EXPECT_EQ(table.First(), 5u);
    EXPECT_EQ(table.Last(), 5u);
    // A key below the first one becomes the new head, and the old head has to point back to it.
    table[2] = 20;
    EXPECT_EQ(table.First(), 2u);
    EXPECT_EQ(table.Last(), 5u);
    EXPECT_EQ(table.LinksOf(2).next, 5u);
    EXPECT_EQ(table.LinksOf(5).previous, 2u);
    EXPECT_EQ(table.LinksOf(2).previous, kNullKey);
    table[9] = 90;
    table[7] = 70;
    EXPECT_EQ(Keys(table), (std::vector<uint64_t>{2, 5, 7, 9}));
    EXPECT_EQ(table.Count(), 4u);
    EXPECT_EQ(table[7], 70u) << "a used key keeps its value";

    // Erasing the middle relinks its neighbours.
    EXPECT_TRUE(table.Erase(5));
    EXPECT_EQ(Keys(table), (std::vector<uint64_t>{2, 7, 9}));
    EXPECT_EQ(table.LinksOf(2).next, 7u);
    EXPECT_EQ(table.LinksOf(7).previous, 2u);
    // The erased entry must not keep its old links, or they would still lead into the list.
    EXPECT_EQ(table.LinksOf(5).next, kNullKey);
}

TEST_F(KeyTableTest, ErasingTheLastKeyShrinksOnlyWhenTheRestFitsInTheLowerHalf)
{
    KeyTable<uint32_t> table;
    table[5] = 1;
    table[2] = 1;
    // The highest key left is 2, and 2 is below 11 / 2 = 5, so the table is cut to just past it: 3
    // entries.
    EXPECT_TRUE(table.Erase(5));
    EXPECT_EQ(table.Last(), 2u);
    EXPECT_EQ(table.Size(), 3u) << "2 < 11 / 2";
    EXPECT_TRUE(table.Erase(2));
    EXPECT_EQ(table.Size(), 3u) << "no key left: the arrays keep their size";
    EXPECT_EQ(table.First(), kNullKey);
    EXPECT_EQ(table.Last(), kNullKey);
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_TRUE(Keys(table).empty());
    table[1] = 4;  // the kept entries take a key again
    EXPECT_EQ(table.Size(), 3u);
    EXPECT_EQ(table.First(), 1u);
    EXPECT_EQ(table.Last(), 1u);

    KeyTable<uint32_t> wide;
    // Growth gives 2 * 4 + 1 = 9 entries, so key 8 takes the last one without growing. After it is
    // erased, 4 < 9 / 2 is 4 < 4 in integers, which is false.
    wide[4] = 1;  // 9 entries
    wide[8] = 1;
    EXPECT_TRUE(wide.Erase(8));
    EXPECT_EQ(wide.Size(), 9u) << "4 is not below 9 / 2: no shrink";
}

TEST_F(KeyTableTest, EraseOfNullEmptyOrDistantKeysChangesNothing)
{
    KeyTable<uint32_t> table;
    table[3] = 30;
    // With 7 entries, key 2 lies inside the table but is unused, 7 is the first key past its end
    // and 1000 is far beyond it. All of them and the null key must answer false.
    for (uint64_t key : {kNullKey, uint64_t(2), uint64_t(7), uint64_t(1000)}) {
        EXPECT_FALSE(table.Erase(key)) << key;
        EXPECT_EQ(table.Count(), 1u);
        EXPECT_EQ(table.Size(), 7u);
        EXPECT_EQ(table[3], 30u);
    }
    EXPECT_FALSE(table.Contains(kNullKey));
    EXPECT_FALSE(table.Contains(1000));
    EXPECT_FALSE(table.Contains(2));
    EXPECT_TRUE(table.Contains(3));
}

TEST_F(KeyTableTest, NullKeyIsReportedAndAnswersEntryZeroWithoutUsingIt)
{
    LogCapture log;
    KeyTable<uint32_t> empty;
    // The reference that comes back can still be written to. It belongs to entry 0, which the
    // table grows to one entry to provide but does not mark as used, so the count stays 0.
    empty[kNullKey] = 4;
    EXPECT_EQ(empty.Count(), 0u);
    EXPECT_EQ(empty.Size(), 1u);
    EXPECT_FALSE(empty.Contains(0));

    KeyTable<glm::dvec3> vectors;
    vectors[1] = glm::dvec3(1, 2, 3);
    vectors[kNullKey];
    EXPECT_EQ(vectors.Count(), 1u);
    const std::string text = log.Text();
    // The message carries the value type's spelled-out name, so the search text depends on that
    // exact spelling as well as on the wording.
    EXPECT_NE(text.find("Invalid key; cannot return valid reference Quorv::KeyTable<unsigned int>::operator []#"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Quorv::KeyTable<class glm::vec<3, double, (glm::qualifier)0> >::operator []"),
              std::string::npos)
        << text;
}

TEST_F(KeyTableTest, RecordTablesReportUnderTheirRecordsNames)
{
    LogCapture log;
    KeyTable<OctreeCulling> cullings;
    cullings[kNullKey];
    KeyTable<OctNodeCulling> nodes;
    nodes[kNullKey];
    CompactKeyTable<std::shared_ptr<LODIndexedData>> levels;
    // The null key is reported here too, but this table goes on with key 0 and makes a record
    // there. That is the one record counted at the end; reserve adds none.
    levels[kNullKey];
    levels.reserve(100000);
    const std::string text = log.Text();
    for (const char* name : {"Invalid key; cannot return valid reference "
                             "Quorv::KeyTable<struct Quorv::OctreeCulling>::operator []#",
                             "Quorv::KeyTable<struct Quorv::OctNodeCulling>::operator []#",
                             "bad Quorv::CompactKeyTable<class std::shared_ptr<class Quorv::LODIndexedData> >::operator []#",
                             "sanity check Quorv::CompactKeyTable<class std::shared_ptr<class "
                             "Quorv::LODIndexedData> >::reserve#"})
        EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
    EXPECT_EQ(levels.Size(), 100000u) << "reserve grows with empty entries";
    EXPECT_EQ(levels.Count(), 1u);
}

TEST_F(KeyTableTest, DefaultValueFillsNewAndErasedEntries)
{
    KeyTable<uint32_t> table(7u);
    // Reading an unused key occupies it, with the default as its value. It also grows the table to
    // 9 entries, which leaves room for key 8.
    EXPECT_EQ(table[4], 7u);
    table[4] = 1;
    table[8] = 2;
    EXPECT_TRUE(table.Erase(4));
    // The value is looked up through EntryAt because table[4] would occupy the key again and hide
    // what the erase left behind.
    EXPECT_EQ(table.EntryAt(4).value, 7u) << "an erased entry takes the default again";
    EXPECT_EQ(table.EntryAt(3).value, 7u) << "grown entries hold the default";
    EXPECT_EQ(table[4], 7u);
}

// An octree's culling records start from its prototype: occlusion culling
// as the octree's display mode says; a table without one starts with it on.
TEST_F(KeyTableTest, CullingRecordsStartFromThePrototypeOrWithOcclusionOn)
{
    KeyTable<OctreeCulling> bare;
    EXPECT_EQ(bare[3].fOcclusionCullingEnabled, 1);
    struct Case {
        uint16_t displayMode;
        uint8_t occlusion;
    } cases[] = {{0x1001, 1}, {0x0804, 0}, {0x0200, 0}};
    for (const Case& c : cases) {
        Octree octree(nullptr, c.displayMode, 0, 0);
        OctreeCulling& record = octree.fCullings[2];
        EXPECT_EQ(record.fOcclusionCullingEnabled, c.occlusion) << c.displayMode;
        // The flag 7 and the queued entry differ from any fresh record, so leftovers would show
        // when the key is occupied again. The reference is not used after the erase; the table is
        // asked anew.
        record.fOcclusionCullingEnabled = 7;
        record.fRenderQueue.push_back(nullptr);
        ASSERT_TRUE(octree.fCullings.Erase(2));
        EXPECT_EQ(octree.fCullings[2].fOcclusionCullingEnabled, c.occlusion) << "re-occupied: the prototype's";
        EXPECT_TRUE(octree.fCullings[2].fRenderQueue.empty());
    }
}

TEST_F(KeyTableTest, ResizeAddsEmptyEntriesAndNeverDropsUsedKeys)
{
    LogCapture log;
    KeyTable<bool> table;
    // Key 2 makes 5 entries, which the resize below extends to 40 without occupying any of the new
    // ones.
    table[2] = true;
    table.Resize(40);
    EXPECT_EQ(table.Size(), 40u);
    EXPECT_FALSE(table.Contains(30));
    // A single entry would cut off key 2, so the request is reported and the table stops at the
    // smallest size that keeps it, 2 + 1 = 3.
    table.Resize(1);
    EXPECT_EQ(table.Size(), 3u);
    EXPECT_TRUE(table.Contains(2));
    EXPECT_NE(log.Text().find("resize would drop used key 2"), std::string::npos);
}

TEST_F(KeyTableTest, RandomUseAndEraseMatchesAnOrderedSet)
{
    KeyTable<uint32_t> table;
    std::map<uint64_t, uint32_t> model;
    uint32_t seed = 12345;
    for (int step = 0; step < 5000; ++step) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform
        // and run.
        seed = seed * 1103515245u + 12345u;
        // Keys run from 0 to 199 and come from the bits above the lowest 8, because the low bits
        // of such a generator repeat after short periods. About one step in three erases.
        const uint64_t key = (seed >> 8) % 200;
        if ((seed >> 20) % 3 == 0) {
            // Erase must answer true exactly when the key was in use, which is when the map
            // removes one element.
            EXPECT_EQ(table.Erase(key), model.erase(key) == 1);
        } else {
            table[key] = static_cast<uint32_t>(step);
            model[key] = static_cast<uint32_t>(step);
        }
    }
    ASSERT_EQ(table.Count(), model.size());
    std::vector<uint64_t> expected;
    for (auto& [key, value] : model) {
        expected.push_back(key);
        EXPECT_EQ(table.EntryAt(key).value, value);
    }
    // The map is ordered by key, so equal lists show that the links kept key order through the
    // mixed insertions and erasures.
    EXPECT_EQ(Keys(table), expected);
    if (!model.empty()) {
        EXPECT_EQ(table.First(), model.begin()->first);
        EXPECT_EQ(table.Last(), model.rbegin()->first);
    }
}

TEST_F(KeyTableTest, CompactTableMakesRecordsOnFirstUseAndShrinksAfterTheLast)
{
    LogCapture log;
    CompactKeyTable<std::string> table;
    // The reference is held while keys 9, 1 and 50 are added, so the address checks below cover
    // several insertions.
    std::string& three = table[3];
    three = "three";
    table[9] = "nine";
    table[1] = "one";
    EXPECT_EQ(&table[3], &three) << "records keep their address while the table grows";
    table[50] = "fifty";
    EXPECT_EQ(&table[3], &three);
    EXPECT_EQ(table.Count(), 4u);
    std::vector<uint64_t> keys;
    // An explicit iterator is used because Key() is a member of the iterator, and a range-based
    // loop would hand out only what it points to.
    for (auto it = table.begin(); it != table.end(); ++it)
        keys.push_back(it.Key());
    EXPECT_EQ(keys, (std::vector<uint64_t>{1, 3, 9, 50}));

    table.Erase(50);
    EXPECT_EQ(table.Size(), 10u) << "just past the highest remaining record";
    table.Erase(3);
    EXPECT_EQ(table.Size(), 10u) << "not the last: no shrink";
    table.Erase(9);
    // Key 3 is already gone, so the shrink must step over its empty place down to key 1: 1 + 1 = 2
    // entries.
    EXPECT_EQ(table.Size(), 2u);
    table.Erase(1);
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Count(), 0u);
    table.Erase(77);  // nothing there
    // The whole sequence must stay silent, including the erase of key 77, which lies past the end
    // of an empty table.
    EXPECT_EQ(log.Text(), "");
}

TEST_F(KeyTableTest, CompactTableReportsSuspiciousAndNullKeysAndGoesOn)
{
    LogCapture log;
    CompactKeyTable<uint64_t> table;
    table[99998] = 1;
    EXPECT_EQ(log.Text(), "") << "99999 entries are still sane";
    // Needs 100000 entries, one more than the silent case above. The report does not refuse the
    // key: the record is still made.
    table[99999] = 2;
    EXPECT_TRUE(table.Contains(99999));
    EXPECT_NE(log.Text().find("sanity check Quorv::CompactKeyTable<unsigned long>::reserve#"), std::string::npos)
        << log.Text();
    table[kNullKey] = 5;
    EXPECT_EQ(*table.Find(0), 5u) << "the null key uses key 0";
    EXPECT_NE(log.Text().find("bad Quorv::CompactKeyTable<unsigned long>::operator []#"), std::string::npos);
}
