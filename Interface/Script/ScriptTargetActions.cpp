// Targeting, following, assisting and the player's stance.
#include "ConsoleVar.h"
#include "FrameScriptApi.h"
#include "FrameXMLValues.h"
#include "GameErrors.h"
#include "GameUIParty.h"
#include "GameUIPlayer.h"
#include "GameUIScriptRows.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ScriptActionHooks.h"
#include "ScriptActions.h"
#include "UnitReaction.h"

using namespace scriptaction;

namespace {

const uint32_t kErrGenericNoTarget = 179;
const uint32_t kErrInvalidFollowTarget = 285;

// Squared distances of CheckInteractDistance's indexes 1 to 4.
const float kInteractDistanceSq[4] = {30.8642f, 123.4568f, 100.0f, 900.0f};

// A guid fills two neighbouring 32-bit words, low half first: words 2 and 1 give
// 0x0000000100000002. The high word is widened before the shift, as shifting a 32-bit value by 32
// is undefined.
uint64_t GuidWord(uint64_t guid, uint32_t word) {
  return uint64_t(LevelWord(guid, SCRIPTACTION_LEVEL_UNIT, word)) |
         (uint64_t(LevelWord(guid, SCRIPTACTION_LEVEL_UNIT, word + 1)) << 32);
}

}  // namespace

// The reverse flag: a number truncated, a string read as a boolean, else off.
int Script_TargetNearestEnemy(lua_State* L) {
  bool reverse = false;
  // The number test comes first, so a value that passes both tests is read as a number. 0.5
  // truncates to 0 and leaves the flag off.
  if (FrameScriptApi_IsNumber(L, 1))
    reverse = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1)) != 0;
  else if (FrameScriptApi_IsString(L, 1))
    reverse = FrameXML_StringToBool(FrameScriptApi_ToString(L, 1));
  GameUITargetNearestEnemy(reverse);
  return 0;
}

int Script_TargetByName(lua_State* L) {
  const char* name = String(L, 1, SCRIPTUSAGE_TARGETBYNAME);
  GameUITargetByName(name);
  return 0;
}

int Script_AssistByName(lua_State* L) {
  GameUIAssistByName(String(L, 1, SCRIPTUSAGE_ASSISTBYNAME));
  return 0;
}

int Script_FollowByName(lua_State* L) {
  GameUIFollowByName(String(L, 1, SCRIPTUSAGE_FOLLOWBYNAME));
  return 0;
}

int Script_AttackTarget(lua_State*) {
  // The hooks are optional function pointers, so each one is tested before its call.
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  if (ClntObjMgrGetActivePlayerIfPresent() && w.playerAttackTarget) w.playerAttackTarget();
  return 0;
}

int Script_TargetUnit(lua_State* L) {
  uint64_t guid = UnitGuid(L, 1, SCRIPTUSAGE_TARGETUNIT);
  if (!guid) return 0;
  // A unit qualifies by being present, by being the player, or by belonging to the party. The last
  // test lets a member be targeted with no object of theirs at hand.
  if (Present(guid) || guid == ClntObjMgrGetActivePlayerIfPresent() || GameUIIsPartyMemberOrSelf(guid))
    GameUISetTarget(guid, false);
  return 0;
}

int Script_TargetUnitsPet(lua_State* L) {
  uint64_t unit = UnitGuid(L, 1, SCRIPTUSAGE_TARGETUNITSPET);
  if (!unit) return 0;
  // The charm word goes first; the summon word is read only when it is 0. A unit with both has its
  // charmed one targeted.
  uint64_t pet = GuidWord(unit, SCRIPTACTION_UNITWORD_CHARM);
  if (!pet) pet = GuidWord(unit, SCRIPTACTION_UNITWORD_SUMMON);
  if (pet) GameUISetTarget(pet, false);
  return 0;
}

int Script_TargetLastEnemy(lua_State*) {
  uint64_t enemy = GameUIGetLastEnemy();
  if (enemy) GameUISetTarget(enemy, false);
  return 0;
}

int Script_ClearTarget(lua_State* L) {
  // Read before the target is cleared, since the answer tells the script whether there was one to
  // clear.
  bool had = GameUIGetTarget() != 0;
  GameUISetTarget(0, false);
  return FrameScriptApi_PushFlag(L, had);
}

// Takes over the target of the given unit. A unit that is not present shows an error, while one
// that has no target ends the call silently and leaves the player's own target alone.
int Script_AssistUnit(lua_State* L) {
  uint64_t unit = UnitGuid(L, 1, SCRIPTUSAGE_ASSISTUNIT);
  if (!Present(unit)) {
    DisplayGameError(kErrGenericNoTarget);
    return 0;
  }
  const CGUnit_C* object = GameUIUnit(unit);
  uint64_t target = object ? object->GetTargetGUID() : 0;
  if (!target) return 0;
  GameUISetTarget(target, false);
  const CVar* assist = CVar_Lookup("assistAttack");
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  // The attack is started only when "assistAttack" is nonzero, and after the new target has been
  // set.
  if (assist && assist->m_intValue && ClntObjMgrGetActivePlayerIfPresent() && w.playerStartAttack)
    w.playerStartAttack(target);
  return 0;
}

int Script_FollowUnit(lua_State* L) {
  uint64_t unit = UnitGuid(L, 1, SCRIPTUSAGE_FOLLOWUNIT);
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  if (!player || !Present(unit)) {
    DisplayGameError(kErrGenericNoTarget);
    return 0;
  }
  // Only players can be followed, and the reaction is asked from the unit towards the player;
  // anything below friendly is refused.
  if (!IsPlayer(unit) || UnitGetReaction(unit, player) < REACTION_FRIENDLY) {
    DisplayGameError(kErrInvalidFollowTarget);
    return 0;
  }
  GameUIPlayerFollow(unit);
  return 0;
}

int Script_CheckInteractDistance(lua_State* L) {
  uint64_t unit = UnitGuid(L, 1, SCRIPTUSAGE_CHECKINTERACTDISTANCE);
  int32_t index = Int(L, 2, SCRIPTUSAGE_CHECKINTERACTDISTANCE);
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  float a[3] = {}, b[3] = {};
  // The order matters: the index is proven to be 1 to 4 before it reaches the table, and the last
  // two tests fill in the positions. Every failure answers the same as being too far away.
  if (index < 1 || index > 4 || !player || !Present(unit) || !Position(unit, a) || !Position(player, b))
    return FrameScriptApi_PushFlag(L, false);
  float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  // Squares are compared, so no root is needed. Index 3 means 10 units, and exactly 10 is already
  // too far. The indexes do not rise with distance: index 2 reaches about 11.1 units, further than
  // index 3.
  return FrameScriptApi_PushFlag(L, dx * dx + dy * dy + dz * dz < kInteractDistanceSq[index - 1]);
}

int Script_ToggleSheath(lua_State*) {
  if (ClntObjMgrGetActivePlayerIfPresent() && ScriptActions().toggleSheath) ScriptActions().toggleSheath();
  return 0;
}

int Script_SitOrStand(lua_State*) {
  if (!ClntObjMgrGetActivePlayerIfPresent()) return 0;
  // The guid can be set while the object is not available, so the pointer is tested as well.
  if (CGPlayer_C* player = ClntObjMgrGetActivePlayerObject())
    player->SetStandState(player->GetStandState() == 0 ? 1 : 0);
  return 0;
}

int Script_Stuck(lua_State*) {
  const SCRIPTACTIONHOOKS& a = ScriptActions();
  // A spell of 0 stands for none, whether the hook is unset or has nothing to offer.
  uint32_t spell = a.stuckSpell ? a.stuckSpell() : 0;
  if (spell && a.castSpell) a.castSpell(spell);
  return 0;
}
