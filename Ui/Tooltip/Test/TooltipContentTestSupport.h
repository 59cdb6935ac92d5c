// The content builders' fixture: the tooltip fixture with the tables, a world of
// fake objects behind the builders' table (the active player, 0x1, is a player in a
// real object manager too, whose words are the fake one's), global strings that echo their key and
// arguments ("DAMAGE_TEMPLATE %d %d" shows "DAMAGE_TEMPLATE 8 12"), and an owned
// tooltip of 30 lines.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DBServerRecords.h"
#include "Net/NetClient.h"
#include "TooltipObjectHooks.h"
#include "TooltipTestSupport.h"
#include "TooltipTestTables.h"

struct FakeObject {
  uint32_t mask = 0;
  std::map<uint32_t, uint32_t> words;  // by absolute index
  std::string name;
};

struct ContentWorld {
  std::map<uint64_t, FakeObject> objects;
  bool itemBound = false;
  uint32_t durationLeft = 0;
  std::map<uint32_t, uint32_t> enchantLeft;
  std::string subName;
  uint32_t creatureType = 0, family = 0, personality = 0;
  std::string title;
  std::map<uint64_t, TOOLTIPPARTYDATA> party;
  const LockRec* lock = nullptr;
  bool lockUnsatisfied = false;
  TOOLTIPLOCKCHECK lockCheck = {};
  bool lockActionApplies = true;
};

extern ContentWorld g_content;

// An item record: the given fields, every other 0; the names and description are
// copied by the cache.
struct ItemSpec {
  int32_t id;
  const char* name;
  uint32_t itemClass = 0, subclass = 0, quality = 1, inventoryType = 0;
};
ItemStats_C MakeItem(const ItemSpec& spec);
void CacheItem(int32_t id, const ItemStats_C& record);

class TooltipContentTest : public TooltipTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // Every line: "left" or "left | right", each followed by "#rrggbb" of its colour.
  std::vector<std::string> TipLines() const;
  // A present object of the type mask with words by absolute index.
  FakeObject& AddObject(uint64_t guid, uint32_t mask, const std::string& name = "");
  // A global string (the echo texts are set for every key the builders use).
  void SetText(const char* key, const char* text);
  // Ends the object manager's world early: no active player from then on.
  void LeaveWorld();
  // The active player learns a spell (into its book's first slot of the spell's book).
  static void Learn(int32_t spell);

  NetClient m_client;
  bool m_inWorld = false;
};

// The colour as "#rrggbb".
std::string ColorName(const CImVector& color);
