// The world-map continents of the route tests, loaded once per test program (a
// client table cannot be loaded twice): map 0's last row puts the world origin at
// (0.6597, 0.6198) of the picture, map 1's at (0.5, 0.5).
#pragma once

#include <gtest/gtest.h>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "TestClientDB.h"

inline void RouteTestLoadContinents() {
  if (g_worldMapContinentDB.IsLoaded()) return;
  dbtest::KdbcWriter w(WorldMapContinentRec::kColumnKinds);
  w.Row().I32(1).I32(0).I32(0).I32(0).I32(0).I32(0).F32(99.0f).F32(99.0f).F32(9.0f);
  w.Row().I32(2).I32(0).I32(0).I32(0).I32(0).I32(0).F32(10.0f).F32(-5.0f).F32(1.5f);
  w.Row().I32(3).I32(1).I32(0).I32(0).I32(0).I32(0).F32(0.0f).F32(0.0f).F32(1.0f);
  dbtest::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_worldMapContinentDB.LoadFrom(&file));
}
