// The player module's reactions for the player object: death, health, player
// flags and level; the player's own model shown or hidden; the ghost look; the
// idle yawn; mount results.
#include "PlayerObject.h"

#include "Base/CDataStore.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUICorpse.h"
#include "GameUILoot.h"
#include "GameUITarget.h"
#include "GameUIWorldViewHooks.h"
#include "Movement.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "PlayerRequests.h"
#include "PlayerWords.h"
#include "SStr.h"
#include "ScriptEvents.h"
#include "Sound/SoundInterface.h"
#include "SpellCast.h"
#include "UnitClientHooks.h"

namespace {

// ERR_MOUNT_INVALIDMOUNTEE and ERR_DISMOUNT_NOPET are bases: a result code is added to them, so
// their order has to match the codes.
enum : uint32_t {
  ERR_PLAYER_DIED_S = 68,
  ERR_MOUNT_INVALIDMOUNTEE = 191,  // then the next eight mount results in order
  ERR_DISMOUNT_NOPET = 200,        // then the next two dismount results
  ERR_MOUNT_FORCEDDISMOUNT = 282,
  MOUNT_RESULTS_IN_ORDER = 9,
  MOUNT_RESULT_FORCEDDISMOUNT = 9,
  DISMOUNT_RESULTS = 3,
  TUTORIAL_GHOST = 24,
  TUTORIAL_RESTING = 29,
  SPELL_CANCEL_DIED = 19,
  RELEASE_DELAY_MS = 300000,  // the time the interface counts down to release the spirit
  UNITFLAG_PLAYER_DEATH_REACTION = 0x100000,
};

// 1 shown, 0 hidden. The setter and the toggle both keep it to these two values.
int32_t s_visible = 1;
// The "yawn" text emote, looked up once per world entry (0: not found).
int32_t s_yawn = -1;

// Null for GUID 0, for an object that is not found and for one that is no player; the type mask is
// tested before the cast, which does no check of its own.
CGPlayer_C* FindPlayer(uint64_t guid) {
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  return object && object->IsA(TYPEMASK_PLAYER) ? static_cast<CGPlayer_C*>(object) : nullptr;
}

void Tutorial(uint32_t tutorial) {
  if (UnitClientHooks().triggerTutorial) UnitClientHooks().triggerTutorial(tutorial);
}

// Scans from the last record down and ignores case, so among several matching rows the one with
// the highest index wins. Missing rows and null names are passed over.
int32_t FindYawn() {
  for (int32_t i = g_emotesTextDB.GetNumRecords() - 1; i >= 0; --i) {
    const EmotesTextRec* row = g_emotesTextDB.GetRecordByIndex(i);
    if (row && row->m_col1 && SStrCmpI(row->m_col1, "yawn", SSTR_UNBOUNDED) == 0) return row->m_ID;
  }
  return 0;
}

}  // namespace

void PlayerOnPlayerDeath(uint64_t guid) {
  CGPlayer_C* player = FindPlayer(guid);
  if (!player) return;
  // Another player's death ends here, announced or not, so the steps below touch the active
  // player's own state alone.
  if (!player->IsActivePlayer()) {
    const UNITCLIENTHOOKS& ui = UnitClientHooks();
    if (ui.partyIsMemberOrSelf && ui.partyIsMemberOrSelf(guid)) {
      const char* name = player->GetUnitName();
      DisplayGameError(ERR_PLAYER_DIED_S, name ? name : "");
    }
    return;
  }
  GameUISetReleaseTimer(RELEASE_DELAY_MS);
  GameUISetTarget(0, false);
  NpcInteractionEndIfGuid(NpcInteractionGetGuid());
  LootReleaseCurrent(true, false);
  PlayerQueryQuestGiverStatuses();
  SpellCancelCurrent(true, true, SPELL_CANCEL_DIED);
  // The look follows the ghost bit as it stands now; with the bit clear this call signals
  // EVENT_PLAYER_UNGHOST.
  if (player->m_obj[UNIT_FIELD_FLAGS] & UNITFLAG_PLAYER_DEATH_REACTION)
    PlayerSetGhostPresentation(player->m_playerData[PLAYER_BYTES_2] & PLAYERBYTES2_GHOST);
}

void PlayerOnHealthChanged(CGUnit_C* unit) {
  if (!unit || !unit->IsActivePlayer() || unit->m_move.IsFalling()) return;
  if (ObjectClientHooks().updatePlayerAliveState) ObjectClientHooks().updatePlayerAliveState();
}

void PlayerOnPlayerFlagsChanged(CGPlayer_C* player, uint32_t oldFlags) {
  if (!player) return;
  uint32_t flags = player->m_playerData[PLAYER_BYTES_2] & 0xFF;
  // XOR leaves exactly the bits that differ, and the mask drops whatever oldFlags holds above byte
  // 0.
  uint32_t changed = (oldFlags ^ flags) & 0xFF;
  if (changed & (PLAYERBYTES2_AFK | PLAYERBYTES2_DND | PLAYERBYTES2_GM)) player->MarkPlayerNameDirty();
  // Signalled for any player, even when no bit differs; the steps after the next line are for the
  // active player.
  ScriptEventsSignalUnitEvent(player->GetGUID(), EVENT_PLAYER_FLAGS_CHANGED);
  if (!player->IsActivePlayer()) return;
  if (changed & PLAYERBYTES2_GHOST) {
    PlayerSetGhostPresentation(flags & PLAYERBYTES2_GHOST);
    if (ObjectClientHooks().updatePlayerAliveState) ObjectClientHooks().updatePlayerAliveState();
  }
  if (changed & PLAYERBYTES2_RESTING) {
    // The tutorial belongs to the start of resting, while the event below is signalled for both
    // directions.
    if (flags & PLAYERBYTES2_RESTING) Tutorial(TUTORIAL_RESTING);
    FrameScript_SignalEvent(EVENT_PLAYER_UPDATE_RESTING);
  }
}

void PlayerOnLevelChanged(uint64_t guid) {
  CGPlayer_C* player = FindPlayer(guid);
  if (player && player->IsActivePlayer()) UnitGlobalsSetFlagBit2(true);
}

int32_t PlayerToggleVisible() {
  s_visible = !s_visible;
  return s_visible;
}

int32_t PlayerSetVisible(int32_t visible) {
  int32_t old = s_visible;
  s_visible = visible ? 1 : 0;
  return old;
}

int32_t PlayerIsVisible() { return s_visible; }

// Setting s_yawn back to -1 forces a new lookup at the next idle emote.
void PlayerObjectReset() {
  s_visible = 1;
  s_yawn = -1;
}

// Keeps no previous state: a second call with the same value repeats the tutorial or event and the
// sound and world calls. Callers that want a change have to detect it themselves.
void PlayerSetGhostPresentation(bool ghost) {
  if (ghost)
    Tutorial(TUTORIAL_GHOST);
  else
    FrameScript_SignalEvent(EVENT_PLAYER_UNGHOST);
  SoundInterfaceSetGhost(ghost);
  if (GameUIWorldView().setGhostEffect) GameUIWorldView().setGhostEffect(ghost);
  if (GameUIWorldView().setGhostWorld) GameUIWorldView().setGhostWorld(ghost);
}

void PlayerSendIdleEmote(CGPlayer_C* player) {
  if (!player) return;
  // Negative means not looked up yet. A failed search stores 0, so the table is not scanned again
  // for each emote.
  if (s_yawn < 0) s_yawn = FindYawn();
  if (!s_yawn) return;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_TEXT_EMOTE)).Put32(uint32_t(s_yawn)).Put64(uint64_t(0));
  msg.Finalize();
  ClntObjMgrSend(&msg);
}

// Codes 0 to 8 map onto errors 191 to 199, for example 3 gives 194. Code 9 would land on 200, a
// dismount error, so it has its own branch to 282.
void PlayerShowMountResult(uint32_t result) {
  if (result < MOUNT_RESULTS_IN_ORDER)
    DisplayGameError(ERR_MOUNT_INVALIDMOUNTEE + result);
  else if (result == MOUNT_RESULT_FORCEDDISMOUNT)
    DisplayGameError(ERR_MOUNT_FORCEDDISMOUNT);
}

void PlayerShowDismountResult(uint32_t result) {
  // Codes 0 to 2 give errors 200 to 202.
  if (result < DISMOUNT_RESULTS) DisplayGameError(ERR_DISMOUNT_NOPET + result);
}
