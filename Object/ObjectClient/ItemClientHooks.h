// What items and bags need of the code above the object layer (the game UI's
// windows and events, looting, the cursor, spells, the active player's code), as
// one table of functions the shell installs. Every entry may be null: the step it
// serves is skipped, and a question answers "no" (no banker, no cast item, no
// error). Tests install recorders. Main thread only.
#pragma once

#include <cstdint>

struct ITEMCLIENTHOOKS {
  // Game UI windows refreshed for an item or an entry: trade skills, crafts, action
  // bar counts, the quest log, the item's bag frame, a bag's frame, the bags'
  // cooldowns, the trade window's slot of an item (cleared or refreshed), the
  // character window.
  void (*tradeSkillUpdateList)(uint32_t arg);
  void (*craftUpdateList)();
  void (*actionBarUpdateItemCount)(uint32_t entry);
  void (*questLogUpdateItemCount)(uint32_t entry);
  void (*containerFrameUpdateItem)(uint64_t item);
  void (*containerFrameUpdateBag)(uint64_t bag);
  void (*containerFrameUpdateCooldowns)();
  void (*tradeFrameClearItem)(uint64_t item);
  void (*tradeFrameRefreshItem)(uint64_t item);
  void (*paperDollUpdateItem)(uint64_t item);
  // The game UI's state: the banker whose bank is open (0: closed), the object
  // being looted and its release, the item on the cursor and dropping it, the
  // object whose text shows and showing one (0 closes it), a game error with an
  // optional number argument.
  uint64_t (*bankerGUID)();
  uint64_t (*lootGetCurrent)();
  void (*lootReleaseCurrent)(uint32_t a, uint32_t b);
  uint64_t (*cursorGetItem)();
  void (*cursorClear)(uint32_t a);
  uint64_t (*itemTextGetObject)();
  void (*itemTextSetObject)(uint64_t guid);
  void (*displayGameError)(uint32_t error, int32_t number);

  // Spells: the item whose spell is being cast or targeted, cancelling the current
  // cast (two flag words and a reason), cancelling an aura, casting an item's spell
  // (whether the cast began), asking a quest giver (the item) for a quest.
  uint64_t (*spellGetCastItemGUID)();
  void (*spellCancelCurrent)(uint32_t flags, uint32_t flags2, uint32_t reason);
  void (*spellCancelAura)(uint32_t spell);
  bool (*spellCastSpell)(uint32_t spell, uint64_t item, uint64_t target);
  void (*questGiverQueryQuest)(uint64_t player, uint64_t item, uint32_t quest);

  // The player's code: the expiration times it holds for an item, the game error that forbids using an item (372 for
  // none), and opening, unwrapping, gift-wrapping and charter signatures.
  void (*playerApplyItemExpiration)(uint64_t player, uint64_t item);
  uint32_t (*playerCanUseItem)(uint64_t player, uint64_t item);
  void (*playerOpenItem)(uint64_t item);
  void (*playerUnwrapGift)(uint64_t item);
  void (*playerStartGiftWrap)(uint64_t item);
  void (*playerShowPetitionSignatures)(uint64_t item);
};
// Installs the table (copied); null restores the empty one.
void ItemClientSetHooks(const ITEMCLIENTHOOKS* hooks);
const ITEMCLIENTHOOKS& ItemClientHooks();
