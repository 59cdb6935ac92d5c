/*
 * Opens and closes the bank window and sells bank bag slots to the active player. BankFrameSetNpc
 * moves s_banker, which marks the window as open, together with the NPC interaction and the script
 * events. The count of bought slots isn't stored here but read from the player's fields, and a
 * field handler tells scripts when it changes. BankFrameEnterWorld installs that handler on the
 * player kept in s_watched, and BankFrameLeaveWorld removes it.
 */
#include "BankFrame.h"

#include "Base/CDataStore.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUI.h"
#include "GameUIServices.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectMirror.h"
#include "PlayerWords.h"

namespace {

enum : uint32_t { kEventBankFrameOpened = 320, kEventBankFrameClosed = 321, kEventBankSlotsChanged = 322 };
const float kBankReachSq = 30.8642f;
const uint32_t kMaxBankBagSlots = 6;
const uint32_t kErrInsufficientFunds = 247;
// Byte 2 of PLAYER_BYTES_2 counts the bought slots.
const uint32_t kSlotsOffset = PLAYER_BYTES_2 * 4 + 2;

uint64_t s_banker;
uint64_t s_watched;

int32_t BankBagSlotsChanged(uint64_t, uint32_t, uint32_t, const void*, void*) {
  FrameScript_SignalEvent(kEventBankSlotsChanged);
  return 1;
}

CGPlayer_C* Player() {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  return player && player->m_playerData ? player : nullptr;
}

int Script_BankButtonIDToInvSlotID(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: BankButtonIDToInvSlotID(buttonID)");
  int32_t button = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1));
  // Button 1 gives 40, or 60 when a numeric second argument is passed. Adding in double keeps a
  // saturated button number from overflowing.
  FrameScriptApi_PushNumber(L, double(button) + (FrameScriptApi_IsNumber(L, 2) ? 59 : 39));
  return 1;
}

int Script_GetNumBankSlots(lua_State* L) {
  uint32_t bought = BankFrameSlotsBought();
  FrameScriptApi_PushNumber(L, bought);
  FrameScriptApi_PushFlag(L, bought >= kMaxBankBagSlots);
  return 2;
}

int Script_GetBankSlotCost(lua_State* L) {
  FrameScriptApi_PushNumber(L, Player() ? BankFrameNextSlotCost() : 0);
  return 1;
}

int Script_PurchaseSlot(lua_State*) {
  CGPlayer_C* player = Player();
  if (!player || !GameUIInWorld() || !s_banker) return 0;
  // A full bank stops here silently; too little money shows an error. The count isn't raised
  // locally: it changes when the player's field does.
  if (BankFrameSlotsBought() >= kMaxBankBagSlots) return 0;
  if (player->m_playerData[PLAYER_FIELD_COINAGE] < BankFrameNextSlotCost()) {
    DisplayGameError(kErrInsufficientFunds);
    return 0;
  }
  CDataStore request;
  request.Put32(uint32_t(CMSG_BUY_BANK_SLOT)).Put64(NpcInteractionGetGuid());
  request.Finalize();
  GameUISend(&request);
  return 0;
}

int Script_CloseBankFrame(lua_State*) {
  BankFrameSetNpc(0);
  return 0;
}

const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"BankButtonIDToInvSlotID", Script_BankButtonIDToInvSlotID},
    {"GetNumBankSlots", Script_GetNumBankSlots},
    {"GetBankSlotCost", Script_GetBankSlotCost},
    {"PurchaseSlot", Script_PurchaseSlot},
    {"CloseBankFrame", Script_CloseBankFrame},
};

}  // namespace

void BankFrameSetNpc(uint64_t banker) {
  if (banker) {
    NpcInteractionSet(banker, kBankReachSq);
    // Set before the event, so handlers that it runs already see the bank as open.
    s_banker = banker;
    FrameScript_SignalEvent(kEventBankFrameOpened);
    return;
  }
  FrameScript_SignalEvent(kEventBankFrameClosed);
  // Cleared first: the interaction's end closes the banker's window again.
  uint64_t was = s_banker;
  s_banker = 0;
  NpcInteractionEndIfGuid(was);
}

uint64_t BankFrameGetNpc() { return s_banker; }

uint32_t BankFrameSlotsBought() {
  CGPlayer_C* player = Player();
  return player ? (player->m_playerData[PLAYER_BYTES_2] >> 16) & 0xFFu : 0;
}

uint32_t BankFrameNextSlotCost() {
  // Rows are looked up by the slot to buy, not by the count owned: with 2 bought, row 3 holds the
  // price.
  const BankBagSlotPricesRec* row = g_bankBagSlotPricesDB.GetRecord(int32_t(BankFrameSlotsBought() + 1));
  return row ? uint32_t(row->m_col1) : 0;
}

void BankFrameEnterWorld() {
  // Drops an earlier watch first, so entering twice doesn't leave two handlers behind.
  BankFrameLeaveWorld();
  if (CGPlayer_C* player = Player()) {
    s_watched = player->GetGUID();
    ClntObjMgrAddObjectFieldHandler(s_watched, LEVEL_PLAYER, kSlotsOffset, 1, BankBagSlotsChanged, nullptr, 0);
  }
  FrameScript_SignalEvent(kEventBankSlotsChanged);
}

void BankFrameLeaveWorld() {
  if (s_banker) BankFrameSetNpc(0);
  // Uses the GUID saved on entry, so removal works without an active player. Offset and callback
  // must match those given when the handler was added.
  if (s_watched)
    ClntObjMgrRemoveObjectFieldHandler(s_watched, LEVEL_PLAYER, kSlotsOffset, BankBagSlotsChanged, nullptr);
  s_watched = 0;
}

void BankFrameRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void BankFrameUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
