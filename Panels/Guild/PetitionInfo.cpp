/*
 * Keeps one petition at a time and answers the scripts' questions about it from the petition and
 * name caches. PetitionSetup replaces the item and asks for its record, then PetitionSetSigners or
 * PetitionAddSigner fills the signatures and asks for the names. Both kinds of answer come back
 * through callbacks, and the window is shown when no name is pending and the record is there.
 * Setup has to come before the signatures, because replacing a shown petition empties the list.
 * Callbacks are cancelled with the same key, function and argument they were registered with.
 */
#include "PetitionInfo.h"

#include "BTPLArray.h"
#include "Base/CDataStore.h"
#include "DBCacheInstances.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIObjects.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerWords.h"
#include "ScriptEventIds.h"
#include "UnitReaction.h"

namespace {

const uint32_t kErrGuildNotAllied = 101;
const uint32_t kErrOutOfRange = 115;
const uint32_t kErrPetitionOffered = 310;
const uint32_t kErrPetitionCreator = 316;
const uint32_t kInitialSigners = 10;

struct SIGNER {
  uint64_t guid;
  uint32_t value;
};

struct PETITIONINFO {
  // 0 while no petition is shown; Record() then returns null whatever the id.
  uint64_t item;
  uint32_t petitionId;
  TSGrowableArray<SIGNER> signers;
  uint32_t pending;  // signer names not yet known
  // Set when the signature request is sent, not when the server answers; it keeps PetitionSetup
  // from also sending a decline.
  bool signedIt;
};

PETITIONINFO& P() {
  static PETITIONINFO s_state;
  return s_state;
}

uint64_t Self() { return ClntObjMgrGetActivePlayerObjectChecked() ? ClntObjMgrGetActivePlayer() : 0; }

const CGPetition* Record() {
  return P().item ? g_petitionCache.GetRecord(int32_t(P().petitionId), nullptr, nullptr, 0) : nullptr;
}

const char* CachedName(uint64_t guid) {
  const NameCache* name = g_nameCache.GetRecord(guid, nullptr, nullptr, 0);
  return name && name->m_name[0] ? name->m_name : nullptr;
}

// Reached from both callbacks and from PetitionSetSigners, as either the record or a name may come
// last. With two names pending, the record's arrival shows nothing; the second name's does.
void ShowWhenKnown() {
  if (!P().pending && Record()) FrameScript_SignalEvent(EVENT_PETITION_SHOW);
}

// An answer without a name counts down too, so it does not hold the window back. The test for zero
// keeps the unsigned counter from wrapping.
int32_t OnSignerName(uint32_t, const uint64_t*, uintptr_t, int32_t) {
  if (P().pending && !--P().pending) ShowWhenKnown();
  return 1;
}

// The id is compared so that an answer for another petition does not show this one.
int32_t OnRecord(uint32_t id, const uint64_t*, uintptr_t, int32_t found) {
  if (found && P().item && id == P().petitionId) ShowWhenKnown();
  return 1;
}

// A name counts as pending only when the cache has no record yet; OnSignerName takes it off again.
void LookUpName(uint64_t signer) {
  uint64_t self = Self();
  if (!g_nameCache.GetRecord(signer, &self, OnSignerName, 0)) ++P().pending;
}

// Cancels while the list still holds the guids, before it is emptied. A late answer for an old
// signer would otherwise count down the names pending for the next list.
void ClearSigners() {
  PETITIONINFO& p = P();
  for (uint32_t i = 0; i < p.signers.Count(); ++i) g_nameCache.CancelCallback(p.signers[i].guid, OnSignerName, 0);
  p.signers.SetCount(0);
  p.pending = 0;
}

bool IsSigner(uint64_t guid) {
  for (uint32_t i = 0; i < P().signers.Count(); ++i)
    if (P().signers[i].guid == guid) return true;
  return false;
}

void SendGuid(NETMESSAGE opcode, uint64_t guid) {
  CDataStore msg;
  msg.Put32(uint32_t(opcode)).Put64(guid);
  msg.Finalize();
  GameUISend(&msg);
}

bool IsCharter(const CGPetition* record) { return record->m_values[PETITION_RECORD_FLAGS] & 0x1; }

// Setting up item 0 closes the shown petition, decline included; with nothing shown it sends and
// fires nothing.
int Script_ClosePetition(lua_State*) {
  PetitionSetup(0, 0);
  return 0;
}

int Script_GetPetitionInfo(lua_State* L) {
  const CGPetition* record = Record();
  if (!record) {
    // Without a record the scripts still get six values, with 0 as the number of signatures
    // needed.
    for (int i = 0; i < 3; ++i) FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    return 6;
  }
  FrameScriptApi_PushString(L, IsCharter(record) ? "charter" : "petition");
  FrameScriptApi_PushString(L, record->m_title);
  FrameScriptApi_PushString(L, record->m_body);
  FrameScriptApi_PushNumber(L, record->m_values[PETITION_RECORD_NEEDED]);
  const char* owner = CachedName(record->m_guid);
  FrameScriptApi_PushStringOrNil(L, owner);
  // An ownerless record and an absent player both give 0, so the owner is tested before the two
  // are compared.
  FrameScriptApi_PushFlag(L, record->m_guid && record->m_guid == Self());
  return 6;
}

int Script_GetNumPetitionNames(lua_State* L) {
  FrameScriptApi_PushNumber(L, P().signers.Count());
  return 1;
}

int Script_GetPetitionNameInfo(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", "Usage: GetPetitionNameInfo(index)");
  double index = FrameScriptApi_ToNumber(L, 1);
  const char* name = nullptr;
  // The range is tested as a double before the cast, so NaN and huge values are refused. With
  // three signers, 3.9 passes, being below 4, and reads entry 2; 0.5 fails.
  if (index >= 1 && index < double(P().signers.Count()) + 1) name = CachedName(P().signers[uint32_t(index) - 1].guid);
  return FrameScriptApi_PushStringOrNil(L, name);
}

// For a charter, a player already in a guild is refused, and so is anyone once the signatures
// reach the number needed: with 9 needed, a tenth. Other petitions skip both tests. The record's
// owner and earlier signers are refused for either kind.
bool CanSign() {
  uint64_t self = Self();
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  if (const CGPetition* record = Record()) {
    if (IsCharter(record)) {
      if (player && player->m_playerData && player->m_playerData[PLAYER_GUILDID]) return false;
      if (P().signers.Count() >= record->m_values[PETITION_RECORD_NEEDED]) return false;
    }
    if (record->m_guid == self) return false;
  }
  return !IsSigner(self);
}

int Script_CanSignPetition(lua_State* L) { return FrameScriptApi_PushFlag(L, CanSign()); }

int Script_SignPetition(lua_State* L) {
  if (!P().item) return 0;
  // An argument that is not a number sends 1.
  uint8_t value =
      FrameScriptApi_IsNumber(L, 1) ? uint8_t(FrameScriptApi_SaturateUInt(FrameScriptApi_ToNumber(L, 1))) : 1;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_PETITION_SIGN)).Put64(P().item).Put8(value);
  msg.Finalize();
  GameUISend(&msg);
  P().signedIt = true;
  return 0;
}

int Script_OfferPetition(lua_State*) {
  uint64_t target = GameUIGetTarget();
  uint64_t self = Self();
  if (!P().item || !target || !self) return 0;
  // An empty mask is reported as a target out of range; a target that is not a player is dropped
  // without a message.
  uint32_t mask = GameUIObjectTypeMask(target);
  if (!mask) {
    DisplayGameError(kErrOutOfRange);
    return 0;
  }
  if (!(mask & GAMEUI_TYPEMASK_PLAYER)) return 0;
  if (target == self) {
    DisplayGameError(kErrPetitionCreator);
  } else if (UnitCanCooperate(self, target)) {
    CDataStore msg;
    msg.Put32(uint32_t(CMSG_OFFER_PETITION)).Put64(P().item).Put64(target);
    msg.Finalize();
    GameUISend(&msg);
    const char* name = GameUIObjectName(target);
    DisplayGameError(kErrPetitionOffered, name ? name : "");
  } else {
    DisplayGameError(kErrGuildNotAllied);
  }
  return 0;
}

const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"ClosePetition", Script_ClosePetition},
    {"GetPetitionInfo", Script_GetPetitionInfo},
    {"GetNumPetitionNames", Script_GetNumPetitionNames},
    {"GetPetitionNameInfo", Script_GetPetitionNameInfo},
    {"CanSignPetition", Script_CanSignPetition},
    {"SignPetition", Script_SignPetition},
    {"OfferPetition", Script_OfferPetition},
};
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 7, "the petition window has 7 script functions");

}  // namespace

// The old petition is dealt with before the fields change, since the decline, the record lookup
// and the cancelled callback all need the old item or id.
void PetitionSetup(uint64_t item, uint32_t petitionId) {
  PETITIONINFO& p = P();
  if (p.item) {
    const CGPetition* record = Record();
    // No decline goes out while the record is missing, as the owner is then unknown.
    if (!p.signedIt && record && record->m_guid != Self()) SendGuid(MSG_PETITION_DECLINE, p.item);
    ClearSigners();
    g_petitionCache.CancelCallback(int32_t(p.petitionId), OnRecord, 0);
    FrameScript_SignalEvent(EVENT_PETITION_CLOSED);
  }
  p.item = item;
  p.petitionId = petitionId;
  p.signedIt = false;
  if (item) {
    uint64_t self = Self();
    // The result is dropped: a record already cached is shown when the signatures arrive, a later
    // one through OnRecord.
    g_petitionCache.GetRecord(int32_t(petitionId), &self, OnRecord, 0);
  }
}

void PetitionSetSigners(uint32_t count, const uint64_t* signers, const uint32_t* values) {
  ClearSigners();
  if (count > PETITION_INFO_SIGNATURES) count = PETITION_INFO_SIGNATURES;
  P().signers.SetCount(count);
  for (uint32_t i = 0; i < count; ++i) P().signers[i] = {signers ? signers[i] : 0, values ? values[i] : 0};
  // The names are looked up once the whole list is written. The call after it covers an empty list
  // and names that were all cached.
  for (uint32_t i = 0; i < count; ++i) LookUpName(P().signers[i].guid);
  ShowWhenKnown();
}

void PetitionAddSigner(uint64_t item, uint64_t signer) {
  PETITIONINFO& p = P();
  // Item 0 is refused by itself, since it would equal the kept item while nothing is shown.
  if (!item || item != p.item || p.signers.Count() >= PETITION_INFO_SIGNATURES) return;
  *p.signers.New() = {signer, 0};
  LookUpName(signer);
  if (!p.pending) FrameScript_SignalEvent(EVENT_PETITION_SHOW);
}

uint64_t PetitionGetItem() { return P().item; }

uint32_t PetitionGetId() { return P().petitionId; }

uint32_t PetitionGetSignatureCount() { return P().signers.Count(); }

uint64_t PetitionGetSigner(uint32_t index) { return index < P().signers.Count() ? P().signers[index].guid : 0; }

void PetitionInfoEnterWorld() {
  PETITIONINFO& p = P();
  ClearSigners();
  p.item = 0;
  p.petitionId = 0;
  p.signedIt = false;
  p.signers.Reserve(kInitialSigners, false);
}

void PetitionInfoLeaveWorld() {
  PETITIONINFO& p = P();
  ClearSigners();
  // Needs the id, so it comes before the fields are zeroed.
  g_petitionCache.CancelCallback(int32_t(p.petitionId), OnRecord, 0);
  p.signers.Clear();
  p.item = 0;
  p.petitionId = 0;
  p.signedIt = false;
}

void PetitionInfoRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void PetitionInfoUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
