/*
 * Keeps one shared corpse record and reports its changes to the minimap hook and as interface
 * events. CorpseReset starts from an unknown position and sends a query for a ghost;
 * CorpseSetPosition stores a place, which CorpseCheckRange then compares with the player's. The
 * two timers are held as deadlines and turned into remaining time when read.
 */
#include "GameUICorpse.h"

#include "Base/CDataStore.h"
#include "ClientServices/SupportInfo.h"
#include "FrameScriptEvents.h"
#include "GameUI.h"
#include "GameUIObjects.h"
#include "GameUIServices.h"
#include "MovementWorldHooks.h"
#include "Net/Opcodes.h"
#include "ObjectMgrClient.h"
#include "ScriptEventIds.h"

namespace {

// 40 units squared, so the range check needs no square root.
const float kReachSquared = 1600.0f;

struct CORPSE {
  int32_t map = -1;
  float position[3] = {};
  uint64_t guid = 0;
  int32_t inRange = 0;
  uint32_t reclaimTime = 0;
  uint32_t releaseTime = 0;
};

CORPSE s_corpse;

// A deadline from now; 0 means "none", so a deadline landing on 0 is 1.
uint32_t Deadline(uint32_t ms) {
  // The sum may wrap: tick 0xFFFFFFF0 plus 32 gives 0x10, which Remaining still reads correctly.
  uint32_t time = GameUITick() + ms;
  return time ? time : 1;
}

uint32_t Remaining(uint32_t time) {
  if (!time) return 0;
  // The signed difference survives the tick's wrap: deadline 0x10 at tick 0xFFFFFFF0 leaves 32.
  // Delays must stay below 2^31, or they read as already over.
  int32_t left = int32_t(time - GameUITick());
  return left > 0 ? uint32_t(left) : 0;
}

}  // namespace

void CorpseReset() {
  const float origin[3] = {};
  CorpseSetPosition(-1, origin);
  CorpseSetInRange(0);
  if (MovementIsGhost(ClntObjMgrGetActivePlayerIfPresent())) {
    CDataStore msg;
    msg.Put32(uint32_t(MSG_CORPSE_QUERY));
    msg.Finalize();
    GameUISend(&msg);
  }
}

void CorpseSetPosition(int32_t map, const float position[3]) {
  s_corpse.map = map;
  for (int i = 0; i < 3; ++i) s_corpse.position[i] = position[i];
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  if (!w.minimapSetCorpse) return;
  // The sign is tested before the cast, which would turn -1 into a large map id. On another map
  // the minimap gets 0, 0 instead.
  bool here = ClntObjMgrGetActivePlayerIfPresent() && map >= 0 && uint32_t(map) == PlayerGetCurrentMapId();
  if (here)
    w.minimapSetCorpse(position[0], position[1]);
  else
    w.minimapSetCorpse(0.0f, 0.0f);
}

void CorpseGetPosition(int32_t* map, float position[3]) {
  *map = s_corpse.map;
  for (int i = 0; i < 3; ++i) position[i] = s_corpse.position[i];
}

void CorpseSetGuid(uint64_t guid) { s_corpse.guid = guid; }

uint64_t CorpseGetGuid() { return s_corpse.guid; }

void CorpseSetInRange(int32_t inRange) {
  // Reduced to 0 or 1 so that the comparison sees only real changes; this is what lets the range
  // check run repeatedly without repeating events.
  inRange = inRange ? 1 : 0;
  if (inRange == s_corpse.inRange) return;
  s_corpse.inRange = inRange;
  FrameScript_SignalEvent(inRange ? EVENT_CORPSE_IN_RANGE : EVENT_CORPSE_OUT_OF_RANGE);
}

void CorpseCheckRange() {
  int32_t inRange = 0;
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  float at[3] = {};
  if (s_corpse.map >= 0 && player && GameUIObjectPosition(player, at)) {
    float dx = at[0] - s_corpse.position[0];
    float dy = at[1] - s_corpse.position[1];
    float dz = at[2] - s_corpse.position[2];
    // The limit itself is within reach: offsets 24, 32 and 0 give 576 + 1024 = 1600.
    inRange = dx * dx + dy * dy + dz * dz <= kReachSquared;
  }
  CorpseSetInRange(inRange);
}

void GameUISetCorpseReclaimDelay(uint32_t ms) {
  s_corpse.reclaimTime = Deadline(ms);
  // Signalled again although the range is unchanged; the deadline is stored first, so handlers
  // read the new delay.
  if (s_corpse.inRange) FrameScript_SignalEvent(EVENT_CORPSE_IN_RANGE);
}

uint32_t GameUIGetCorpseRecoveryDelay() { return Remaining(s_corpse.reclaimTime); }

void GameUISetReleaseTimer(uint32_t ms) { s_corpse.releaseTime = Deadline(ms); }

uint32_t GameUIGetReleaseTimeRemaining() { return Remaining(s_corpse.releaseTime); }

void GameUIClearReleaseTimer() { s_corpse.releaseTime = 0; }

void CorpseForget() { s_corpse = CORPSE{}; }
