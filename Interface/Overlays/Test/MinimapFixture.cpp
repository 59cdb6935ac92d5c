/*
 * Puts the minimap into a known state for tests, with made-up map and point-of-interest tables and
 * a table of fake calls in place of the world's answers. The fakes read what they answer from
 * g_world and note there what they were asked, so a test sets its fields, runs minimap code and
 * then looks at the counters. SetUpMinimap is the entry point: it loads the tables on its first
 * run, and on every run resets g_world, the zoom state and the translations.
 */
#include "MinimapFixture.h"

#include "ClientDBRead.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "MinimapDouble.h"
#include "MinimapInternal.h"
#include "TestClientDB.h"

namespace minimaptest {

FakeWorld g_world;

namespace {

// Builds the rows from the record's own column kinds, so each cell is written with the type its
// column declares. Only the id and the name of kContinent carry data; kNamelessMap gets an empty
// name.
std::vector<uint8_t> MapTable() {
  const char* kinds = MapRec::kColumnKinds;
  dbtest::KdbcWriter w(kinds);
  for (int32_t id : {kContinent, kNamelessMap}) {
    w.Row();
    for (int c = 0; kinds[c]; ++c) {
      if (c == 0)
        w.I32(id);
      else if (kinds[c] == 's')
        w.Str(c == 1 && id == kContinent ? "Sample" : "");
      else
        w.I32(0);
    }
  }
  return w.Build();
}

struct POI {
  int32_t id, importance, continent, flags;
  float x, y;
  const char* name;
};
// Seen from the origin at outdoor zoom 3 (view 133.33 yards, 106.67 inside): all out of
// view. The list takes the table from its last record to its first.
const POI kPOIs[] = {
    {1, 2, kPOIContinent, 0x3, 110.0f, 0.0f, "Shed"},   {2, 0, kPOIContinent, 0x3, 0.0f, 600.0f, "Tower"},
    {3, 1, kPOIContinent, 0x3, -150.0f, 0.0f, "Well"},  {4, 1, kPOIContinent, 0x3, 0.0f, -200.0f, "Mill"},
    {5, 1, kPOIContinent2, 0x3, 0.0f, -200.0f, "Mill"}, {6, 1, kPOIContinent2, 0x3, -150.0f, 0.0f, "Well"},
    {7, 0, kPOIContinent2, 0x3, 0.0f, 600.0f, "Tower"}, {8, 2, kPOIContinent2, 0x3, 110.0f, 0.0f, "Shed"},
    {9, 0, kContinent, 0x2, 1.0f, 1.0f, "Unlisted"},
};

// Only the columns picked out by number carry a point's data; the others get zero or an empty
// string. String columns are sorted out first, so the numeric branches never see one.
std::vector<uint8_t> POITable() {
  const char* kinds = AreaPOIRec::kColumnKinds;
  dbtest::KdbcWriter w(kinds);
  for (const POI& p : kPOIs) {
    w.Row();
    for (int c = 0; kinds[c]; ++c) {
      if (kinds[c] == 's')
        w.Str(c == 10 ? p.name : "");
      else if (c == 0)
        w.I32(p.id);
      else if (c == 1)
        w.I32(p.importance);
      else if (c == 4)
        w.F32(p.x);
      else if (c == 5)
        w.F32(p.y);
      else if (c == 7)
        w.I32(p.continent);
      else if (c == 8)
        w.I32(p.flags);
      else
        w.I32(0);
    }
  }
  return w.Build();
}

// The tables and the script system are set up once per process and shared by all tests, so a test
// that changes them affects those that run later.
void LoadTablesOnce() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  FrameScript_Initialize();
  std::vector<uint8_t> map = MapTable();
  CClientDBFile mapFile(map.data(), map.size());
  g_mapDB.LoadFrom(&mapFile);
  std::vector<uint8_t> pois = POITable();
  CClientDBFile poiFile(pois.data(), pois.size());
  g_areaPOIDB.LoadFrom(&poiFile);
}

const char* s_eventNames[EVENT_MINIMAP_UPDATE_ZOOM + 1];

// The entries are matched by position, so their order has to follow the fields of MINIMAPDOUBLE.
const MINIMAPDOUBLE kFakeCalls = {
    [](CMapEntity*) { return g_world.inMapObject; },
    [](CMapEntity*, int32_t* id, uint32_t* hash, int32_t* group) {
      *id = g_world.mapObjId;
      *hash = g_world.nameHash;
      *group = g_world.group;
      return true;
    },
    [](CMapEntity*, NQuorrel::C44Matrix* world, NQuorrel::C44Matrix* inverse) {
      // Counts calls, so a test can tell how often the matrices were asked for. Either output may
      // be null.
      ++g_world.matrixCalls;
      if (world) *world = g_world.world;
      if (inverse) *inverse = NQuorrel::C44Matrix();
      return true;
    },
    [](CMapEntity*, const char** name) {
      *name = g_world.fileName;
      return true;
    },
    [](CMapEntity*, const NQuorrel::CAaBox&, MAPOBJMINIMAPQUAD* quads, uint32_t capacity, uint32_t* count) {
      *count = 0;
      // Quads beyond the caller's capacity are dropped, and count reports those written, not those
      // available.
      for (const MAPOBJMINIMAPQUAD& q : g_world.quads)
        if (*count < capacity) quads[(*count)++] = q;
      return true;
    },
    [](const char* name) {
      // The handle is just the number of textures created so far: the first is 1, the second 2, so
      // it is never null. It must not be dereferenced.
      g_world.created.push_back(name);
      return reinterpret_cast<HTEXTURE>(uintptr_t(g_world.created.size()));
    },
    [](HTEXTURE) { ++g_world.released; },
    [](HTEXTURE) { return g_world.ready; },
};

}  // namespace

// Mixes ordinary lines with awkward ones: the same tile again in capitals with another target, an
// entry on a "dir:" line, a line without a tab, a target name with 40 digits, and a last line with
// no line break.
const char* TranslationFixture() {
  return "dir: Sample\r\n"
         "Sample\\map30_32.qep\ta30_32.qep\r\n"
         "Sample\\map31_32.qep\ta31_32.qep\r\n"
         "Sample\\map30_33.qep\ta30_33.qep\r\n"
         "Sample\\map31_33.qep\ta31_33.qep\r\n"
         "SAMPLE\\MAP31_33.QEP\tb31_33.qep\r\n"
         "dir:Sample\\map40_40.qep\tnever.qep\r\n"
         "Sample\\map41_41.qep without a tab\r\n"
         "wmo\\Sample\\Hut_000_01_02.qep\thut0.qep\r\n"
         "wmo\\Sample\\Hut_001_00_00.qep\t0123456789012345678901234567890123456789.qep\r\n"
         "Sample\\map50_50.qep\tlast.qep";
}

void SetUpMinimap() {
  LoadTablesOnce();
  // Every slot gets a placeholder first, so no name in the table is null; only the zoom event
  // needs its real one.
  for (const char*& name : s_eventNames) name = "EVENT";
  s_eventNames[EVENT_MINIMAP_UPDATE_ZOOM] = "MINIMAP_UPDATE_ZOOM";
  FrameScript_SetEventNames(s_eventNames, EVENT_MINIMAP_UPDATE_ZOOM + 1);
  MinimapDoubleSet(&kFakeCalls);
  // Replaced before MinimapLeaveWorld, so whatever the fakes note during that call is already in
  // the new g_world when the test begins.
  g_world = FakeWorld();
  MinimapLeaveWorld();
  g_minimap.indoors = 0;
  // Zoom 3 is the level the distances in kPOIs were chosen for; another value would change which
  // points are in view.
  g_minimap.zoom = 3;
  g_minimap.insideZoom = 3;
  g_minimap.cellBox = {};
  MinimapParseTranslations(TranslationFixture());
}

}  // namespace minimaptest
