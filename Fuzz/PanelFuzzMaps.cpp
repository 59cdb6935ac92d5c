// The panels' fuzzer families of the maps: "taxi" hands SMSG_SHOWTAXINODES and
// SMSG_ACTIVATETAXIREPLY bodies to the active player's handlers, which open and close
// the taxi map over a small TaxiNodes table, then reads every node through the map's
// script functions; "zmp" reads an area grid cut to the input's length and one made
// whole by repeating the input, then looks up the zone under points of the continent.
#include <cstring>
#include <utility>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientDBRead.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FuzzOsFiles.h"
#include "KdbcWriter.h"
#include "MapFramesInstall.h"
#include "MapFramesTestJoins.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "PanelFuzzFamily.h"
#include "PlayerRequests.h"
#include "ScriptEvents.h"
#include "TaxiMapDouble.h"
#include "TaxiMapFrame.h"
#include "WorldMap.h"
#include "WorldMapInternal.h"

namespace {

using Row = std::vector<std::pair<size_t, const char*>>;

// A table from rows of (column, text): texts with a '.' are floats. A table another
// family loaded first is kept.
template <class Rec>
void Load(KelClientDB<Rec>& db, const std::vector<Row>& rows) {
  if (db.IsLoaded()) return;
  KdbcWriter w(Rec::kColumnKinds);
  for (const Row& row : rows) {
    w.Row();
    for (size_t c = 0; c < w.Kinds().size(); ++c) {
      const char* value = nullptr;
      for (const auto& v : row)
        if (v.first == c) value = v.second;
      if (w.Kinds()[c] == 's')
        w.Str(value ? value : "");
      else if (value && strchr(value, '.'))
        w.F32(strtof(value, nullptr));
      else
        w.I32(value ? int32_t(strtol(value, nullptr, 0)) : 0);
    }
  }
  KdbcWriter::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  db.LoadFrom(&file);
}

int32_t FuzzSetup(int32_t, uint64_t, uint64_t, TAXIRECT* rect) {
  TaxiMapFitRect(rect);
  return 1;
}

const TAXIMAPDOUBLE kRoute = {
    FuzzSetup,
    [](int32_t node) { return node % 4; },
    [](int32_t from, int32_t to) { return uint32_t(from + to); },
    [](int32_t from, int32_t to) { return int32_t((from ^ to) & 1); },
    [] { return HTEXTURE(nullptr); },
    [](float, float) { return HMODEL(nullptr); },
};

void RunTaxi(const uint8_t* data, size_t size) {
  static bool s_ready = false;
  if (!s_ready) {
    PanelFuzzStartScripts();
    // Nodes on map 0 (one off the world, two at one spot), one on map 1.
    Load(g_taxiNodesDB, {{{0, "1"}, {1, "0"}, {2, "100.0"}, {3, "200.0"}, {5, "A"}},
                         {{0, "2"}, {1, "0"}, {2, "1100.0"}, {3, "-800.0"}, {5, "B"}},
                         {{0, "3"}, {1, "1"}, {2, "0.0"}, {3, "0.0"}, {5, "C"}},
                         {{0, "4"}, {1, "0"}, {2, "20000.0"}, {3, "0.0"}, {5, "D"}},
                         {{0, "5"}, {1, "0"}, {2, "100.0"}, {3, "200.0"}},
                         {{0, "64"}, {1, "0"}, {2, "-17066.666"}, {3, "17066.666"}, {5, "E"}}});
    MapFramesTestInstall();
    TaxiMapDoubleSet(&kRoute);
    TaxiMapFrameRegisterScriptFunctions();
    s_ready = true;
  }
  if (size < 1) return;
  std::vector<uint8_t> body(data + 1, data + size);
  CDataStore msg;
  if (data[0] & 1) {
    uint32_t result = 0;
    if (body.size() >= 4) memcpy(&result, body.data(), 4);
    PlayerOnShowTaxiNodes(PanelFuzzBorrow(msg, body.data(), body.size()));
    PlayerOnActivateTaxiReply(result);
  } else {
    PlayerOnShowTaxiNodes(PanelFuzzBorrow(msg, body.data(), body.size()));
  }
  FrameScript_ExecuteText(
      "for i = 0, NumTaxiNodes() + 1 do if i >= 1 and i <= NumTaxiNodes() then TaxiNodeName(i) TaxiNodePosition(i) "
      "TaxiNodeCost(i) TaxiNodeGetType(i) end TakeTaxiNode(i) end TaxiGetTexCoords()",
      "fuzz");
  TaxiMapClose();
  NpcInteractionEnd();
}

void RunZmp(const uint8_t* data, size_t size) {
  static bool s_ready = false;
  if (!s_ready) {
    // A town inside the vale, the vale and a zone without a map entry.
    Load(g_areaTableDB, {{{0, "10"}, {11, "Vale"}}, {{0, "11"}, {2, "10"}, {11, "Town"}}, {{0, "12"}}});
    Load(g_worldMapAreaDB,
         {{{0, "1"}, {1, "0"}, {3, "North"}, {4, "4000.0"}, {5, "-4000.0"}, {6, "6000.0"}, {7, "-6000.0"}},
          {{0, "2"}, {1, "0"}, {2, "10"}, {3, "Vale"}, {4, "1500.0"}, {5, "-1500.0"}},
          {{0, "3"}, {1, "0"}, {2, "11"}, {3, "Town"}}});
    s_ready = true;
  }
  WORLDMAPSTATE& s = WorldMapState();
  s.continents.SetCount(1);
  WorldMapContinentInfo& c = s.continents[0];
  c.mapId = 0;
  c.areaId = 1;
  WorldMapReadGrid(c, data, uint32_t(size));
  if (size) {
    std::vector<uint8_t> whole(WORLDMAP_ZMP_BYTES);
    for (size_t i = 0; i < whole.size(); ++i) whole[i] = data[i % size];
    WorldMapReadGrid(c, whole.data(), uint32_t(whole.size()));
  }
  s.continent = 0;
  s.zone = -1;
  for (int i = 0; i <= 16; ++i) WorldMapZoneAtPoint(float(i) / 16.0f, float(16 - i) / 16.0f);
  s.continent = -1;
  s.continents.Clear();
}

const bool s_taxi = PanelFuzzRegister("taxi", RunTaxi);
const bool s_zmp = PanelFuzzRegister("zmp", RunZmp);

}  // namespace
