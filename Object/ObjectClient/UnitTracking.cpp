// Auto-move tracking: the active mover turns toward a unit, object or point at π
// radians a second, walks while facing it within 45 degrees and ends on arrival,
// when the target goes, gets too far, lies straight above or below, or the mover
// is stuck; some arrivals leave an action for the mover's stop.
#include <cmath>
#include <cstring>

#include "ConsoleVar.h"
#include "FrameScript/FrameScriptEvents.h"
#include "MoveInfo.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectWorld.h"
#include "UnitClientHooks.h"
#include "UnitMovement.h"
#include "UnitMovementInternal.h"
#include "UnitTracking.h"

using NQuorrel::C3Vector;

namespace {

// The rules of one tracking kind. Where rangeLimited is false the mover just turns and does not
// walk. startLimit, in yards, both refuses a start that is too far away and ends a running
// tracking.
struct TrackKind {
  bool rangeLimited;
  float startLimit;
  bool stuckCheck;
  float arrival;  // yards; 0 where the distance comes from the target or the caller
};
const TrackKind kKinds[TRACKTYPE_NUMTRACKTYPES] = {
    {false, 0, false, 0},     {false, 0, false, 0},      {true, 30, false, 3}, {true, 80, true, 0},
    {true, 2000, true, 0.5f}, {true, 80, true, 5.5556f}, {true, 80, true, 0},  {true, 80, true, 0},
    {true, 80, true, 0},      {true, 80, true, 0},       {true, 80, true, 0},
};

constexpr float kTwoPi = 6.2831853f;
// The movement per axis between two updates, 1/72 of a yard, below which a walking mover counts as
// stuck.
constexpr float kStuck = 0.013888889f;
// The cosine of 45 degrees, compared with the cosine of the angle left to turn.
constexpr float kFacingWithin = 0.707f;
// The share of the distance that may be vertical. A target 10 yards up and 3 to the side gives 10
// / 10.44 = 0.958 and ends the tracking; at 4 to the side it is 0.928 and goes on.
constexpr float kOverhead = 0.95f;
constexpr float kNearZero = 1e-4f;
constexpr float kMeleeBase = 1.3333334f;
constexpr float kLootReach = 1.05f;
constexpr float kInRange = 0.9f;
constexpr uint32_t kResumeDelayMs = 50;
constexpr uint32_t kEventFollowBegin = 339, kEventFollowEnd = 340;
constexpr uint32_t kUnitFlagUntrackable = 0x100000;
// The walk-to marker: half-size in yards between these, its pulse, and its colour
// (alpha, red, green, blue from the top byte down).
constexpr float kMarkerSmall = 0.5f, kMarkerLarge = 0.75f;
constexpr uint32_t kMarkerPulseMs = 500;
constexpr uint32_t kMarkerColor = 0xFFFFFF7Fu;

// What an arrival leaves for UnitFinishAutoMoveAction. Zero in loot, castSpell, itemSpell or use
// means that action is absent.
struct Deferred {
  uint64_t loot = 0;
  uint32_t castSpell = 0;
  uint64_t castTarget = 0, castExtra = 0;
  uint32_t itemSpell = 0;
  uint64_t itemTarget = 0, itemExtra = 0;
  uint64_t use = 0;
};

// The single tracking state, shared by every unit object; IsAutoMoving ties it to the active
// mover. StopTracking leaves deferred alone, so an action outlives the tracking that stored it.
struct Tracking {
  uint32_t kind = TRACKTYPE_NONE;
  uint64_t target = 0;
  C3Vector point;
  uint32_t spell = 0;
  float range = 0;
  uint64_t extra = 0;
  bool savedRun = false;
  bool inTracking = false;
  uint32_t lastTurnTime = 0;
  C3Vector lastPosition;
  uint32_t resumeTime = 0;
  Deferred deferred;
} s_track;

void Signal(uint32_t event) { FrameScript_SignalEvent(event); }

void GameError(uint32_t error) {
  if (UnitClientHooks().displayGameError) UnitClientHooks().displayGameError(error);
}

bool Alive(const CGUnit_C& u) { return int32_t(u.m_obj[UNIT_FIELD_HEALTH]) > 0; }

float Reach(const CGUnit_C& u) {
  float combat, weapon;
  // The fields hold the bits of floats in integer slots, so they are copied and not converted.
  memcpy(&combat, &u.m_obj[UNIT_FIELD_COMBATREACH], 4);
  memcpy(&weapon, &u.m_obj[UNIT_FIELD_WEAPONREACH], 4);
  return combat + weapon;
}

// The active player's and the target's reaches and the base; 0 without both units.
float MeleeRange(uint64_t target) {
  CGUnit_C* player = UnitFind(ClntObjMgrGetActivePlayer());
  CGUnit_C* victim = UnitFind(target);
  // With a reach of 2.5 on each side this gives 6.33 yards. The 0 returned when a unit is not
  // found cannot count as an arrival, because UpdateTracking returns earlier at distances near
  // zero.
  return player && victim ? Reach(*player) + kMeleeBase + Reach(*victim) : 0.0f;
}

float ArrivalDistance(uint32_t kind) {
  switch (kind) {
    case 3: return MeleeRange(s_track.target);
    case 6: return MeleeRange(s_track.target) * kLootReach;
    case 7:
    case 8:
    case 9:
    // The mover goes a tenth deeper than the range asked for: a range of 30 ends the walk at 27.
    case 10: return kInRange * s_track.range;
    default: return kKinds[kind].arrival;
  }
}

bool PointKind(uint32_t kind) { return kind == 4 || kind == 9; }

// Commands the tracking gives itself do not end it.
template <class F>
void Inside(F step) {
  // The flag is not a counter, so a step must not call Inside itself, or the flag would drop
  // before the outer step ends.
  s_track.inTracking = true;
  step();
  s_track.inTracking = false;
}

float DistSq(const C3Vector& a, const C3Vector& b) {
  float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return dx * dx + dy * dy + dz * dz;
}

// A resumeTime of 0 means no delay is running. The signed difference copes with the clock
// wrapping.
bool ResumePending(uint32_t now) { return s_track.resumeTime && int32_t(now - s_track.resumeTime) < 0; }

bool TargetPosition(C3Vector* out) {
  if (PointKind(s_track.kind)) {
    *out = s_track.point;
    return true;
  }
  CGObject_C* object = ClntObjMgrFindObject(s_track.target);
  if (!object) return false;
  *out = object->GetPosition();
  return true;
}

}  // namespace

uint32_t UnitGetAutoMoveKind() { return s_track.kind; }

bool UnitIsAutoInteractOn() {
  const CVar* autoInteract = CVar_Lookup("AutoInteract");
  return autoInteract && autoInteract->m_intValue != 0;
}

// Drops the state along with any deferred action. It neither stops the mover nor signals the end
// of a follow.
void UnitTrackingReset() { s_track = Tracking(); }

bool CGUnit_C::IsAutoMoving() const { return IsActiveMover() && s_track.kind != TRACKTYPE_NONE; }

// The steps every start shares once its own checks passed: the run mode kept
// across trackings, the previous one ended, the start limit, the new state.
bool CGUnit_C::BeginTracking(uint32_t kind, const C3Vector& destination) {
  uint32_t now = MovementNow();
  // Read before StopTracking, which clears the kind. During a tracking the mode saved at its start
  // is passed on instead of the mover's current flag.
  bool run = s_track.kind != TRACKTYPE_NONE ? s_track.savedRun : !(m_move.m_flags & MOVEFLAG_WALK_MODE);
  // The previous tracking ends before the distance check, so a start refused as too far away has
  // still stopped it. Passing true leaves no resume delay behind.
  StopTracking(false, true);
  const TrackKind& k = kKinds[kind];
  if (k.rangeLimited && DistSq(GetPosition(), destination) > k.startLimit * k.startLimit) {
    GameError(GAMEERROR_AUTOFOLLOW_TOO_FAR);
    return false;
  }
  s_track.kind = kind;
  s_track.savedRun = run;
  s_track.lastTurnTime = now;
  s_track.lastPosition = GetPosition();
  return true;
}

bool CGUnit_C::StartTracking(uint64_t target, uint32_t kind) {
  // Only rows 0-10 exist.
  if (kind >= TRACKTYPE_NUMTRACKTYPES || !target || target == m_guid) return false;
  if (!Alive(*this) || !IsControlledByActivePlayer()) return false;
  if (ResumePending(MovementNow()) && s_track.kind > 1) return false;
  CGUnit_C* t = UnitFind(target);
  // Kind 6 accepts a dead target, since its arrival leaves a loot action.
  if (!t || (kind != 6 && !Alive(*t))) return false;
  if (kind == 2 && m_obj[UNIT_CHANNEL_SPELL]) {
    GameError(GAMEERROR_TOOBUSYTOFOLLOW);
    return false;
  }
  if (!BeginTracking(kind, t->GetPosition())) return false;
  // Set after BeginTracking succeeds, because the StopTracking inside it zeroes the target and the
  // spell. The other starts follow the same order.
  s_track.target = target;
  if (kind == 2) Signal(kEventFollowBegin);
  return true;
}

bool CGUnit_C::StartMoveToPoint(const C3Vector& point) {
  if (!UnitIsAutoInteractOn() || ResumePending(MovementNow())) return false;
  if (!BeginTracking(4, point)) return false;
  s_track.point = point;
  return true;
}

bool CGUnit_C::StartMoveIntoCastRange(uint64_t target, float range, uint32_t spell, uint64_t extra, uint32_t kind) {
  if (!UnitIsAutoInteractOn() || (kind != 7 && kind != 8)) return false;
  if (!target || target == m_guid || target == ClntObjMgrGetActivePlayer()) return false;
  if (!Alive(*this) || !IsControlledByActivePlayer() || ResumePending(MovementNow())) return false;
  CGObject_C* t = ClntObjMgrFindObject(target);
  if (!t || !BeginTracking(kind, t->GetPosition())) return false;
  s_track.target = target;
  s_track.range = range;
  s_track.spell = spell;
  s_track.extra = extra;
  return true;
}

bool CGUnit_C::StartMoveIntoPointCastRange(uint32_t spell, const C3Vector& point, float range) {
  // The AutoInteract setting is not consulted here, unlike in StartMoveToPoint and
  // StartMoveIntoCastRange.
  if (!Alive(*this) || !IsControlledByActivePlayer() || ResumePending(MovementNow())) return false;
  if (!BeginTracking(9, point)) return false;
  s_track.point = point;
  s_track.range = range;
  s_track.spell = spell;
  return true;
}

bool CGUnit_C::StartMoveToGameObject(uint64_t object, float range) {
  if (!UnitIsAutoInteractOn() || !object || object == m_guid) return false;
  if (!Alive(*this) || !IsControlledByActivePlayer() || ResumePending(MovementNow())) return false;
  CGObject_C* t = ClntObjMgrFindObject(object);
  if (!t || !t->IsA(TYPEMASK_GAMEOBJECT) || !BeginTracking(10, t->GetPosition())) return false;
  s_track.target = object;
  s_track.range = range;
  return true;
}

// Ends the tracking and restores the saved run mode; face turns the mover to the target if that
// still exists. Unless noResumeDelay is set, a kind that walks blocks most new starts for 50 ms.
// Does nothing for a unit that is not the active mover.
void CGUnit_C::StopTracking(bool face, bool noResumeDelay) {
  if (!IsAutoMoving()) return;
  uint32_t now = MovementNow();
  uint32_t kind = s_track.kind;
  CGObject_C* t = PointKind(kind) ? nullptr : ClntObjMgrFindObject(s_track.target);
  if (kind == 2 && t) Signal(kEventFollowEnd);
  SetRunMode(now, s_track.savedRun);
  if (face && t) Inside([&] { SetWorldFacing(now, GetFacingAngle(GetPosition(), t->GetPosition())); });
  if (kKinds[kind].rangeLimited) Inside([&] { StopMove(now); });
  s_track.resumeTime = 0;
  // 0 stands for no delay, so a sum that wraps to exactly 0 is stored as 1.
  if (!noResumeDelay && kKinds[kind].rangeLimited)
    s_track.resumeTime = (now + kResumeDelayMs) ? now + kResumeDelayMs : 1;
  s_track.target = 0;
  s_track.spell = 0;
  s_track.kind = TRACKTYPE_NONE;
}

void CGUnit_C::OnTrackingArrived() {
  // Actions are stored before StopTracking halts the mover, so they are in place when the stop is
  // handled. StopTracking also clears the target and spell they are copied from.
  Deferred& later = s_track.deferred;
  switch (s_track.kind) {
    case 5:
      if (UnitClientHooks().interactWithUnit) UnitClientHooks().interactWithUnit(s_track.target);
      break;
    case 4: break;
    case 6: later.loot = s_track.target; break;
    case 7:
      later.castSpell = s_track.spell;
      later.castTarget = s_track.target;
      later.castExtra = s_track.extra;
      break;
    case 8:
    case 9:
      later.itemSpell = s_track.spell;
      later.itemTarget = s_track.target;
      later.itemExtra = s_track.extra;
      break;
    case 10: later.use = s_track.target; break;
    // Kinds 2 and 3 halt but keep their tracking, so the mover walks again once the target moves
    // out of the arrival distance.
    default: return Inside([&] { StopMove(MovementNow()); });
  }
  StopTracking(true, false);
}

void CGUnit_C::UpdateTracking() {
  if (!IsAutoMoving()) return;
  uint32_t now = MovementNow();
  const TrackKind& k = kKinds[s_track.kind];
  C3Vector there;
  if (!TargetPosition(&there)) return StopTracking(false, false);
  if (!PointKind(s_track.kind)) {
    if (CGUnit_C* t = UnitFind(s_track.target)) {
      // Death ends the tracking except for kind 6, which may have begun on a dead target.
      if ((t->m_obj[UNIT_FIELD_FLAGS] & kUnitFlagUntrackable) || (s_track.kind != 6 && !Alive(*t)))
        return StopTracking(false, false);
    }
  }
  C3Vector here = GetPosition();
  float d2 = DistSq(here, there);
  if (k.rangeLimited && d2 >= k.startLimit * k.startLimit) return StopTracking(false, false);
  // A target on the mover has no direction: nothing to turn to or walk toward.
  if (d2 < kNearZero * kNearZero) return;
  // The angle still to turn, brought into 0 to two pi. Up to pi the mover turns left, beyond that
  // right, which is the shorter way.
  float d = GetFacingAngle(here, there) - GetFacing();
  d = std::fmod(d, kTwoPi);
  if (d < 0) d += kTwoPi;
  bool turned = false;
  if (std::fabs(d) >= 0.001f) {
    float most = std::fmod(float(now - s_track.lastTurnTime) * 0.001f * 3.1415927f, kTwoPi);
    bool left = d <= 3.1415927f;
    float want = left ? d : kTwoPi - d;
    // Turning is limited by the time since the last update: 100 ms allows 0.314 radians. With d at
    // 4.71 the mover turns right by 0.314 of the 1.57 it needs, and d becomes 5.03. Its cosine of
    // about 0.31 is too small to walk.
    float turn = std::fmin(most, want);
    Inside([&] { SetWorldFacing(now, GetFacing() + (left ? turn : -turn)); });
    turned = turn > 0.0f;
    d = left ? d - turn : d + turn;
  }
  // Advanced even when no turn was needed, so time spent facing the target does not build up into
  // a sudden large turn.
  s_track.lastTurnTime = now;
  float arrival = ArrivalDistance(s_track.kind);
  if (k.rangeLimited && d2 <= arrival * arrival) return OnTrackingArrived();
  // Taken before the start below, so a mover that only now sets off is not judged stuck in the
  // same update.
  bool moving = m_move.m_flags & (MOVEFLAG_FORWARD | MOVEFLAG_BACKWARD);
  if (k.rangeLimited) {
    if (std::cos(d) > kFacingWithin && !moving) Inside([&] { StartMove(now, true); });
    if (std::cos(d) <= kFacingWithin && moving) Inside([&] { StopMove(now); });
  }
  // A mover that turned in this update is exempt, and kind 2 has no such check, so a follower held
  // up by an obstacle keeps trying.
  if (k.stuckCheck && moving && !turned && std::fabs(here.x - s_track.lastPosition.x) < kStuck &&
      std::fabs(here.y - s_track.lastPosition.y) < kStuck && std::fabs(here.z - s_track.lastPosition.z) < kStuck)
    return StopTracking(false, false);
  s_track.lastPosition = here;
  if (std::fabs(there.z - here.z) / std::sqrt(d2) > kOverhead) StopTracking(false, false);
}

// Lets movement code tell the tracking's own turns, starts and stops from those given by others.
bool UnitTrackingIssuesCommand() { return s_track.inTracking; }

void UnitStopTrackingOf(uint64_t guid, bool face, bool noResumeDelay) {
  if (CGUnit_C* u = UnitFind(guid)) u->StopTracking(face, noResumeDelay);
}

bool UnitStartMoveToGameObjectOf(uint64_t unit, uint64_t object, float range) {
  CGUnit_C* u = UnitFind(unit);
  return u && u->StartMoveToGameObject(object, range);
}

void UnitFinishAutoMoveAction(CGUnit_C& unit) {
  if (unit.m_guid != ClntObjMgrGetActivePlayer()) return;
  Deferred later = s_track.deferred;
  // Cleared before the action runs, so an action that leads back here or stores a new one neither
  // repeats the old nor loses the new.
  s_track.deferred = Deferred();
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  if (later.loot) {
    // The target may have gone since the arrival, so it is looked up again. At most one action
    // runs, with loot tested first.
    if (UnitFind(later.loot) && hooks.lootUnit) hooks.lootUnit(later.loot);
  } else if (later.castSpell) {
    if (hooks.spellCastSpell) hooks.spellCastSpell(later.castSpell, later.castTarget, later.castExtra);
  } else if (later.itemSpell) {
    if (hooks.spellStartItemSpell) hooks.spellStartItemSpell(later.itemSpell, later.itemTarget, later.itemExtra);
  } else if (later.use) {
    if (CGObject_C* object = ClntObjMgrFindObject(later.use)) object->Use();
  }
}

void UnitOnAutoMoveSpellCancelled(uint32_t spell) {
  if (s_track.kind == 7 && s_track.spell == spell) {
    if (CGUnit_C* mover = UnitFind(UnitGetActiveMover())) mover->StopTracking(false, false);
  }
  // Zeroing the spell is enough to drop the cast, because UnitFinishAutoMoveAction tests that
  // field alone.
  s_track.deferred.castSpell = 0;
}

void UnitDrawAutoMoveMarker(const CGUnit_C& unit) {
  if (!PointKind(s_track.kind) || !unit.IsAutoMoving()) return;
  float phase = float(MovementNow() % kMarkerPulseMs) / float(kMarkerPulseMs);
  // The half-size swings between 0.5 and 0.75 yards on a sine: 0.625 at the start of a pulse, 0.75
  // after 125 ms and 0.5 after 375 ms. The box reaches twice as far up and down as sideways.
  float r = kMarkerSmall + (kMarkerLarge - kMarkerSmall) * (std::sin(kTwoPi * phase) + 1.0f) * 0.5f;
  const C3Vector& p = s_track.point;
  ObjectWorldRenderBlob(
      NQuorrel::CAaBox(C3Vector(p.x - r, p.y - r, p.z - 2 * r), C3Vector(p.x + r, p.y + r, p.z + 2 * r)), kMarkerColor,
      0.5f);
}
