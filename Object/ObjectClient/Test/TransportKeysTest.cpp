/*
 * Checks how an entry's key frames are found in the animation table and turned into an offset for
 * a given time. Each test builds its own in-memory table, looks up entry 5 and evaluates the keys
 * it got; a null result from the lookup means success.
 */
#include "TransportKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "TestClientDB.h"

namespace {

struct Key {
  int32_t entry, time;
  float x, y, z;
};

// Row ids follow the order of the list, so a case can present its keys out of time order.
void Load(KelClientDB<TransportAnimationRec>* table, const std::vector<Key>& keys) {
  dbtest::KdbcWriter w(TransportAnimationRec::kColumnKinds);
  int32_t id = 1;
  for (const Key& k : keys) w.Row().I32(id++).I32(k.entry).I32(k.time).F32(k.x).F32(k.y).F32(k.z);
  dbtest::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(table->LoadFrom(&file));
}

const float IDENTITY[4] = {0.0f, 0.0f, 0.0f, 1.0f};

TEST(TransportKeys, OffsetBlendsTheKeysAroundTheCycleTime) {
  KelClientDB<TransportAnimationRec> table;
  // The rows of entries 3 and 6 carry other offsets, which would show if the lookup strayed past
  // its own entry.
  Load(&table, {{3, 0, 0, 0, 9}, {5, 0, 0, 0, 0}, {5, 5000, 0, 0, 8}, {5, 10000, 0, 0, 0}, {6, 0, 1, 1, 1}});
  TransportKeys k;
  ASSERT_EQ(TransportKeysFind(table, 5, &k), nullptr);
  EXPECT_EQ(k.m_numKeys, 3u);
  struct Case {
    uint32_t time;
    // Times wrap at the last key's 10000: 12500 becomes 2500, halfway from 0 to 8. At 9999 the
    // blend leaves 8 * 1 / 5000 = 0.0016.
    float z;
  } cases[] = {{12500, 4.0f}, {10000, 0.0f}, {5000, 8.0f}, {7500, 4.0f}, {9999, 0.0016f}, {2500, 4.0f}, {0, 0.0f}};
  for (const Case& c : cases) EXPECT_NEAR(TransportKeysOffsetAt(k, c.time, IDENTITY).z, c.z, 1e-3f) << c.time;
}

TEST(TransportKeys, RotationTurnsTheOffset) {
  KelClientDB<TransportAnimationRec> table;
  // Equal keys make the blend constant, leaving the rotation as the only influence.
  Load(&table, {{5, 0, 1, 0, 0}, {5, 100, 1, 0, 0}});
  TransportKeys k;
  ASSERT_EQ(TransportKeysFind(table, 5, &k), nullptr);
  const float quarter[4] = {0.0f, 0.0f, std::sin(0.7853982f), std::cos(0.7853982f)};  // 90 degrees about z
  NQuorrel::C3Vector p = TransportKeysOffsetAt(k, 50, quarter);
  EXPECT_NEAR(p.x, 0.0f, 1e-6f);
  EXPECT_NEAR(p.y, 1.0f, 1e-6f);
  EXPECT_NEAR(p.z, 0.0f, 1e-6f);
}

TEST(TransportKeys, BadRowsAreRefused) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
  } cases[] = {
      {"none", {{4, 0, 0, 0, 0}, {6, 0, 0, 0, 0}}},
      {"one", {{5, 0, 0, 0, 0}, {6, 0, 0, 0, 0}}},
      {"not from 0", {{5, 100, 0, 0, 0}, {5, 200, 0, 0, 1}}},
      {"going back", {{5, 0, 0, 0, 0}, {5, 300, 0, 0, 1}, {5, 200, 0, 0, 2}}},
      {"cycle 0", {{5, 0, 0, 0, 0}, {5, 0, 0, 0, 1}}},
  };
  for (const Case& c : cases) {
    KelClientDB<TransportAnimationRec> table;
    Load(&table, c.keys);
    TransportKeys k;
    EXPECT_NE(TransportKeysFind(table, 5, &k), nullptr) << c.what;
    EXPECT_EQ(k.m_numKeys, 0u) << c.what;
    // Even after a refused lookup the keys can be evaluated, giving a zero offset.
    EXPECT_EQ(TransportKeysOffsetAt(k, 1234, IDENTITY).z, 0.0f) << c.what;
  }
}

}  // namespace
