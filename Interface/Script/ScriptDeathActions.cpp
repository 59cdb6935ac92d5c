// Death, resurrection and the spirit healer.
#include "Base/CDataStore.h"
#include "FrameScriptApi.h"
#include "GameErrors.h"
#include "GameUICorpse.h"
#include "GameUIScriptRows.h"
#include "GameUIServices.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ScriptActionHooks.h"
#include "ScriptActions.h"

using namespace scriptaction;

namespace {

const uint32_t kErrPlayerDead = 116;
const float kSpiritHealerDistanceSq = 30.8642f;

// The mask leaves 0 or 0x10, which becomes false or true on return.
bool IsGhost(uint64_t player) {
  return LevelWord(player, SCRIPTACTION_LEVEL_PLAYER, SCRIPTACTION_PLAYERWORD_BYTES_2) & SCRIPTACTION_GHOST_BIT;
}

// Both answers share this path and differ only in the last byte, 1 or 0. Without a hook or a
// stored offer nothing is sent. The offer is forgotten after the reply, so that a repeated call
// does not answer it again.
int AnswerResurrect(bool accept) {
  const SCRIPTACTIONHOOKS& a = ScriptActions();
  uint64_t offer = a.resurrectOffer ? a.resurrectOffer() : 0;
  if (!offer) return 0;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_RESURRECT_RESPONSE)).Put64(offer).Put8(uint8_t(accept ? 1 : 0));
  msg.Finalize();
  GameUISend(&msg);
  if (a.clearResurrectOffer) a.clearResurrectOffer();
  return 0;
}

bool CarriesSoulstone() {
  // The object pointer is tested here as well, apart from the GUID that the callers check.
  const CGPlayer_C* self = ClntObjMgrGetActivePlayerObject();
  return self && self->FindSoulstone();
}

}  // namespace

int Script_RepopMe(lua_State*) {
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  if (!player) return 0;
  // Health is compared as a signed number, so a word of 0xFFFFFFFF reads as -1 and counts as dead.
  // A living player's request is dropped in silence.
  int32_t health = int32_t(LevelWord(player, SCRIPTACTION_LEVEL_UNIT, SCRIPTACTION_UNITWORD_HEALTH));
  if (health <= 0) CGPlayer_C::RepopRequest();
  return 0;
}

int Script_AcceptResurrect(lua_State*) { return AnswerResurrect(true); }

int Script_DeclineResurrect(lua_State*) { return AnswerResurrect(false); }

int Script_ResurrectHasSickness(lua_State* L) {
  // A missing hook answers false.
  return FrameScriptApi_PushFlag(L, ScriptActions().resurrectHasSickness && ScriptActions().resurrectHasSickness());
}

int Script_HasSoulstone(lua_State* L) {
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  // The tests run left to right, so the ghost word is read only for an existing player. A ghost
  // gets false even if it carries a stone.
  return FrameScriptApi_PushFlag(L, player && !IsGhost(player) && CarriesSoulstone());
}

int Script_UseSoulstone(lua_State*) {
  // The player code cancels the current cast before it uses the stone.
  if (ClntObjMgrGetActivePlayerIfPresent() && CarriesSoulstone() && ScriptActions().useSoulstone)
    ScriptActions().useSoulstone();
  return 0;
}

int Script_GetReleaseTimeRemaining(lua_State* L) { return Number(L, GameUIGetReleaseTimeRemaining() / 1000); }

int Script_GetCorpseRecoveryDelay(lua_State* L) { return Number(L, GameUIGetCorpseRecoveryDelay() / 1000); }

int Script_AcceptXPLoss(lua_State*) {
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  if (!player || !IsGhost(player)) return 0;
  uint64_t healer = ScriptActions().spiritHealer ? ScriptActions().spiritHealer() : 0;
  float a[3] = {}, b[3] = {};
  // Both positions must have been read before the distance is taken; otherwise the zeros set above
  // would be compared as if they were real places.
  if (!Present(healer) || !Position(healer, a) || !Position(player, b)) return 0;
  float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  // Compares squares, which avoids a square root; the limit is about 5.56 units. A healer 5 units
  // away gives 25 and is accepted, one 6 units away gives 36 and nothing is sent.
  if (dx * dx + dy * dy + dz * dz > kSpiritHealerDistanceSq) return 0;
  SendGuid(CMSG_SPIRIT_HEALER_ACTIVATE, healer);
  return 0;
}

int Script_RetrieveCorpse(lua_State*) {
  SendGuid(CMSG_RECLAIM_CORPSE, CorpseGetGuid());
  return 0;
}

int Script_NotWhileDeadError(lua_State*) {
  DisplayGameError(kErrPlayerDead);
  return 0;
}
