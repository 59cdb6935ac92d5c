// What the game UI reaches of the modules above it, as one table of functions
// (GAMEUIWORLDHOOKS): the hub's target, NPC and mouse-over state, the party, the
// active player's combat, trade, loot and item use, the spell code's targeting and
// casts, the cinematic camera, the world map and minimap, and the names of GUIDs
// (the name cache asked with the program's arrival callback). Every entry may be
// null: a missing entry answers "nothing there" (no player, no object, no name, 0)
// and a missing action does nothing. The program installs the entries it has
// providers for (ClientHooks); tests install recording tables. What lies below the
// game UI it calls directly: the objects themselves, their types and unit words, and
// the active player's GUID through the object mirror (GameUIObject,
// GameUIObjectTypeMask, GameUIUnitField, ClntObjMgrGetActivePlayerIfPresent), the
// network and the interface sounds (GameUISend, GameUIPlayUISound ...), the active
// player's own state, a name record's race and sex and the account data through their
// modules (GameUIPlayer.h, GameUINames.h, AccountData.h).
//
// The hub also reports every call into a module operation it has no code for
// (the panels' life-cycle calls, camera and cursor steps) as a named step
// (Base/Steps.h), so the order of a life cycle can be checked without
// those modules.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Net/NetClient.h"

class CDataStore;
class CGObject_C;
class CGUnit_C;

// Type blocks of the update fields that the UI watches.
enum GAMEUIFIELDBLOCK : uint32_t {
  GAMEUI_BLOCK_UNIT = 3,
  GAMEUI_BLOCK_PLAYER = 4,
};

// Object type bit of a unit (players are units too).
#define GAMEUI_TYPEMASK_UNIT 0x8u
#define GAMEUI_TYPEMASK_PLAYER 0x10u

// A field-change handler: the object, the byte offset of the watched field in its
// block and the field's previous bytes. Returns 1.
typedef int32_t (*GAMEUIFIELDHANDLER)(uint64_t guid, uint32_t offset, const void* oldBytes);

struct GAMEUIWORLDHOOKS {
  // Selection and party (the hub state of targets and NPC interaction).
  uint64_t (*targetGuid)();
  uint64_t (*npcGuid)();
  uint64_t (*mouseoverGuid)();
  uint64_t (*partyMemberGuid)(uint32_t slot);  // slots 0..3
  // The name cache: the name of a GUID, or null while it is not known; a missing
  // name is asked for, and its arrival reaches GameUIUnitNameChanged.
  const char* (*nameOf)(uint64_t guid);

  // ---- Targets, combat and the unit script functions
  // The active player's code: auto-attack and the attack command.
  bool (*playerIsAttacking)();
  void (*playerStartAttack)(uint64_t guid);
  void (*playerStopAttack)();
  void (*playerAttackTarget)();
  // Spell targeting: a spell waits for its target, and casting it at a unit.
  bool (*spellIsTargetingActive)();
  void (*spellCastAtUnit)(uint64_t guid);

  // ---- Cinematics: the active camera flies a loaded camera model's path
  // Starts the flight with the model placed at position and facing; done() runs at
  // its end. False when no flight can start.
  bool (*cinematicCameraStart)(HMODEL model, const float position[3], float facing, void (*done)());
  // Returns the camera to the game view.
  void (*cinematicCameraEnd)();

  // ---- The hub's targets, NPC interaction and world clicks (null: nothing, 0, false)
  // The active player unit's mouse-over GUID.
  void (*playerSetMouseOver)(uint64_t guid);
  // A spell waiting for a ground or source position takes the point: true when one did.
  bool (*spellTargetPoint)(const float xyz[3]);
  // A right press while a spell waits for its target: a spell that keeps its facing
  // turns it a quarter turn, any other leaves targeting.
  void (*spellTargetingRightPress)();
  // Trade: the player being traded with (0 when not trading), the cursor's item
  // put into the trade, a trade asked for, and the game error the cursor's item
  // gives when traded (0 when it may be traded).
  uint64_t (*tradePartner)();
  void (*tradeAddCursorItem)();
  void (*playerInitiateTrade)(uint64_t guid);
  uint32_t (*cursorItemTradeError)();
  // The other player's item in the untraded slot: its permanent enchantment (0 for
  // none or no item), and that item given as the target of the spell waiting for an
  // item (true when it took it).
  uint32_t (*tradeTargetItemEnchantment)();
  bool (*spellTargetTradeItem)();

  // ---- Trade requests
  // The open trade is cancelled as the interface unloads.
  void (*tradeSendCancel)();

  // ---- Cursor contents, loot, corpse, zone and the player's state
  // The player code's item use waiting for its target.
  bool (*playerHasPendingItemUse)();
  void (*playerCancelPendingItemUse)();
  // A stable slot's creature family (false when the slot is empty).
  bool (*stableSlotFamily)(uint32_t slot, uint32_t* family);
  // The loot module: the object looted (0 for none), closing its window, opening
  // one, clearing the occupied slot of a slot number (its position from 1 in the
  // window, 0 when none), and whether anything is left.
  uint64_t (*lootGuid)();
  void (*lootClose)();
  void (*lootOpen)(uint64_t guid, uint32_t money, uint32_t kind);
  uint32_t (*lootClearSlot)(uint32_t slot);
  bool (*lootIsEmpty)();
  // The minimap's corpse marker.
  void (*minimapSetCorpse)(float x, float y);
  // The world map follows the current zone; a cinematic waits in the player code.
  void (*worldMapFollowZone)();
  bool (*cinematicWaiting)();
  // The spell being cast (0 for none), cancelling it.
  uint32_t (*spellCurrentCastId)();
  void (*spellCancelCurrent)(bool fireEvent, bool sendCancel, uint32_t reason);

  // ---- Outgoing chat and channels
  // The active player's text emote (an EmotesText id) sent at target (0 for none).
  void (*playerSendTextEmote)(uint32_t emote, uint64_t target);
  // Outgoing text: the target tokens expanded into out (false when a token was
  // left), and drunk speech at strength 0..1. Null: the text is copied.
  bool (*chatExpandTokens)(const char* text, char* out, uint32_t size);
  void (*slurDrunkText)(const char* text, char* out, uint32_t size, float strength);
};

// Installs the table (copied); null restores the empty one.
void GameUIWorldSetHooks(const GAMEUIWORLDHOOKS* hooks);
const GAMEUIWORLDHOOKS& GameUIWorld();
// The object mirror's object of a GUID (under its dereference rule); null for GUID 0
// and while no object manager exists, as outside the world.
CGObject_C* GameUIObject(uint64_t guid);
// Of the object mirror's object: its type mask (OBJECT_FIELD_TYPE), and a word of
// its unit block (players are units); 0 when absent, not a unit or past its fields.
uint32_t GameUIObjectTypeMask(uint64_t guid);
// The mirror's unit (players are units); null when absent or not a unit.
const CGUnit_C* GameUIUnit(uint64_t guid);
uint32_t GameUIUnitField(uint64_t guid, uint32_t word);
// The same word of an object already looked up (null gives 0): several words of one
// unit cost one look-up.
uint32_t GameUIObjectUnitField(const CGObject_C* object, uint32_t word);
// The mirror's unit is dead or a ghost; false when absent or not a unit.
bool GameUIUnitIsDeadOrGhost(uint64_t guid);
// The faction template of the unit's charmer, else its creator, when that unit is in
// view, else the unit's own; 0 when absent or not a unit.
uint32_t GameUIUnitFactionTemplate(uint64_t guid);
// A word of the mirror's object's update fields by level (0 object, 3 unit, 4
// player, 7 corpse ...) and word within the level; 0 when absent, not of that
// level or beyond its fields.
uint32_t GameUIObjectLevelWord(uint64_t guid, uint32_t level, uint32_t word);
// Reports a call into a module operation the hub has no code for as a named step.
void GameUIStep(const char* name);

// The network, below the game UI: the client services (GameUINet.cpp). Tests that
// record the sends link a double in its place (TestSupport/GameUIServices).
int32_t GameUISend(CDataStore* msg);
void GameUISetMessageHandler(NETMESSAGE msgId, MESSAGE_HANDLER handler, void* param);
void GameUIClearMessageHandler(NETMESSAGE msgId);

// The interface sounds, below the game UI: the game sound layer (GameUISound.cpp),
// doubled the same way.
bool GameUIPlayUISound(const char* name);
void GameUISuspendUISounds();
void GameUIResumeUISounds();
// ---- Cursor contents and the hub's sound messages
// An item's pick-up (0) or drop (1) sound by object or display id; a sound by id
// without a position; a sound at a position (channel, volume).
void GameUIPlayObjectItemSound(uint32_t kind, uint64_t item);
void GameUIPlayItemSound(uint32_t kind, int32_t displayId);
bool GameUIPlaySoundById(int32_t id);
bool GameUIPlay3DSound(int32_t id, const float position[3], int32_t channel, float volume);
// The error voice lines of the player's sex (0, 1) for an error's kind (0..67).
void GameUIPlayErrorSpeech(uint32_t sex, uint32_t kind);
