// Finding objects by their names, and the target, assist and follow commands
// that name them.
#include "ConsoleVar.h"
#include "GameErrors.h"
#include "GameUIObjects.h"
#include "GameUIPlayer.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "SStr.h"
#include "UnitReaction.h"

namespace {

const uint32_t kErrGenericNoTarget = 179;
const uint32_t kErrUnitNotFound = 284;
const uint32_t kErrInvalidFollowTarget = 285;

const GAMEUIWORLDHOOKS& W() { return GameUIWorld(); }

bool Position(uint64_t guid, float xyz[3]) { return GameUIObjectPosition(guid, xyz); }

// Folds ASCII letters only; other bytes must match exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Counts equal leading characters without regard to case: "Tho" and "thrall" share 2.
uint32_t CommonPrefix(const char* a, const char* b) {
  uint32_t n = 0;
  while (a[n] && b[n] && Lower(a[n]) == Lower(b[n])) ++n;
  return n;
}

// text, mask and player are the input; the rest is the result so far. All of it starts at zero, so
// any non-zero prefix beats the initial best.
struct SEARCH {
  const char* text;
  uint32_t mask;
  bool havePlayer;
  float player[3];
  uint64_t exact;
  uint64_t best;
  uint32_t bestPrefix;
  float bestDistanceSq;
};

float DistanceSq(const SEARCH& s, uint64_t guid) {
  float at[3] = {};
  // An unknown position counts as distance 0. Without a player position all candidates tie, and
  // the first one visited at a given prefix length stays.
  if (!s.havePlayer || !Position(guid, at)) return 0.0f;
  float dx = at[0] - s.player[0], dy = at[1] - s.player[1], dz = at[2] - s.player[2];
  return dx * dx + dy * dy + dz * dz;
}

// The object manager's visit: 0 ends it at an exact match.
int32_t Visit(uint64_t guid, void* param) {
  SEARCH& s = *static_cast<SEARCH*>(param);
  // One shared bit is enough, so the unit mask also accepts players.
  if (!(GameUIObjectTypeMask(guid) & s.mask)) return 1;
  const char* name = GameUIObjectName(guid);
  if (!name) return 1;
  if (!SStrCmpI(name, s.text, SSTR_UNBOUNDED)) {
    s.exact = guid;
    return 0;
  }
  uint32_t prefix = CommonPrefix(s.text, name);
  // A longer prefix wins at any distance. For "Thral", "Thor" scores 2 and a far "Thrall" scores 5
  // and replaces it.
  if (!prefix || prefix < s.bestPrefix) return 1;
  float d = DistanceSq(s, guid);
  // At equal length only a strictly nearer object replaces the best.
  if (prefix == s.bestPrefix && d >= s.bestDistanceSq) return 1;
  s.best = guid;
  s.bestPrefix = prefix;
  s.bestDistanceSq = d;
  return 1;
}

// The unit a command names: by name among players, or the target for no text;
// 0 after reporting why there is none.
uint64_t NamedUnit(const char* text) {
  bool empty = !text || !*text;
  // The search covers players only, but the current target may be any unit, so GameUIFollowByName
  // checks the type again.
  uint64_t guid = empty ? GameUIGetTarget() : GameUIFindObjectByName(text, GAMEUI_TYPEMASK_PLAYER);
  if (!guid) DisplayGameError(empty ? kErrGenericNoTarget : kErrUnitNotFound);
  return guid;
}

}  // namespace

uint64_t GameUIFindObjectByName(const char* text, uint32_t typeMask) {
  if (!text || !ClntObjMgrGetCurrent()) return 0;
  SEARCH s = {};
  s.text = text;
  s.mask = typeMask;
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  s.havePlayer = player && Position(player, s.player);
  ClntObjMgrEnumObjects(Visit, &s);
  return s.exact ? s.exact : s.best;
}

void GameUITargetByName(const char* text) {
  // Unlike NamedUnit, this searches creatures too and does not fall back to the current target for
  // an empty text.
  uint64_t guid = GameUIFindObjectByName(text, GAMEUI_TYPEMASK_UNIT);
  if (guid)
    GameUISetTarget(guid, false);
  else
    DisplayGameError(text && *text ? kErrUnitNotFound : kErrGenericNoTarget);
}

void GameUIAssistByName(const char* text) {
  uint64_t unit = NamedUnit(text);
  if (!unit) return;
  const CGUnit_C* object = GameUIUnit(unit);
  // The unit's object may be missing although its guid is known. That case, like a unit with no
  // target, ends without an error.
  uint64_t target = object ? object->GetTargetGUID() : 0;
  if (!target) return;
  GameUISetTarget(target, false);
  // This starts an attack even if the player was not attacking, whereas GameUISetTarget only
  // carries on one already under way.
  const CVar* assist = CVar_Lookup("assistAttack");
  if (assist && assist->m_intValue && ClntObjMgrGetActivePlayerIfPresent() && W().playerStartAttack)
    W().playerStartAttack(target);
}

void GameUIFollowByName(const char* text) {
  uint64_t unit = NamedUnit(text);
  if (!unit) return;
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  if (!player) return DisplayGameError(kErrGenericNoTarget);
  bool isPlayer = (GameUIObjectTypeMask(unit) & GAMEUI_TYPEMASK_PLAYER) != 0;
  // The reaction is the unit's towards the player, and is asked only once the unit is known to be
  // a player.
  if (!isPlayer || UnitGetReaction(unit, player) < REACTION_FRIENDLY) return DisplayGameError(kErrInvalidFollowTarget);
  GameUIPlayerFollow(unit);
}
