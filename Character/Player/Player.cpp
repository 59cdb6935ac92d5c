// The player module's life cycle, its variables and the state it keeps between
// entering and leaving the world; the handlers of the module's own small messages.
#include "Player.h"

#include "Base/CDataStore.h"
#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "PlayerAreaTrigger.h"
#include "PlayerDispatch.h"
#include "PlayerEvents.h"
#include "PlayerFields.h"
#include "PlayerInventory.h"
#include "PlayerMelee.h"
#include "PlayerMessages.h"
#include "PlayerObject.h"
#include "PlayerRequests.h"
#include "PlayerSpellLog.h"
#include "PlayerSpells.h"
#include "SErr.h"

namespace {

// Keeps the player module's state: item proficiencies, a pending resurrect offer and the spells
// behind the weapon and defense skills. PlayerClientInitialize and PlayerClientShutdown bracket
// the part built from the client tables, while PlayerInitialize and PlayerShutdown bracket a stay
// in the world. Message handlers write into s_player and the getters read from it. A resurrect
// offer may take two steps, as the name of the one offering can arrive later through
// OnResurrectName.
#define ITEM_CLASS_WEAPON 2
#define SPELL_EFFECT_DEFENSE 26
#define SPELL_ATTR_PASSIVE 0x40u
// A spell names its weapon by one bit of a 32-bit sub-class mask: no sub-class
// beyond bit 31 can hold a spell, whatever the item table lists.
#define MAX_WEAPON_SUBCLASSES 32u

// A resurrectGuid of 0 stands for no offer, and a spell of 0 for none found. weaponSkillCount
// never exceeds the array's size, which is what lets the getter index the array after checking
// against the count alone.
struct PLAYERMODULE {
  uint32_t proficiency[PLAYER_PROFICIENCY_CLASSES];
  uint64_t resurrectGuid;
  uint8_t resurrectSickness;
  uint32_t weaponSkillCount;
  uint32_t weaponSkillSpells[MAX_WEAPON_SUBCLASSES];
  uint32_t defenseSkillSpell;
};

PLAYERMODULE s_player;
CVar* s_nameRenderOwn = nullptr;
CVar* s_guildMemberNotify = nullptr;

void PlayerRegisterCVars() {
  CVar_Register("CombatModeMaxDistance", "Specifies the range outside of which combat mode is impossible", 0, "30.0f",
                nullptr, CATEGORY_COMBAT, false, 0);
  s_nameRenderOwn = CVar_Register("UnitNameRenderOwn", "Toggles rendering of local player's nameplate", 0, "0", nullptr,
                                  CATEGORY_GRAPHICS, false, 0);
  s_guildMemberNotify = CVar_Register("guildMemberNotify", "Receive notification when guild members log on/off", 0, "1",
                                      nullptr, CATEGORY_GAME, false, 0);
}

// Gives the highest weapon sub-class id plus one, not the number of rows: ids 0, 2 and 20 give 21.
// Without weapon rows the result is 0.
uint32_t CountWeaponSubClasses() {
  uint32_t count = 0;
  for (int32_t i = 0; i < g_itemSubClassDB.GetNumRecords(); ++i) {
    const ItemSubClassRec* row = g_itemSubClassDB.GetRecordByIndex(i);
    if (row && row->m_classID == ITEM_CLASS_WEAPON && row->m_subClassID >= 0 && uint32_t(row->m_subClassID) >= count)
      count = uint32_t(row->m_subClassID) + 1;
  }
  return count < MAX_WEAPON_SUBCLASSES ? count : MAX_WEAPON_SUBCLASSES;
}

// The spells that teach each weapon skill and the defense skill: passive spells,
// walked from the table's end so that the earliest record of a sub-class wins.
void BuildWeaponSkillSpells() {
  uint32_t count = CountWeaponSubClasses();
  // With no weapon sub-classes nothing is touched, and the defense spell isn't looked for either.
  if (count == 0) return;
  s_player.weaponSkillCount = count;
  for (uint32_t& spell : s_player.weaponSkillSpells) spell = 0;
  s_player.defenseSkillSpell = 0;
  for (int32_t i = g_spellDB.GetNumRecords() - 1; i >= 0; --i) {
    const SpellRec* spell = g_spellDB.GetRecordByIndex(i);
    if (!spell || !(uint32_t(spell->m_col5) & SPELL_ATTR_PASSIVE)) continue;
    // Set only while still 0, so here the record nearest the table's end wins, the reverse of the
    // weapon spells below.
    if (!s_player.defenseSkillSpell && spell->m_col56[0] == SPELL_EFFECT_DEFENSE)
      s_player.defenseSkillSpell = uint32_t(spell->m_ID);
    uint32_t mask = uint32_t(spell->m_col55);
    // Keeps only masks with exactly one bit. 0x80 & 0x7F is 0, so 0x80 passes; 0xC0 & 0xBF leaves
    // 0x80, so 0xC0 is skipped. The test for zero also protects __builtin_ctz, which is undefined
    // for 0.
    if (spell->m_col54 != ITEM_CLASS_WEAPON || mask == 0 || (mask & (mask - 1))) continue;
    uint32_t bit = uint32_t(__builtin_ctz(mask));
    // Overwrites what a later record put there, which is how the earliest one wins. Mask 0x80
    // gives bit 7 and needs a count of at least 8.
    if (bit < count) s_player.weaponSkillSpells[bit] = uint32_t(spell->m_ID);
  }
}

void ClearWeaponSkillSpells() {
  s_player.weaponSkillCount = 0;
  for (uint32_t& spell : s_player.weaponSkillSpells) spell = 0;
  s_player.defenseSkillSpell = 0;
}

// False (logged, the rest of the message skipped) when fewer than bytes remain.
bool HasBody(CDataStore* msg, NETMESSAGE msgId, uint32_t bytes) {
  // The first comparison must come first: the sizes are unsigned, so a read position of 6 in a
  // message of 4 bytes would make the difference wrap to a huge number and pass.
  if (msg->m_read <= msg->m_size && msg->m_size - msg->m_read >= bytes) return true;
  ObjectClientLogProtocol("player message %u: cut body dropped", uint32_t(msgId));
  msg->m_read = msg->m_size;
  return false;
}

// Shows nothing without a name or an active player object. The type is checked before the cast,
// which itself checks nothing.
void ShowResurrectRequest(const NameCache* name) {
  if (!name || !name->m_name[0]) return;
  CGObject_C* object = ClntObjMgrObjectPtr(ClntObjMgrGetActivePlayer(), __FILE__, __LINE__);
  if (object && object->GetTypeID() == ID_PLAYER)
    PlayerShowResurrectRequest(static_cast<CGPlayer_C*>(object), name->m_name);
}

int32_t OnResurrectName(uint32_t, const uint64_t* guid, uintptr_t, int32_t found) {
  uint64_t offer = guid ? *guid : 0;
  // The offer may have been replaced or cleared while the name was on its way. If A's offer is
  // followed by B's, the answer for A no longer matches and is ignored.
  if (offer != s_player.resurrectGuid) return 1;
  // An offer whose name can't be found is dropped altogether, so the getters no longer report it.
  if (!found) {
    PlayerClearResurrectOffer();
    return 1;
  }
  ShowResurrectRequest(g_nameCache.GetRecord(offer, nullptr, nullptr, 0));
  return 1;
}

}  // namespace

// Clears what an earlier stay in the world left behind before the area-trigger check starts. The
// weapon skill spells aren't touched, since they belong to the client's life cycle.
void PlayerInitialize() {
  PlayerRegisterMessages();
  for (uint32_t& mask : s_player.proficiency) mask = 0;
  PlayerClearResurrectOffer();
  PlayerMeleeEnterWorld();
  PlayerObjectReset();
  PlayerNpcRequestsClear();
  PlayerRegisterCVars();
  PlayerAreaTriggerCheckStart(ClntObjMgrGetMapID());
}

// Stops the area-trigger check and the message handlers before the melee state is wound up.
// Proficiencies and the resurrect offer keep their values until the next PlayerInitialize.
void PlayerShutdown() {
  PlayerAreaTriggerCheckStop();
  PlayerUnregisterMessages();
  PlayerMeleeLeaveWorld();
  PlayerSpellLogClear();
}

// The spell list is read from the item sub-class and spell tables, so both must be loaded before
// this call.
void PlayerClientInitialize() {
  BuildWeaponSkillSpells();
  PlayerAddTypeFieldHandlers();
}

void PlayerClientShutdown() {
  PlayerInventoryClear();
  PlayerSpellsClear();
  ClearWeaponSkillSpells();
  PlayerDispatchClear();
  PlayerNpcRequestsClear();
  PlayerObjectReset();
  PlayerRemoveTypeFieldHandlers();
}

uint32_t PlayerGetItemProficiency(uint32_t itemClass) {
  return itemClass < PLAYER_PROFICIENCY_CLASSES ? s_player.proficiency[itemClass] : 0;
}

// The variable's pointer is null until PlayerInitialize has registered it; until then the answer
// is false.
bool PlayerNameRenderOwn() { return s_nameRenderOwn && s_nameRenderOwn->m_intValue != 0; }
bool PlayerGuildMemberNotify() { return s_guildMemberNotify && s_guildMemberNotify->m_intValue != 0; }

uint64_t PlayerGetResurrectOffer() { return s_player.resurrectGuid; }
bool PlayerResurrectHasSickness() { return s_player.resurrectSickness != 0; }
void PlayerClearResurrectOffer() {
  s_player.resurrectGuid = 0;
  s_player.resurrectSickness = 0;
}

// Returns 0 both for a sub-class beyond the count and for one without a teaching spell.
uint32_t PlayerGetWeaponSkillSpell(uint32_t subClass) {
  return subClass < s_player.weaponSkillCount ? s_player.weaponSkillSpells[subClass] : 0;
}
uint32_t PlayerGetDefenseSkillSpell() { return s_player.defenseSkillSpell; }

int32_t PlayerOnSetProficiency(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  // One byte of item class and four of mask.
  if (!HasBody(msg, msgId, 5)) return 1;
  uint8_t itemClass = 0;
  uint32_t mask = 0;
  msg->Get8(itemClass).Get32(mask);
  // The class comes from the message, so it is checked before it is used as an index. A class out
  // of range changes nothing but is still written to the console.
  if (itemClass < PLAYER_PROFICIENCY_CLASSES) s_player.proficiency[itemClass] = mask;
  ConsoleWriteFormat("Proficiency in item class %d set to %08x", int32_t(itemClass), mask);
  return 1;
}

int32_t PlayerOnResurrectRequest(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  if (!HasBody(msg, msgId, 9)) return 1;
  uint64_t guid = 0;
  uint8_t sickness = 0;
  msg->Get64(guid).Get8(sickness);
  // Stored before the name is asked for, because OnResurrectName compares its guid with this one
  // and would otherwise ignore the answer.
  s_player.resurrectGuid = guid;
  s_player.resurrectSickness = sickness;
  // A record already at hand is shown at once. On null nothing is shown here, and the request
  // waits for OnResurrectName.
  if (const NameCache* name = g_nameCache.GetRecord(guid, &guid, OnResurrectName, 0)) ShowResurrectRequest(name);
  return 1;
}

int32_t PlayerOnInspect(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  if (!HasBody(msg, msgId, 8)) return 1;
  uint64_t guid = 0;
  msg->Get64(guid);
  return 1;
}

int32_t PlayerOnCancelCombat(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  PlayerMeleeStopAttack();
  return 1;
}

int32_t PlayerOnResurrectFailed(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  // The hook is optional, so it is tested before the call.
  if (ObjectClientHooks().updatePlayerAliveState) ObjectClientHooks().updatePlayerAliveState();
  return 1;
}
