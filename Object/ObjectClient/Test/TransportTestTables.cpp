/*
 * Builds the lift's key frames and the two ships' path nodes in memory and loads them into the
 * global tables, once per process.
 */
#include "TransportTestTables.h"

#include <gtest/gtest.h>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "TestClientDB.h"

void TransportTestLoadTables() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  dbtest::KdbcWriter keys(TransportAnimationRec::kColumnKinds);
  const float z[] = {0.0f, 8.0f, 0.0f};
  for (int i = 0; i < 3; ++i) keys.Row().I32(i + 1).I32(int32_t(TEST_LIFT_ENTRY)).I32(i * 5000).F32(0).F32(0).F32(z[i]);
  dbtest::Bytes keyBytes = keys.Build();
  CClientDBFile keyFile(keyBytes.data(), keyBytes.size());
  ASSERT_TRUE(g_transportAnimationDB.LoadFrom(&keyFile));
  dbtest::KdbcWriter nodes(TaxiPathNodeRec::kColumnKinds);
  // Runs on across both paths, so the second path's rows get ids 8 to 14 and no id repeats.
  int32_t id = 1;
  for (uint32_t path : {TEST_SHIP_PATH, TEST_SHIP_PATH_OTHER_MAP})
    for (int i = 0; i < 7; ++i)
      nodes.Row()
          .I32(id++)
          .I32(int32_t(path))
          .I32(i)
          .I32(path == TEST_SHIP_PATH ? 0 : 1)
          .F32(float(i) * 25.0f - 25.0f)
          .F32(50)
          .F32(3)
          .I32(0)
          .I32(0);
  // The nodes run from x -25 to 125, one step beyond each end of the 0 to 100 curve.
  dbtest::Bytes nodeBytes = nodes.Build();
  CClientDBFile nodeFile(nodeBytes.data(), nodeBytes.size());
  ASSERT_TRUE(g_taxiPathNodeDB.LoadFrom(&nodeFile));
}
