// The content builders' fixture: the tooltip fixture with the tables, the objects
// shown in a real object manager (the active player is 0x1), global strings that
// echo their key and arguments ("DAMAGE_TEMPLATE %d %d" shows "DAMAGE_TEMPLATE 8
// 12"), and an owned tooltip of 30 lines.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DBServerRecords.h"
#include "Net/NetClient.h"
#include "TooltipTestSupport.h"
#include "TooltipTestTables.h"
#include "UpdateBuilder.h"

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
  // An object enters the object manager: type id 1 item, 3 creature, 4 player, 5
  // game object, 7 corpse, with words by absolute index.
  void Spawn(uint64_t guid, uint8_t typeId, const testupdate::Fields& words = {});
  // Words of a present object change.
  void Set(uint64_t guid, const testupdate::Fields& words);
  // The object leaves the object manager.
  void Remove(uint64_t guid);
  // A player's name (the name cache's record).
  static void NamePlayer(uint64_t guid, const char* name);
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
