/*
 * Tests the area tracker with the world, the network and the upper layers replaced by fakes. A
 * test fills s_world, which the fake world calls answer from, and runs an update; the messages
 * sent land in s_sent, and the sounds and texts land in s_calls as readable lines in call order.
 * The fixture installs the fakes, resets the tracker and clears both records before each test,
 * then removes the fakes afterwards. The area table is loaded once and shared by all tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "AreaList.h"
#include "AreaListHooks.h"
#include "AreaWorldDouble.h"
#include "Base/CDataStore.h"
#include "ClientDBRead.h"
#include "DBClient.h"
#include "MapDoodadDef.h"
#include "TestClientDB.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The world as the tracker sees it: the area at the player, whether it stands in a
// building, and the building's names and area records.
struct FakeWorld {
  int32_t areaId = 0;
  int32_t inMapObj = 0;
  // Found and name are set apart, so that a test can have a building found whose name is empty.
  bool rootFound = false;
  const char* rootName = nullptr;
  bool groupFound = false;
  const char* groupName = nullptr;
  int32_t groupIndex = 0;
  bool recordsFound = false;
  const WMOAreaTableRec* groupRecord = nullptr;
  const WMOAreaTableRec* rootRecord = nullptr;
};
FakeWorld s_world;
std::vector<Bytes> s_sent;
std::vector<std::string> s_calls;  // sounds and texts, in order

// A std::string must not be built from null, and the hooks may be handed null for no text.
std::string Text(const char* text) { return text ? text : "(none)"; }

// The lambdas capture nothing, as they must to become plain function pointers, so their answers
// come from the file's statics. Their order has to match the members of AREAWORLDDOUBLE.
const AREAWORLDDOUBLE kFakeCalls = {
    [](CMapEntity*) { return s_world.inMapObj; },
    [](const NQuorrel::C3Vector*) { return s_world.areaId; },
    [](CMapEntity*, const char** name) {
      *name = s_world.rootName;
      return s_world.rootFound;
    },
    [](CMapEntity*, const char** name, int32_t* index) {
      *name = s_world.groupName;
      *index = s_world.groupIndex;
      return s_world.groupFound;
    },
    [](CMapEntity*, const WMOAreaTableRec** group, const WMOAreaTableRec** root) {
      *group = s_world.groupRecord;
      *root = s_world.rootRecord;
      return s_world.recordsFound;
    },
    [](CDataStore* msg) {
      // Copies the bytes out, since the test compares them after the call has returned.
      s_sent.push_back(Bytes(msg->m_data, msg->m_data + msg->m_size));
      return int32_t(1);
    },
};

// Entries go by position in WORLDSOUNDHOOKS. The two nulls at the end are moving and removing an
// emitter, which these tests do not record.
const WORLDSOUNDHOOKS kSounds = {
    [](int32_t normal, int32_t under) {
      s_calls.push_back("reverb " + std::to_string(normal) + " " + std::to_string(under));
    },
    [](int32_t music, int32_t intro) {
      s_calls.push_back("music " + std::to_string(music) + " " + std::to_string(intro));
    },
    [](int32_t ambience) { s_calls.push_back("ambience " + std::to_string(ambience)); },
    [](int32_t id, const NQuorrel::C3Vector& at, int32_t file, float scale) {
      // Numbers are cut to int so that the line reads "at 5"; std::to_string on a float would
      // write six decimals.
      s_calls.push_back("play " + std::to_string(id) + " at " + std::to_string(int(at.x)) + " file " +
                        std::to_string(file) + " scale " + std::to_string(int(scale)));
      return true;
    },
    [](uint32_t id, const NQuorrel::C3Vector& at) {
      s_calls.push_back("emitter " + std::to_string(id) + " at " + std::to_string(int(at.x)));
      // Any non-null address serves as the handle; this one lets a test recognise it in the
      // doodad.
      return static_cast<void*>(&s_calls);
    },
    nullptr,
    nullptr,
};

const WORLDGAMEUIHOOKS kTexts = {
    [](int32_t zone, const char* text, const char* subzone, const char* name, int32_t inside) {
      s_calls.push_back("zone " + std::to_string(zone) + " " + Text(text) + " / " + Text(subzone) + " / " + Text(name) +
                        (inside ? " inside" : ""));
    },
    [](const char* text) { s_calls.push_back("minimap " + Text(text)); },
};

// Area rows: id, parent, flags, the five sound ids, the name.
struct Area {
  int32_t id, parent, flags;
  int32_t sounds[5];  // normal, under water, ambience, music, intro
  const char* name;
};
// Area 12 is a zone with all five sounds and 13 its subzone with music alone and flag 0x1. Area 14
// is a zone without sounds, 15 names a parent that has no row, and 16 lies under 13 without the
// flag itself.
const Area kAreas[] = {
    {12, 0, 0, {1, 2, 3, 4, 5}, "Sample Vale"}, {13, 12, 0x1, {0, 0, 0, 40, 0}, "Hut Hollow"},
    {14, 0, 0, {0, 0, 0, 0, 0}, "Far Field"},   {15, 99, 0x1, {0, 0, 0, 0, 0}, "Orphan"},
    {16, 13, 0, {0, 0, 0, 0, 0}, "Hut Porch"},
};

// The table is global and outlives each test, so it is filled on the first call only.
void LoadAreasOnce() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  const char* kinds = AreaTableRec::kColumnKinds;
  dbtest::KdbcWriter w(kinds);
  for (const Area& a : kAreas) {
    w.Row();
    // Each column of the row has to be written in order, with the type its kind asks for. Columns
    // 5 to 9 take the sounds, so column 7 gets sounds[2], the ambience; the name goes into all
    // string columns from 11 to 18.
    for (int c = 0; kinds[c]; ++c) {
      if (kinds[c] == 's')
        w.Str(c >= 11 && c < 19 ? a.name : "");
      else if (c == 0)
        w.I32(a.id);
      else if (c == 2)
        w.I32(a.parent);
      else if (c == 4)
        w.I32(a.flags);
      else if (c >= 5 && c <= 9)
        w.I32(a.sounds[c - 5]);
      else
        w.I32(0);
    }
  }
  Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_areaTableDB.LoadFrom(&file));
}

// The expected message: four fixed bytes, then the zone with its low byte first. Zone 14 gives 14,
// 0, 0, 0; the upper two bytes are fixed at 0, so zones must stay below 65536.
Bytes ZoneUpdate(uint32_t zone) { return {0xF2, 0x01, 0, 0, uint8_t(zone), uint8_t(zone >> 8), 0, 0}; }

// Needs five sounds, in the order used by Area; a shorter vector would be read past its end.
WMOAreaTableRec MapObjArea(int32_t flags, std::vector<int32_t> sounds) {
  WMOAreaTableRec r = {};
  r.m_col4 = sounds[0];
  r.m_col5 = sounds[1];
  r.m_col6 = sounds[2];
  r.m_col7 = sounds[3];
  r.m_col8 = sounds[4];
  r.m_col9 = flags;
  return r;
}

class AreaListTest : public ::testing::Test {
protected:
  void SetUp() override {
    LoadAreasOnce();
    AreaWorldDoubleSet(&kFakeCalls);
    WorldSetSoundHooks(&kSounds);
    WorldSetGameUIHooks(&kTexts);
    s_world = FakeWorld();
    AreaListReset();
    // Last, so that nothing the reset may have called is left in the records.
    Clear();
  }
  void TearDown() override {
    AreaWorldDoubleSet(nullptr);
    WorldSetSoundHooks(nullptr);
    WorldSetGameUIHooks(nullptr);
  }
  static void Clear() {
    s_sent.clear();
    s_calls.clear();
  }
  // The position is the same each time; the area comes from s_world, so moving the player means
  // changing areaId.
  void Update(int32_t mapId) {
    const NQuorrel::C3Vector at(1, 2, 3);
    AreaListUpdate(&at, mapId, m_player);
  }
  // Sets the group's answers only. The building's own name and records stay not found until a test
  // sets them.
  void Inside(int32_t groupIndex, const char* groupName) {
    s_world.inMapObj = 1;
    s_world.groupFound = true;
    s_world.groupIndex = groupIndex;
    s_world.groupName = groupName;
  }

  // Never read through: the fakes answer for it.
  CMapEntity* m_player = reinterpret_cast<CMapEntity*>(&m_storage);
  // Gives m_player a non-null address to point at.
  uint64_t m_storage = 0;
};

struct Step {
  const char* what;
  int32_t area, map;
  int32_t group;  // 0: outside, else inside that group
  std::vector<Bytes> sent;
  bool texts;  // the zone texts were handed on
};

// The steps build on each other, because the tracker is not reset between them. Area 13 reports
// its parent, zone 12, and going on to 12 itself sends 12 again since the subzone changed. Areas
// 0, 15 and 4000 leave the remembered place alone, which is why returning to 14 sends nothing.
TEST_F(AreaListTest, OneZoneUpdatePerChangeOfZoneSubzoneOrMapAndAFullOneAfterABuilding) {
  const Step steps[] = {
      {"the first update", 13, 0, 0, {ZoneUpdate(12)}, true},
      {"standing still", 13, 0, 0, {}, false},
      {"another subzone of the zone", 12, 0, 0, {ZoneUpdate(12)}, true},
      {"the same ids on another map", 12, 1, 0, {ZoneUpdate(12)}, true},
      {"another zone", 14, 1, 0, {ZoneUpdate(14)}, true},
      {"no area there", 0, 1, 0, {}, false},
      {"back where it was", 14, 1, 0, {}, false},
      {"an area whose parent has no row", 15, 1, 0, {}, false},
      {"an id beyond the table", 4000, 1, 0, {}, false},
      {"into a building", 14, 1, 3, {}, true},
      {"the same group", 14, 1, 3, {}, false},
      {"another group", 14, 1, 4, {}, true},
      {"out again: a full update", 14, 1, 0, {ZoneUpdate(14)}, true},
      {"standing still outside", 14, 1, 0, {}, false},
  };
  for (const Step& s : steps) {
    Clear();
    // A fresh world for each step, so that a building from the step before does not linger.
    s_world = FakeWorld();
    s_world.areaId = s.area;
    if (s.group) Inside(s.group, "Room");
    Update(s.map);
    EXPECT_EQ(s_sent, s.sent) << s.what;
    EXPECT_EQ(!s_calls.empty(), s.texts) << s.what;
  }
  // Leaving the world: the next update is never taken for an unchanged one.
  AreaListReset();
  // s_world still holds area 14 outside, as in the last step, so only the reset can cause this
  // update.
  Clear();
  Update(1);
  EXPECT_EQ(s_sent, std::vector<Bytes>{ZoneUpdate(14)});
}

// A zero in the subzone's sounds falls back to the zone's: 13 has {0, 0, 0, 40, 0} over {1, 2, 3,
// 4, 5}, which gives reverb 1 2, music 40 5 and ambience 3. For 14 the zeros are handed on as they
// are.
TEST_F(AreaListTest, TheSubzoneSoundsWinValueByValueAndTheTextsNameZoneAndSubzone) {
  s_world.areaId = 13;
  Update(0);
  EXPECT_EQ(s_calls,
            (std::vector<std::string>{"reverb 1 2", "music 40 5", "ambience 3",
                                      "zone 12 Sample Vale / Hut Hollow / Sample Vale", "minimap Hut Hollow"}));
  Clear();
  s_world.areaId = 14;
  Update(0);
  EXPECT_EQ(s_calls, (std::vector<std::string>{"reverb 0 0", "music 0 0", "ambience 0",
                                               "zone 14 Far Field / (none) / Far Field", "minimap Far Field"}));
}

struct InsideCase {
  const char* what;
  const char* rootName;
  const char* groupName;
  std::string zoneText;
  std::string minimap;
};

TEST_F(AreaListTest, InsideABuildingItsNamesTakeTheTexts) {
  const InsideCase cases[] = {
      {"named as the subzone, case aside: both texts stay", "hut hollow", "",
       "zone 12 Sample Vale / Hut Hollow / Sample Vale inside", "minimap Hut Hollow"},
      {"another name replaces the zone text and the group names the subzone", "Sample Hut", "Room",
       "zone 12 Sample Hut / Room / Sample Vale inside", "minimap Room"},
      {"without a group name no subzone is left", "Sample Hut", "", "zone 12 Sample Hut / (none) / Sample Vale inside",
       "minimap Sample Hut"},
      {"an empty building name changes nothing", "", "", "zone 12 Sample Vale / Hut Hollow / Sample Vale inside",
       "minimap Hut Hollow"},
  };
  // Only the ambience is set on the group, so ambience 7 must come from it and reverb 8 9 and
  // music 11 12 from the root.
  const WMOAreaTableRec group = MapObjArea(0, {0, 0, 7, 0, 0});
  const WMOAreaTableRec root = MapObjArea(0, {8, 9, 10, 11, 12});
  for (const InsideCase& c : cases) {
    // Area and group are the same in each case; without the reset the later ones would count as
    // standing still.
    AreaListReset();
    Clear();
    s_world.areaId = 13;
    Inside(2, c.groupName);
    s_world.rootFound = true;
    s_world.rootName = c.rootName;
    s_world.recordsFound = true;
    s_world.groupRecord = &group;
    s_world.rootRecord = &root;
    Update(0);
    EXPECT_TRUE(s_sent.empty()) << c.what << ": no zone update from inside";
    // An assertion that ends the test, because the lines below index five entries.
    ASSERT_EQ(s_calls.size(), 5u) << c.what;
    EXPECT_EQ(s_calls[0], "reverb 8 9") << c.what;
    EXPECT_EQ(s_calls[1], "music 11 12") << c.what;
    EXPECT_EQ(s_calls[2], "ambience 7") << c.what << ": the group's value first";
    EXPECT_EQ(s_calls[3], c.zoneText) << c.what;
    EXPECT_EQ(s_calls[4], c.minimap) << c.what;
  }
}

struct Breath {
  const char* what;
  int32_t area;
  bool inside, recordsFound;
  int32_t groupFlags, rootFlags;  // -1: no record
  bool shows;
};

// Outside, the area's flag 0x1 or its parent's decides, as 16 shows through 13. Inside, group flag
// 0x2 means the group decides and 0x1 is its answer: 0x3 shows and 0x2 does not, even against a
// root of 0x1. Otherwise the root's 0x1 counts. Without records nothing shows, although area 13
// has the flag.
TEST_F(AreaListTest, BreathShowsWhereTheAreaOrTheBuildingSaysSo) {
  const Breath cases[] = {
      {"an area with the flag", 13, false, false, -1, -1, true},
      {"an area without it", 12, false, false, -1, -1, false},
      {"a parent with the flag", 16, false, false, -1, -1, true},
      {"no area", 0, false, false, -1, -1, false},
      {"a group that decides: shows", 12, true, true, 0x3, 0, true},
      {"a group that decides: does not", 13, true, true, 0x2, 0x1, false},
      {"a group that does not decide: the root's", 12, true, true, 0x1, 0x1, true},
      {"no group record: the root's", 12, true, true, -1, 0x0, false},
      {"no records at all", 13, true, false, -1, -1, false},
  };
  for (const Breath& c : cases) {
    s_world = FakeWorld();
    s_world.areaId = c.area;
    s_world.inMapObj = c.inside ? 1 : 0;
    s_world.recordsFound = c.recordsFound;
    const WMOAreaTableRec group = MapObjArea(c.groupFlags, {0, 0, 0, 0, 0});
    const WMOAreaTableRec root = MapObjArea(c.rootFlags, {0, 0, 0, 0, 0});
    // With -1 the record is built but not handed out, so its flags are never seen.
    s_world.groupRecord = c.groupFlags >= 0 ? &group : nullptr;
    s_world.rootRecord = c.rootFlags >= 0 ? &root : nullptr;
    const NQuorrel::C3Vector at(1, 2, 3);
    EXPECT_EQ(AreaListShowsBreath(m_player, 0, &at), c.shows) << c.what;
  }
}

// A doodad's model events: "$DSO" plays once where the event is, "$DSL" starts the
// doodad's looping sound at the doodad, once.
TEST_F(AreaListTest, DoodadModelEventsPlayTheirSounds) {
  CMapDoodadDef doodad;
  doodad.m_position = NQuorrel::C3Vector(7, 0, 0);
  const NQuorrel::C3Vector event(5, 0, 0);
  // "$DSL35" comes while the doodad already holds the emitter of "$DSL34" and starts nothing; the
  // last three names match neither event. The doodad at 7 and the event at 5 show which position
  // each sound takes.
  for (const char* name : {"$DSO12", "$DSL34", "$DSL35", "$XYZ1", "$DS", ""})
    DoodadSoundEventCallback(name, event, &doodad, 0);
  EXPECT_EQ(s_calls, (std::vector<std::string>{"play 12 at 5 file -1 scale 1", "emitter 34 at 7"}));
  EXPECT_EQ(doodad.m_soundEmitter, &s_calls);
  // The handle is really the address of s_calls, so it is taken out before the doodad is
  // destroyed.
  doodad.m_soundEmitter = nullptr;
}

TEST_F(AreaListTest, AnUpdateWithoutThePlayersEntityIsFatal) {
  const NQuorrel::C3Vector at(1, 2, 3);
  // The call runs in a child process, and its error output has to contain "worldObject".
  EXPECT_DEATH(AreaListUpdate(&at, 0, nullptr), "worldObject");
}

}  // namespace

TEST_F(AreaListTest, AreaNamesComeWithTheirParentWhenAsked) {
  char name[64];
  EXPECT_EQ(AreaListGetAreaName(13, name, sizeof(name), true), 1);
  EXPECT_STREQ(name, "Hut Hollow, Sample Vale");
  EXPECT_EQ(AreaListGetAreaName(13, name, sizeof(name), false), 1);
  EXPECT_STREQ(name, "Hut Hollow");
  // No parent, or a parent the table lacks: the area's own name.
  EXPECT_EQ(AreaListGetAreaName(12, name, sizeof(name), true), 1);
  EXPECT_STREQ(name, "Sample Vale");
  EXPECT_EQ(AreaListGetAreaName(15, name, sizeof(name), true), 1);
  EXPECT_STREQ(name, "Orphan");
  // A size of 8 leaves room for seven characters and the terminator; a cut name still counts as
  // success.
  EXPECT_EQ(AreaListGetAreaName(13, name, 8, true), 1);
  EXPECT_STREQ(name, "Hut Hol");
  // An unknown id also empties the buffer, which held "Hut Hol" until now.
  EXPECT_EQ(AreaListGetAreaName(999, name, sizeof(name), true), 0);
  EXPECT_STREQ(name, "");
  // With no buffer, or one of size 0, the call fails even for an area that exists.
  EXPECT_EQ(AreaListGetAreaName(12, nullptr, 8, true), 0);
  EXPECT_EQ(AreaListGetAreaName(12, name, 0, true), 0);
}
