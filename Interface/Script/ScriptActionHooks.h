// What the player's-action script functions reach of the active player's code (a
// module above the game UI), as one table the program fills at start-up
// (ClientHooks). Every entry may be null: a missing entry answers "nothing there"
// (0, false) and a missing action does nothing, so the rows run against recording
// tables in tests.
//
// Main thread only.
#pragma once

#include <cstdint>

struct SCRIPTACTIONHOOKS {
  // ---- Cursor and items (the active player's inventory moves)
  void (*autoEquipCursorItem)(bool skipConfirmation);
  // The cursor's item into the active player's slot dstSlot.
  void (*placeCursorItem)(uint64_t item, uint64_t source, uint32_t sourceSlot, uint32_t dstSlot, bool skipConfirmation);
  // The pending equip number index, waiting for its bind confirmation.
  void (*resolvePendingEquip)(uint32_t index, bool accept);
  void (*replaceTradeEnchant)();

  // ---- Targeting, following and stance
  void (*toggleSheath)();
  // The spell the spell book keeps as the stuck spell (0 for none), and a cast of a
  // spell with no item and no target.
  uint32_t (*stuckSpell)();
  void (*castSpell)(uint32_t spell);

  // ---- Trade and death
  // Asks guid to trade (CMSG_INITIATE_TRADE): the trade module notes the request
  // and names the other player in ERR_INITIATE_TRADE_S once the name is known.
  void (*tradeInitiate)(uint64_t guid);
  void (*tradeSendBegin)();
  void (*tradeSendCancel)();
  // The stored resurrection offer (0 for none), its sickness flag, forgetting it.
  uint64_t (*resurrectOffer)();
  bool (*resurrectHasSickness)();
  void (*clearResurrectOffer)();
  // The active player uses the soulstone it carries.
  void (*useSoulstone)();
  // The spirit healer the player code stored when it asked to confirm the loss.
  uint64_t (*spiritHealer)();
  // The world is loaded (GetZonePVPInfo).
  bool (*worldLoaded)();
};

// Installs the table (copied); null restores the empty one.
void ScriptActionSetHooks(const SCRIPTACTIONHOOKS* hooks);
const SCRIPTACTIONHOOKS& ScriptActions();
