/*
 * Follows one duel at a time through s_arbiter, the GUID that each message sent from here carries.
 * A request stores it, the completion or an ignored challenger clears it, and the accept and
 * cancel script functions send it back. DuelInfoOnMessage hands the messages to handlers that read
 * and check all their fields before they change state or signal the UI. Starting a duel doesn't
 * touch this state: it casts the duel spell at the target, and the server's request message then
 * sets the arbiter.
 */
#include "DuelInfo.h"

#include "Base/CDataStore.h"
#include "ChatFrame.h"
#include "ConsoleOutput.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "FriendList/FriendList.h"
#include "GameErrors.h"
#include "GameUIFormat.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ScriptEvents.h"
#include "SpellBookFrame.h"
#include "SpellCast.h"

namespace {

const uint32_t kErrDuelRequested = 298;
const uint32_t kErrDuelCancelled = 299;
const uint32_t kChatSystem = 9;
// Size of a name's buffer in the winner message. A name of 60 characters doesn't fit, and the
// whole message then counts as cut.
const uint32_t kNameChars = 48;
const uint32_t kWinnerChars = 1024;

const NETMESSAGE kMessages[] = {SMSG_DUEL_REQUESTED, SMSG_DUEL_OUTOFBOUNDS, SMSG_DUEL_INBOUNDS, SMSG_DUEL_COMPLETE,
                                SMSG_DUEL_WINNER};

uint64_t s_arbiter = 0;

// Reads the arbiter at the moment of sending: set it before the call and clear it only afterwards.
// It isn't tested, so without a duel GUID 0 goes out.
void Send(NETMESSAGE opcode) {
  CDataStore msg;
  msg.Put32(uint32_t(opcode)).Put64(s_arbiter);
  msg.Finalize();
  GameUISend(&msg);
}

// Called once after a handler's last read, since an overread by an earlier read still shows here.
bool Cut(CDataStore* msg, const char* name) {
  if (!msg->IsOverread()) return false;
  ConsoleWriteFormat("%s: cut message dropped", name);
  return true;
}

void OnRequested(CDataStore* msg) {
  uint64_t arbiter = 0, challenger = 0;
  msg->Get64(arbiter).Get64(challenger);
  if (Cut(msg, "SMSG_DUEL_REQUESTED")) return;
  // Stored before the branches, because both replies below take it from here.
  s_arbiter = arbiter;
  uint64_t self = ClntObjMgrGetActivePlayerIfPresent();
  // The player's own challenge comes back as the same message and is accepted at once, without a
  // dialog. The test for nonzero keeps a zero challenger from matching a zero player GUID.
  if (challenger && challenger == self) {
    DisplayGameError(kErrDuelRequested);
    Send(CMSG_DUEL_ACCEPTED);
  } else if (FriendListIsIgnored(challenger)) {
    Send(CMSG_DUEL_CANCELLED);
    s_arbiter = 0;
  } else if (CGObject_C* object = ClntObjMgrObjectPtr(challenger, __FILE__, __LINE__)) {
    const char* name = object->GetName();
    // The name goes in as an argument, so a percent sign in it is not read as a format.
    FrameScript_SignalEventArgs(EVENT_DUEL_REQUESTED, "%s", name ? name : "");
  }
}

void OnComplete(CDataStore* msg) {
  uint8_t completed = 0;
  msg->Get8(completed);
  // The cut test stands first, so a short message is logged even when no duel is known.
  if (Cut(msg, "SMSG_DUEL_COMPLETE") || !s_arbiter) return;
  if (!completed) DisplayGameError(kErrDuelCancelled);
  // Cleared before the event, so a handler that asks for the arbiter already finds none.
  s_arbiter = 0;
  FrameScript_SignalEvent(EVENT_DUEL_FINISHED);
}

// The winner's line goes through the checked formatter: add-ons may rewrite the
// global strings.
void OnWinner(CDataStore* msg) {
  uint8_t retreat = 0;
  char first[kNameChars] = "", second[kNameChars] = "";
  msg->Get8(retreat).GetString(first, sizeof(first)).GetString(second, sizeof(second));
  if (Cut(msg, "SMSG_DUEL_WINNER")) return;
  const char* format = FrameScript_GetText(retreat ? "DUEL_WINNER_RETREAT" : "DUEL_WINNER_KNOCKOUT", -1, 0);
  char line[kWinnerChars];
  // "SS" declares two string arguments. A global string that asks for something else, such as '%d
  // wins', is shown unexpanded.
  GameUIFormat(line, sizeof(line), format, "SS", first, second);
  AddChatMessage(line, kChatSystem, nullptr, 0, nullptr, nullptr, nullptr);
}

// Casts nothing when the lookup found no unit or the spell book has no duel spell.
void CastDuelAt(uint64_t guid) {
  uint32_t spell = SpellBookGetDuelSpell();
  if (guid && spell) SpellCastSpell(spell, nullptr, guid);
}

// Takes a unit's name and stays silent on a missing argument, where StartDuelUnit takes a unit
// token and raises a usage error.
int Script_StartDuel(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) return 0;
  const char* name = FrameScriptApi_ToString(L, 1);
  if (name && *name) CastDuelAt(GameUIFindObjectByName(name, GAMEUI_TYPEMASK_UNIT));
  return 0;
}

int Script_StartDuelUnit(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "%s", "Usage: StartDuelUnit(\"unit\")");
  const char* token = FrameScriptApi_ToString(L, 1);
  if (token) CastDuelAt(GetGUIDFromName(token));
  return 0;
}

int Script_AcceptDuel(lua_State*) {
  Send(CMSG_DUEL_ACCEPTED);
  return 0;
}

int Script_CancelDuel(lua_State*) {
  Send(CMSG_DUEL_CANCELLED);
  return 0;
}

const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"StartDuel", Script_StartDuel},
    {"StartDuelUnit", Script_StartDuelUnit},
    {"AcceptDuel", Script_AcceptDuel},
    {"CancelDuel", Script_CancelDuel},
};
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 4, "duels have 4 script functions");

}  // namespace

void DuelInfoInitialize() {
  // Shutdown leaves the arbiter as it was, so a new start drops it before the handlers are set.
  s_arbiter = 0;
  for (NETMESSAGE opcode : kMessages) GameUISetMessageHandler(opcode, DuelInfoOnMessage, nullptr);
}

void DuelInfoShutdown() {
  for (NETMESSAGE opcode : kMessages) GameUIClearMessageHandler(opcode);
}

int32_t DuelInfoOnMessage(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  switch (msgId) {
    case SMSG_DUEL_REQUESTED: OnRequested(msg); break;
    case SMSG_DUEL_OUTOFBOUNDS: FrameScript_SignalEvent(EVENT_DUEL_OUTOFBOUNDS); break;
    case SMSG_DUEL_INBOUNDS: FrameScript_SignalEvent(EVENT_DUEL_INBOUNDS); break;
    case SMSG_DUEL_COMPLETE: OnComplete(msg); break;
    case SMSG_DUEL_WINNER: OnWinner(msg); break;
    default: break;
  }
  return 1;
}

uint64_t DuelInfoGetArbiter() { return s_arbiter; }

void DuelInfoRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void DuelInfoUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
