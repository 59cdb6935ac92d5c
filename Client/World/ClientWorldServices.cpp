/*
 * Answers questions from the game interface, the support report and the friend list out of the
 * object manager, the name cache and the client tables. The small lookups build on each other: a
 * GUID is resolved to an object, then a word is read from it with a bounds check, and a failure at
 * any step becomes zero or null. The enter functions install these lookups as callback tables or
 * start a service, and the leave functions undo that.
 */
#include "ClientWorldServices.h"

#include <cstring>

#include "AccountData/AccountData.h"
#include "CGObject_C.h"
#include "ChatFrame.h"
#include "ClientServices/ClientServices.h"
#include "ClientServices/SupportInfo.h"
#include "CurrentLocale.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FriendList/FriendList.h"
#include "GameErrors.h"
#include "GameUIServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "SStr.h"
#include "Tutorials.h"

namespace {

// Lets UnitField take indices relative to the unit block: word 0 there is word 6 of the object.
// Calls to Word with UNIT_FIELD constants pass the full index and must not add this again.
constexpr uint32_t UNIT_BLOCK_START = 6;  // the unit block follows the object block's words

bool s_accountDataOn = false;

// A locale outside the table range falls back to column 0, so the name lookups below never index
// past a row's columns.
uint32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0; }

// Folds empty text into null, which leaves callers one case to test for a missing name.
const char* Text(const char* text) { return text && *text ? text : nullptr; }

CGObject_C* Object(uint64_t guid) {
  return guid && ClntObjMgrGetCurrent() ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
}

uint64_t ActivePlayer() {
  uint64_t guid = ClntObjMgrGetCurrent() ? ClntObjMgrGetActivePlayer() : 0;
  // A GUID whose object is not there yet counts as no player, so a nonzero result had an object at
  // the time of the call.
  return Object(guid) ? guid : 0;
}

uint32_t TypeMask(uint64_t guid) {
  CGObject_C* object = Object(guid);
  return object ? object->GetTypeMask() : 0;
}

uint32_t Word(const CGObject_C* object, uint32_t index) {
  // Objects differ in how many words they carry, so an index past the end reads as 0, as does a
  // null object.
  return object && index < object->m_fieldWords ? object->m_obj[index] : 0;
}

uint32_t UnitField(uint64_t guid, uint32_t word) {
  CGObject_C* object = Object(guid);
  return object && object->IsA(TYPEMASK_UNIT) ? Word(object, UNIT_BLOCK_START + word) : 0;
}

// The third byte holds the sex: 0x00010203 gives 1. With no active player the word is 0, and so is
// the result.
uint32_t PlayerSex() { return (Word(Object(ActivePlayer()), UNIT_FIELD_BYTES_0) >> 16) & 0xFF; }

const char* NameOf(uint64_t guid) {
  const NameCache* record = g_nameCache.GetRecord(guid, nullptr, nullptr, 0);
  return record ? Text(record->m_name) : nullptr;
}

uint32_t NameGender(uint64_t guid) {
  const NameCache* record = g_nameCache.GetRecord(guid, nullptr, nullptr, 0);
  return record ? record->m_sex : 0;
}

bool SupportPlayer(SUPPORT_PLAYER* player) {
  uint64_t guid = ActivePlayer();
  CGObject_C* object = Object(guid);
  // Returning before the memset leaves the caller's record untouched on failure.
  if (!object || !object->IsA(TYPEMASK_UNIT)) return false;
  memset(player, 0, sizeof(*player));
  player->guid = guid;
  player->level = int32_t(Word(object, UNIT_FIELD_LEVEL));
  // One word packs three values from the low byte up: 0x00010203 is race 3, class 2, gender 1.
  uint32_t bytes = Word(object, UNIT_FIELD_BYTES_0);
  player->race = bytes & 0xFF;
  player->classId = (bytes >> 8) & 0xFF;
  player->gender = (bytes >> 16) & 0xFF;
  NQuorrel::C3Vector position = object->GetPosition();
  player->position[0] = position.x;
  player->position[1] = position.y;
  player->position[2] = position.z;
  player->facing = object->GetFacing();
  for (uint32_t i = 0; i < SUPPORT_INFO_AURAS; ++i) player->auras[i] = Word(object, UNIT_FIELD_AURA + i);
  return true;
}

const char* RaceName(uint32_t id) {
  const ChrRacesRec* row = g_chrRacesDB.GetRecord(int32_t(id));
  return row ? Text(row->m_col17[Locale()]) : nullptr;
}

const char* ClassName(uint32_t id) {
  const ChrClassesRec* row = g_chrClassesDB.GetRecord(int32_t(id));
  return row ? Text(row->m_col5[Locale()]) : nullptr;
}

const char* MapName(uint32_t id) {
  const MapRec* row = g_mapDB.GetRecord(int32_t(id));
  return row ? Text(row->m_col3[Locale()]) : nullptr;
}

const char* SpellName(uint32_t id) {
  const SpellRec* row = g_spellDB.GetRecord(int32_t(id));
  return row ? Text(row->m_col111[Locale()]) : nullptr;
}

// Null becomes an empty string, so the error display gets a valid pointer.
void ShowGameError(uint32_t error, const char* argument) { DisplayGameError(error, argument ? argument : ""); }

void ChatLine(const char* text, uint32_t type) { AddChatMessage(text, type, nullptr, 0, nullptr, nullptr, nullptr); }

}  // namespace

void ClientWorldServicesEnter() {
  GAMEUIWORLDFUNCS world = {};
  world.activePlayer = ActivePlayer;
  world.objectPtr = Object;
  world.objectTypeMask = TypeMask;
  world.unitField = UnitField;
  world.currentMapId = PlayerGetCurrentMapId;
  world.sex = PlayerSex;
  world.nameOf = NameOf;
  world.nameGender = NameGender;
  world.isIgnored = FriendListIsIgnored;
  world.accountDataLoad = AccountDataLoad;
  world.accountDataSave = AccountDataSave;
  GameUISetWorldFuncs(&world);
  SUPPORTINFOHOOKS support = {};
  support.getPlayer = SupportPlayer;
  support.raceName = RaceName;
  support.className = ClassName;
  support.mapName = MapName;
  support.spellName = SpellName;
  ClientServices_SetSupportInfoHooks(&support);
}

void ClientWorldServicesLeave() {
  ClientServices_SetSupportInfoHooks(nullptr);
  GameUISetWorldFuncs(nullptr);
}

void ClientAccountDataEnter() {
  // The flag is set only past this test, so ClientAccountDataLeave shuts down only what was really
  // started, and a second leave does nothing.
  if (!ClientServices_GetCurrentConnection()) return;
  AccountDataInitialize();
  s_accountDataOn = true;
}

void ClientAccountDataLeave() {
  if (!s_accountDataOn) return;
  AccountDataShutdown();
  s_accountDataOn = false;
}

void ClientFriendListEnter() {
  if (!ClientServices_GetCurrentConnection()) return;
  const FRIENDLISTHOOKS hooks = {ShowGameError, TutorialFlagAndSend, ChatLine};
  // Hooks go in before the list starts and, in ClientFriendListLeave, come out after it stops, so
  // they are in place during both steps.
  FriendListSetHooks(&hooks);
  FriendListInitialize();
}

void ClientFriendListLeave() {
  FriendListShutdown();
  FriendListSetHooks(nullptr);
}
