/*
 * Keeps the selected guid, the last fightable target and a distance-sorted list for stepping
 * through nearby enemies, all in s_target. GameUISetTarget drops the old target through
 * GameUIClearTargetIfGuid, sends the new selection, marks the object and fires the change event.
 * GameUITargetNearestEnemy rebuilds or steps the list, then selects its pick through
 * GameUISetTarget with keepCycle true so that the list survives. Candidates are checked again when
 * picked, because the list may be seconds old.
 */
#include "GameUITarget.h"

#include <algorithm>

#include "BTPLArray.h"
#include "Base/CDataStore.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameUI.h"
#include "GameUILoot.h"
#include "GameUIObjects.h"
#include "GameUIPlayer.h"
#include "GameUIServices.h"
#include "GameUIWorldViewHooks.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ScriptEvents.h"
#include "Tutorials.h"
#include "UnitReaction.h"

namespace {

// Words of the unit block as GameUIUnitField reads them.
const uint32_t kUnitHealth = 14;
const uint32_t kUnitLevel = 26;
const uint32_t kUnitFlags = 38;
const uint32_t kUnitMountDisplay = 129;
const uint32_t kFlagNotAttackable = 0x4000;
const uint32_t kFlagNotSelectable = 0x2000000;
// Creature types whose flag bit 0 is set are never picked by the nearest-enemy search.
const uint32_t kCreatureTypeNotTargetable = 0x1;
// Object and unit bits: a creature rather than a player.
const uint32_t kTypeMaskCreature = 0x9;
const uint32_t kCycleMs = 3000;
const float kDefaultNearestDistance = 20.0f;

// distanceSq is measured when the list is built and not refreshed while cycling.
struct CANDIDATE {
  uint64_t guid;
  float distanceSq;
};

// cursor is the index of the last pick in candidates. listTime is the tick of the last successful
// build, and 0 forces a rebuild. stepTime is the tick of the last press.
struct TARGETSTATE {
  uint64_t current = 0;
  uint64_t lastEnemy = 0;
  TSGrowableArray<CANDIDATE> candidates;
  uint32_t cursor = 0;
  uint32_t listTime = 0;
  uint32_t stepTime = 0;
};

TARGETSTATE s_target;

const GAMEUIWORLDHOOKS& W() { return GameUIWorld(); }

bool Exists(uint64_t guid) { return GameUIObjectTypeMask(guid) != 0; }

bool IsUnit(uint64_t guid) { return (GameUIObjectTypeMask(guid) & GAMEUI_TYPEMASK_UNIT) != 0; }

uint32_t Field(uint64_t guid, uint32_t word) { return GameUIUnitField(guid, word); }

bool Mounted(uint64_t guid) { return int32_t(Field(guid, kUnitMountDisplay)) > 0; }

bool Alive(uint64_t guid) { return int32_t(Field(guid, kUnitHealth)) > 0; }

// The player may fight the unit now: alive and on foot, the unit alive and attackable.
bool Fightable(uint64_t player, uint64_t unit) {
  return !GameUIUnitIsDeadOrGhost(player) && !Mounted(player) && Alive(unit) && UnitCanAttack(player, unit);
}

void Watch(uint64_t guid, bool watch) { GameUIUnitScriptWatch(guid, watch); }

// The selection highlight (kind 0) of the target's object.
void Highlight(uint64_t guid, bool on) {
  CGObject_C* object = GameUIObject(guid);
  if (!object) return;
  if (on)
    object->AddHighlight(0);
  else
    object->RemoveHighlight(0);
}

void NameDirty(uint64_t guid) { GameUIUnitNameDirty(guid); }

bool IsPlayer(uint64_t guid) { return (GameUIObjectTypeMask(guid) & GAMEUI_TYPEMASK_PLAYER) != 0; }

// Attackable by the player: the two may fight each other, whoever starts.
bool AttackableBy(uint64_t unit, uint64_t player) { return UnitCanAttack(unit, player) && UnitCanAttack(player, unit); }

// The hint a new unit target gives: players first, then helping, fighting back
// and attacking.
void TargetTutorial(uint64_t player, uint64_t unit) {
  const uint32_t kPlayerTarget = 18, kFriend = 17, kEnemy = 3, kAttackable = 4;
  // The first matching case wins. Once the player hint is flagged, a player target falls through
  // to the later cases.
  if (IsPlayer(unit) && !TutorialIsFlagged(kPlayerTarget))
    TriggerTutorial(kPlayerTarget);
  else if (UnitCanCooperate(player, unit) && Field(player, kUnitLevel) > 4)
    TriggerTutorial(kFriend);
  else if (AttackableBy(unit, player))
    TriggerTutorial(kEnemy);
  else if (UnitCanAttack(player, unit))
    TriggerTutorial(kAttackable);
}

void SendSelection(uint64_t guid) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_SET_SELECTION)).Put64(guid);
  msg.Finalize();
  GameUISend(&msg);
}

void TargetChanged() { FrameScript_SignalEvent(EVENT_PLAYER_TARGET_CHANGED); }

// Returns -1 when either position is unknown, a value no real squared distance can have. Points
// (0,0,0) and (3,4,0) give 25.
float DistanceSq(uint64_t a, uint64_t b) {
  float pa[3] = {};
  float pb[3] = {};
  if (!GameUIObjectPosition(a, pa) || !GameUIObjectPosition(b, pb)) return -1.0f;
  float dx = pa[0] - pb[0], dy = pa[1] - pb[1], dz = pa[2] - pb[2];
  return dx * dx + dy * dy + dz * dz;
}

// Squared to compare with DistanceSq without a root: the default 20 gives 400.
float MaxDistanceSq() {
  const CVar* var = CVar_Lookup("targetNearestDistance");
  float d = var ? var->m_floatValue : kDefaultNearestDistance;
  return d * d;
}

bool StillValid(uint64_t player, uint64_t guid) {
  return IsUnit(guid) && Fightable(player, guid) && !(Field(guid, kUnitFlags) & kFlagNotAttackable);
}

struct SEARCH {
  uint64_t player;
  float maxSq;
};

// Returns 1 on every path so that the enumeration visits all objects.
int32_t VisitCandidate(uint64_t guid, void* param) {
  const SEARCH& search = *static_cast<const SEARCH*>(param);
  if (!IsUnit(guid) || !StillValid(search.player, guid)) return 1;
  float d = DistanceSq(guid, search.player);
  if (d < 0.0f || d > search.maxSq) return 1;
  // The mask must equal 0x9 exactly. Players carry a further bit, so they skip the creature type
  // test.
  if (GameUIObjectTypeMask(guid) == kTypeMaskCreature) {
    const CreatureTypeRec* type = g_creatureTypeDB.GetRecord(int32_t(GameUIUnit(guid)->GetCreatureType()));
    if (type && (uint32_t(type->m_col9) & kCreatureTypeNotTargetable)) return 1;
  }
  *s_target.candidates.New() = {guid, d};
  return 1;
}

// Rebuilds the list; false when it stays empty.
bool BuildList(uint64_t player, uint32_t now) {
  s_target.cursor = 0;
  s_target.candidates.SetCount(0);
  // StillValid would refuse every unit for a dead or mounted player, so the enumeration is
  // skipped.
  if (ClntObjMgrGetCurrent() && !GameUIUnitIsDeadOrGhost(player) && !Mounted(player)) {
    SEARCH search = {player, MaxDistanceSq()};
    ClntObjMgrEnumObjects(VisitCandidate, &search);
  }
  uint32_t n = s_target.candidates.Count();
  if (!n) return false;
  CANDIDATE* c = s_target.candidates.Ptr();
  std::sort(c, c + n, [](const CANDIDATE& a, const CANDIDATE& b) { return a.distanceSq < b.distanceSq; });
  // Stamped only for a list with entries; an empty result leaves the old time.
  s_target.listTime = now;
  return true;
}

}  // namespace

uint64_t GameUIGetTarget() { return s_target.current; }

void GameUISetCameraTarget(uint64_t guid) {
  if (!guid) guid = ClntObjMgrGetActivePlayerIfPresent();
  // The camera follows an object only; without one (or without the world frame) it stays.
  if (!Exists(guid) || !GameUIWorldView().setCameraTarget) return;
  GameUIWorldView().setCameraTarget(guid);
}

uint64_t GameUIGetLastEnemy() { return s_target.lastEnemy; }

void GameUIUnitNameChanged(uint64_t guid) {
  NameDirty(guid);
  ScriptEventsSignalUnitEvent(guid, EVENT_UNIT_NAME_UPDATE);
}

void GameUITargetReset() {
  s_target.current = 0;
  s_target.lastEnemy = 0;
  s_target.candidates.SetCount(0);
  s_target.cursor = 0;
  s_target.listTime = 0;
  s_target.stepTime = 0;
}

// A guid of 0 matches any current target; another guid that is not the current one changes
// nothing.
void GameUIClearTargetIfGuid(uint64_t guid, bool send) {
  uint64_t current = s_target.current;
  if (!current || (guid && guid != current)) return;
  // Done while the target is still set, since the loot belongs to the unit being dropped.
  if (GameUIPlayerLootGuid() == current) LootReleaseCurrent(true, false);
  // The object may already be gone while its guid is still selected, so its marks are removed only
  // if it exists.
  if (Exists(current)) {
    Highlight(current, false);
    NameDirty(current);
  }
  if (IsUnit(current)) Watch(current, false);
  // Cleared before the attack stops and the event fires, so code that reads the target from there
  // sees 0.
  s_target.current = 0;
  if (ClntObjMgrGetActivePlayerIfPresent() && W().playerStopAttack) W().playerStopAttack();
  // GameUISetTarget passes false because it sends its own selection, which keeps a switch to one
  // message.
  if (send) SendSelection(0);
  TargetChanged();
}

void GameUISetTarget(uint64_t guid, bool keepCycle) {
  // While a spell waits for a target, a non-zero guid goes to the spell and the selection stays as
  // it was. A guid of 0 passes on and clears the target.
  if (guid && W().spellIsTargetingActive && W().spellIsTargetingActive()) {
    if (W().spellCastAtUnit) W().spellCastAtUnit(guid);
    return;
  }
  // Only units (or objects not known yet) can be selected.
  if (Exists(guid) && (!IsUnit(guid) || (Field(guid, kUnitFlags) & kFlagNotSelectable))) return;
  // Comes before the test for the same guid, so choosing the current target again also makes the
  // next nearest-enemy press rebuild its list.
  if (!keepCycle) s_target.listTime = 0;
  uint64_t old = s_target.current;
  if (guid == old) return;
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  // Must be asked before the old target is cleared, because clearing calls the stop-attack hook.
  bool carryAttack =
      player && W().playerIsAttacking && W().playerIsAttacking() && IsUnit(old) && Fightable(player, old);
  // Fires the change event itself when there was a target. Going from A to B therefore signals
  // twice, first with no target and then with B.
  GameUIClearTargetIfGuid(old, false);
  SendSelection(guid);
  // Clearing ends here: the call above has already fired the event.
  if (!guid) return;
  s_target.current = guid;
  // A guid whose object is not known yet still becomes the target, but gets no highlight, watch or
  // last-enemy entry.
  if (!Exists(guid)) {
    GameUIPlayUISound("igCharacterSelect");
  } else {
    Highlight(guid, true);
    NameDirty(guid);
    if (IsUnit(guid)) {
      Watch(guid, true);
      // A target the player cannot fight leaves the previous last enemy in place.
      if (player && Fightable(player, guid)) s_target.lastEnemy = guid;
      if (player) TargetTutorial(player, guid);
    }
  }
  TargetChanged();
  // Attacking carries over to the new target, but not to the player itself.
  if (carryAttack && guid != player && W().playerStartAttack) W().playerStartAttack(guid);
}

void GameUITargetNearestEnemy(bool reverse) {
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  if (!player) return;
  uint32_t now = GameUITick();
  // The second attempt runs only after the first has used up an old list and set listTime to 0,
  // which forces a rebuild.
  for (uint32_t attempt = 0; attempt < 2; ++attempt) {
    // Measured from the last press, not from the build. The unsigned subtraction stays right when
    // the tick counter wraps.
    bool fresh = s_target.listTime && now - s_target.stepTime < kCycleMs;
    uint32_t n = s_target.candidates.Count();
    bool rebuild = !fresh || !n;
    if (!rebuild && reverse) {
      // Stepping back from the nearest goes to the farthest: with 4 candidates, cursor 0 becomes
      // 3.
      s_target.cursor = s_target.cursor ? s_target.cursor - 1 : n - 1;
    } else if (!rebuild) {
      // With 3 candidates, cursor 2 steps to 3 and returns to 0. If the list is 3 s old by then,
      // it is rebuilt instead of repeated.
      if (++s_target.cursor >= n) {
        s_target.cursor = 0;
        rebuild = now - s_target.listTime >= kCycleMs;
      }
    }
    // A rebuild puts the cursor at 0, the nearest unit. With no candidates the current target
    // stays.
    if (rebuild && !BuildList(player, now)) return;
    s_target.stepTime = now;
    n = s_target.candidates.Count();
    uint32_t start = s_target.cursor;
    // Skips units that are no longer valid, moving forward even for a reverse press. With 3
    // candidates and start 1 the order is 1, 2, 0.
    for (uint32_t i = start;;) {
      uint64_t guid = s_target.candidates[i].guid;
      if (StillValid(player, guid)) {
        s_target.cursor = i;
        GameUISetTarget(guid, true);
        return;
      }
      if (++i >= n) {
        // An old list is searched afresh rather than wrapped.
        if (now - s_target.listTime >= kCycleMs) {
          s_target.listTime = 0;
          break;
        }
        i = 0;
      }
      if (i == start) {
        // A full circle found nobody valid. The emptied list makes the next press rebuild.
        s_target.candidates.SetCount(0);
        return;
      }
    }
  }
}
