// The combat log's lines for item enchantments gained and lost. A line whose item
// record is not cached yet waits in a queue until the record cache answers; the
// queue holds at most kMaxPending lines (the oldest goes), so a peer naming ever
// new items cannot grow it.
#include <cstring>

#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIFormat.h"
#include "ObjectClasses.h"
#include "SStr.h"
#include "UnitCombatLog.h"
#include "UnitCombatLogInternal.h"
#include "UnitCombatLogMessages.h"

namespace {

// Capacity of the buffer in WriteLine, the terminating null included.
const uint32_t kLineChars = 256;
const uint32_t kTokenChars = 64;
const uint32_t kChatEnchant = 67;
// Tested against m_col23 of the enchantment row. A row with this bit gets no name from
// EnchantmentName, and so no line.
const int32_t kEnchantNoLine = 0x2;
const uint32_t kMaxPending = 256;

// One line held back until its item record arrives. A caster of 0 marks a removal and a nonzero
// caster marks a gain; CombatLogOnItemRecord picks the writer by that test alone, so a gain must
// not be stored without its caster.
struct ENCHANTMENTLOGDESC {
  uint32_t item;
  uint64_t owner;
  uint64_t caster;
  uint32_t enchantment;
  bool spellFlag;
};

// Entries 0 to s_pendingCount - 1 are live and stand oldest first. Slots past the count may hold
// stale copies, so loops must stop at the count.
ENCHANTMENTLOGDESC s_pending[kMaxPending];
uint32_t s_pendingCount = 0;

// Adapter with the signature the item cache calls. It passes on just the item key, since the
// details of the waiting lines are in s_pending.
int32_t OnItemRecord(uint32_t key, const uint64_t*, uintptr_t, int32_t) {
  CombatLogOnItemRecord(int32_t(key));
  return 1;
}

bool Queued(uint32_t item) {
  for (uint32_t i = 0; i < s_pendingCount; ++i)
    if (s_pending[i].item == item) return true;
  return false;
}

// The cached record of item; without one the record is asked for (once while any
// line of the item waits).
const ItemStats_C* ItemRecord(uint32_t item, bool ask) {
  if (const ItemStats_C* rec = g_itemCache.GetRecord(int32_t(item), nullptr, nullptr, 0)) return rec;
  // The request goes out while no line of the item is queued yet, so callers must call this before
  // Queue. The cache may also hand back a record here, in which case nothing is queued.
  if (ask && !Queued(item)) return g_itemCache.GetRecord(int32_t(item), nullptr, OnItemRecord, 0);
  return nullptr;
}

void Queue(const ENCHANTMENTLOGDESC& desc) {
  if (s_pendingCount == kMaxPending) {
    uint32_t dropped = s_pending[0].item;
    memmove(&s_pending[0], &s_pending[1], sizeof(s_pending[0]) * (kMaxPending - 1));
    // The count drops before Queued runs, so the stale copy left in the last slot by the move is
    // not taken for a waiting line.
    --s_pendingCount;
    if (!Queued(dropped)) g_itemCache.CancelCallback(int32_t(dropped), OnItemRecord, 0);
  }
  s_pending[s_pendingCount++] = desc;
}

// The enchantment's localised name, or null when its row is absent or hidden.
const char* EnchantmentName(uint32_t enchantment) {
  const SpellItemEnchantmentRec* rec = g_spellItemEnchantmentDB.GetRecord(int32_t(enchantment));
  if (!rec || (rec->m_col23 & kEnchantNoLine)) return nullptr;
  const char* name = rec->m_col13[CombatLogLocale()];
  // A row without text gives an empty string, because null is kept to mean that no line is to be
  // written.
  return name ? name : "";
}

const char* ItemName(const ItemStats_C* rec) { return rec->m_name[0] ? rec->m_name[0] : ""; }

// The line of token in at most 256 characters, or the missing-string warning.
void WriteLine(const char* token, uint32_t chatType, const COMBATLOGARGS& args) {
  // A suppressed chat type leaves before the text lookup, so it does not produce the
  // missing-string warning either.
  if (chatType == COMBATLOG_NO_CHAT_TYPE) return;
  char line[kLineChars];
  const char* format = FrameScript_GetText(token, -1, 0);
  if (format && *format)
    CombatLogFormatArgs(line, sizeof(line), format, args);
  else
    GameUIFormat(line, sizeof(line), "Warning, string %s not found in stringfile.", "S", token);
  CombatLogWriteText(chatType, line);
}

}  // namespace

// The retry flag is true when CombatLogOnItemRecord replays a queued line. A retry neither asks
// for the record nor queues again, so a line waits at most once.
void CombatLogWriteEnchantRemoved(uint32_t item, uint64_t ownerGuid, uint32_t enchantment, bool retry) {
  if (!ownerGuid) return;
  uint32_t aff = AFFILIATION_NONE;
  CGObject_C* owner = nullptr;
  // Range is tested again on a retry, so a line queued in range is dropped if its owner has left
  // by the time the record arrives.
  if (!CombatLogInRange(ownerGuid, &aff, &owner, false)) return;
  const char* enchantName = EnchantmentName(enchantment);
  if (!enchantName) return;
  const ItemStats_C* rec = ItemRecord(item, !retry);
  if (!rec) {
    if (!retry) Queue({item, ownerGuid, 0, enchantment, false});
    return;
  }
  bool self = aff == AFFILIATION_SELF;
  COMBATLOGARGS args;
  args.S(enchantName);
  // Argument order is enchantment, owner, item; the self text has no owner, so that argument is
  // left out rather than passed empty.
  if (!self) args.S(CombatLogGetObjectName(ownerGuid));
  args.S(ItemName(rec));
  WriteLine(self ? "ITEMENCHANTMENTREMOVESELF" : "ITEMENCHANTMENTREMOVEOTHER", kChatEnchant, args);
}

void CombatLogWriteEnchantAdded(uint32_t item, uint64_t ownerGuid, uint64_t casterGuid, uint32_t enchantment,
                                bool spellFlag, bool retry) {
  uint32_t casterAff = AFFILIATION_NONE, ownerAff = AFFILIATION_NONE;
  CGObject_C *casterObject = nullptr, *ownerObject = nullptr;
  CGUnit_C *caster = nullptr, *owner = nullptr;
  if (!CombatLogPairInRange(casterGuid, &casterAff, &casterObject, &caster, ownerGuid, &ownerAff, &ownerObject,
                            &owner) ||
      !caster || !owner)
    return;
  // The enchantment is checked before the item, so a hidden or unknown one causes no record
  // request and takes no queue slot.
  const char* enchantName = EnchantmentName(enchantment);
  if (!enchantName) return;
  const ItemStats_C* rec = ItemRecord(item, !retry);
  if (!rec) {
    if (!retry) Queue({item, ownerGuid, casterGuid, enchantment, spellFlag});
    return;
  }
  bool casterSelf = casterAff == AFFILIATION_SELF, ownerSelf = ownerAff == AFFILIATION_SELF;
  char token[kTokenChars];
  // The caster's side comes first: the player enchanting someone else's item gives
  // ITEMENCHANTMENTADDSELFOTHER. The longest result has 28 characters, well inside the 64.
  SStrPrintf(token, sizeof(token), "ITEMENCHANTMENTADD%s%s", casterSelf ? "SELF" : "OTHER",
             ownerSelf ? "SELF" : "OTHER");
  COMBATLOGARGS args;
  if (!casterSelf) args.S(CombatLogUnitName(caster));
  args.S(enchantName);
  if (!ownerSelf) args.S(CombatLogUnitName(owner));
  args.S(ItemName(rec));
  WriteLine(token, spellFlag ? CombatLogSpellBuffChatType(casterAff, ownerAff) : kChatEnchant, args);
}

void CombatLogOnItemRecord(int32_t itemId) {
  uint32_t item = uint32_t(itemId);
  // If the record is still absent, the lines stay queued and nothing is written.
  if (!item || !g_itemCache.GetRecord(itemId, nullptr, nullptr, 0)) return;
  // Latest first; the entries written leave the queue.
  for (uint32_t i = s_pendingCount; i-- > 0;) {
    // The count is compared again because writing a line runs other code that may shorten the
    // queue while this loop is under way.
    if (i >= s_pendingCount || s_pending[i].item != item) continue;
    // The entry is copied first, since the move below overwrites its slot.
    ENCHANTMENTLOGDESC desc = s_pending[i];
    // Closes the gap: with five entries and i at 2, the two entries after it move down one place.
    memmove(&s_pending[i], &s_pending[i + 1], sizeof(s_pending[0]) * (s_pendingCount - i - 1));
    --s_pendingCount;
    if (desc.caster)
      CombatLogWriteEnchantAdded(desc.item, desc.owner, desc.caster, desc.enchantment, desc.spellFlag, true);
    else
      CombatLogWriteEnchantRemoved(desc.item, desc.owner, desc.enchantment, true);
  }
}

uint32_t CombatLogPendingEnchantmentCount() { return s_pendingCount; }

void CombatLogClearPendingEnchantments() {
  while (s_pendingCount) {
    // Popping before the Queued test cancels a request once, with the item's last line. For items
    // A, B, A the first pop leaves A's request alone, the second cancels B's and the third cancels
    // A's.
    uint32_t item = s_pending[--s_pendingCount].item;
    if (!Queued(item)) g_itemCache.CancelCallback(int32_t(item), OnItemRecord, 0);
  }
}
