/*
 * Decodes the active player's server messages and turns them into errors, script events, sounds,
 * panel updates or calls into other modules. PlayerOnMessage is the entry point: it first checks
 * the fixed length of the body, then reads it in place or hands it to a helper. Three things
 * outlast a message: the bind data, a cinematic waiting for the player, and rolls waiting for a
 * name. PlayerStartPendingCinematic consumes the waiting cinematic, and PlayerDispatchClear drops
 * all three and cancels the name callbacks.
 */
#include "PlayerDispatch.h"

#include "Base/CDataStore.h"
#include "CGBag_C.h"
#include "ChatFrame.h"
#include "Cinematic.h"
#include "ClientServices/ClientServices.h"
#include "ConsoleOutput.h"
#include "CurrentLocale.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUICombat.h"
#include "GameUIFormat.h"
#include "GameUILoot.h"
#include "GameUIRest.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "Os/OsTime.h"
#include "PlayerCastUI.h"
#include "PlayerEvents.h"
#include "PlayerFarSight.h"
#include "PlayerInventory.h"
#include "PlayerObject.h"
#include "PlayerPanelHooks.h"
#include "PlayerRequests.h"
#include "PlayerVoice.h"
#include "SErr.h"
#include "ScriptEventIds.h"
#include "Sound/SoundInterface.h"
#include "Tutorials.h"

namespace {

// The game errors these messages show.
enum PLAYERERROR : uint32_t {
  PERR_CHAT_WRONG_FACTION = 231,
  PERR_NEWTAXIPATH = 232,
  PERR_INVALID_PETNAME = 237,
  // First of three consecutive values: the bank slot result 0 to 2 is added to it, so the order of
  // these entries matters.
  PERR_BANKSLOT_FAILED_TOO_MANY = 246,
  PERR_BANKSLOT_INSUFFICIENT_FUNDS = 247,
  PERR_BANKSLOT_NOTBANKER = 248,
  PERR_DEATHBINDALREADYBOUND = 300,
  PERR_DEATHBIND_SUCCESS_S = 301,
  PERR_ZONE_EXPLORED = 303,
  PERR_ZONE_EXPLORED_XP = 304,
  PERR_FISH_NOT_HOOKED = 307,
  PERR_FISH_ESCAPED = 308,
  PERR_TICKET_ALREADY_EXISTS = 323,
  PERR_TICKET_CREATE_ERROR = 324,
  PERR_TICKET_UPDATE_ERROR = 325,
  PERR_TICKET_DB_ERROR = 326,
  // Base of six consecutive errors; a quest push result of 0 to 5 is added to it, giving 366 to
  // 371.
  PERR_QUEST_PUSH_SUCCESS_S = 366,
};

#define INVENTORY_RESULT_LEVEL 1u
#define INVENTORY_RESULT_WRONG_BAG_TYPE 15u
#define SOUND_PLAYER_BOUND 1141
#define TICKET_STATUS_HAS_TEXT 6u
#define TICKET_DELETED 9u
#define TICKET_TEXT_SIZE 128u
#define ROLL_LINE_SIZE 256u
#define NUM_FORCE_FLAGS 20u
#define NUM_OPENABLE_BAGS 10u
#define NUM_BUFF_SLOTS 56u

// The index is the bit number, so the order must follow the flag word: bit 3, mask 0x8, is
// ALWAYSCRIT.
const char* const s_forceFlagNames[NUM_FORCE_FLAGS] = {
    "ALWAYSBLOCK",          "ALWAYSPARRY",         "ALWAYSDODGE",      "ALWAYSCRIT",
    "ALWAYSSPELLCRIT",      "ALWAYSPROC",          "ALWAYSCOMBATSTUN", "ALWAYSHIT",
    "ALWAYSSPELLHIT",       "ALWAYSMISS",          "ALWAYSSPELLMISS",  "ALWAYSATTEMPTDUALWIELD",
    "ALWAYSSPELLINTERRUPT", "NEVERSPELLINTERRUPT", "ALWAYSIMMUNE",     "NEVERDODGEMELEE",
    "NEVERPARRYMELEE",      "NEVERBLOCKMELEE",     "ALWAYSGLANCE",     "ALWAYSCRUSH",
};

struct PLAYERDISPATCH {
  uint64_t binder;
  PLAYERBINDPOINT bindPoint;
  // A separate flag, because an all-zero position on map 0 could not be told from a point that was
  // never received.
  bool bindPointKnown;
  uint32_t cinematic;  // held until the active player exists
};
PLAYERDISPATCH s_dispatch;

// Rolls whose roller's name was not cached yet wait in a fixed pool (a flood of
// rolls by unknown players cannot grow it); leaving the world cancels them.
#define MAX_PENDING_ROLLS 32u
// The index of a roll in the pool is also the argument of its name callback, so an entry must keep
// its slot while it waits.
struct PLAYERROLL {
  uint64_t roller;  // 0: free
  uint32_t minimum;
  uint32_t maximum;
  uint32_t roll;
};
PLAYERROLL s_rolls[MAX_PENDING_ROLLS];

// False (logged, the rest skipped) when the body holds fewer than bytes.
bool Need(CDataStore* msg, NETMESSAGE msgId, uint32_t bytes) {
  // A read position already past the end fails before the remaining bytes are counted. On failure
  // the position moves to the end, so nothing more of the body is read.
  if (msg->m_read <= msg->m_size && msg->BytesLeft() >= bytes) return true;
  ObjectClientLogProtocol("player message %u: cut body dropped", uint32_t(msgId));
  msg->m_read = msg->m_size;
  return false;
}

// The rest of a message whose reaction belongs to a module that reads it itself.
void Skip(CDataStore* msg) { msg->m_read = msg->m_size; }

// Null means the area is unknown and its callers then show no message; an area without a name in
// the current locale gives an empty string instead. A locale outside the table falls back to
// column 0.
const char* AreaName(uint32_t areaId) {
  const AreaTableRec* area = g_areaTableDB.GetRecord(int32_t(areaId));
  if (!area) return nullptr;
  uint32_t locale = g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0;
  return area->m_col11[locale] ? area->m_col11[locale] : "";
}

// Category 0 with an empty text stands for no ticket; real categories are raised by one before
// they get here.
void FireTicket(uint32_t category, const char* text) {
  FrameScript_SignalEventArgs(EVENT_UPDATE_TICKET, "%d%s", int32_t(category), text);
}

// The answer comes back as SMSG_GMTICKET_GETTICKET and goes through OnGetTicket.
void SendGetTicket() {
  CDataStore request;
  request.Put32(uint32_t(CMSG_GMTICKET_GETTICKET));
  request.Finalize();
  ClientServices_SendMessage(&request);
}

void PrintRoll(const char* name, uint32_t minimum, uint32_t maximum, uint32_t roll) {
  char line[ROLL_LINE_SIZE];
  // The result comes before its range: a 57 rolled from 1 to 100 is passed as name, 57, 1, 100.
  GameUIFormat(line, sizeof(line), FrameScript_GetText("RANDOM_ROLL_RESULT", -1, 0), "SIII", name, int32_t(roll),
               int32_t(minimum), int32_t(maximum));
  AddChatMessage(line, CHAT_SYSTEM, nullptr, 0, nullptr, nullptr, nullptr);
}

int32_t PlayerOnRollName(uint32_t, const uint64_t* guid, uintptr_t arg, int32_t found) {
  BRASK_VALIDATE(arg < MAX_PENDING_ROLLS, "arg");
  PLAYERROLL& roll = s_rolls[arg];
  // The slot may have been freed or given to another roller, so the GUID must match before the
  // entry is used.
  if (!roll.roller || !guid || *guid != roll.roller) return 1;
  if (found) {
    if (const NameCache* name = g_nameCache.GetRecord(roll.roller, nullptr, nullptr, 0))
      PrintRoll(name->m_name, roll.minimum, roll.maximum, roll.roll);
  }
  // The slot is freed even when no name was found; that roll is dropped without a line.
  roll = PLAYERROLL();
  return 1;
}

// The body length depends on the result: 1 byte for result 0, 22 bytes (1 + 4 + 17) for the level
// result, 18 bytes for the others. FixedBody covers only the first byte, so the further parts are
// checked here.
void OnInventoryChangeFailure(CDataStore* msg, NETMESSAGE msgId) {
  uint8_t result = 0;
  msg->Get8(result);
  if (result == 0) return;
  uint32_t level = 0;
  if (result == INVENTORY_RESULT_LEVEL) {
    if (!Need(msg, msgId, 4)) return;
    msg->Get32(level);
  }
  // Two 8-byte item GUIDs and the 1-byte bag slot.
  if (!Need(msg, msgId, 17)) return;
  uint64_t item1 = 0, item2 = 0;
  uint8_t bagSlot = 0;
  msg->Get64(item1).Get64(item2).Get8(bagSlot);
  uint32_t error = InventoryResultToGameError(result);
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  // The level error carries its number. The wrong-bag result first tries a message about the bag
  // itself and falls back to the plain error when there is no player or PlayerShowWrongBagType
  // declines.
  if (result == INVENTORY_RESULT_LEVEL)
    DisplayGameError(error, int32_t(level));
  else if (result != INVENTORY_RESULT_WRONG_BAG_TYPE || !player || !PlayerShowWrongBagType(player, bagSlot))
    DisplayGameError(error);
  // The refused move's items stay locked until the server's answer.
  if (item1) ItemClearLock(item1);
  if (item2) ItemClearLock(item2);
}

void OnOpenContainer(CDataStore* msg) {
  uint64_t container = 0;
  msg->Get64(container);
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  if (!player) return;
  // The player's own GUID stands for the backpack, which is bag 0.
  if (container == player->GetGUID()) {
    FrameScript_SignalEventArgs(EVENT_BAG_OPEN, "%d", 0);
    return;
  }
  // The four equipped bags, then the six bank bags.
  static const uint32_t kBagSlots[NUM_OPENABLE_BAGS] = {19, 20, 21, 22, 63, 64, 65, 66, 67, 68};
  for (uint32_t i = 0; i < NUM_OPENABLE_BAGS; ++i) {
    uint64_t guid = player->m_bag.SlotGUID(kBagSlots[i]);
    // An empty slot has GUID 0, which must not match a message that names container 0.
    if (guid && guid == container) {
      // The bag number is the table index plus one: slot 19 opens bag 1, slot 22 bag 4, slot 63
      // bag 5 and slot 68 bag 10.
      FrameScript_SignalEventArgs(EVENT_BAG_OPEN, "%d", int32_t(i + 1));
      return;
    }
  }
}

void OnPlayerBound(CDataStore* msg) {
  uint32_t areaId = 0;
  // The binder is kept and the sound played even when the area is unknown; only the message needs
  // a name.
  msg->Get64(s_dispatch.binder).Get32(areaId);
  SoundInterfacePlaySoundById(SOUND_PLAYER_BOUND);
  if (const char* name = AreaName(areaId)) DisplayGameError(PERR_DEATHBIND_SUCCESS_S, name);
}

void OnLevelUp(CDataStore* msg) {
  uint32_t values[12] = {};
  // All twelve words, 48 bytes, are read before the player is looked up, so the body is consumed
  // even without one.
  for (uint32_t& value : values) msg->Get32(value);
  if (!ClntObjMgrGetActivePlayerObjectChecked()) return;
  uint32_t level = values[0];
  TriggerTutorial(12);
  // The thresholds add up: level 2 triggers only tutorial 12, level 3 adds 22, level 4 adds 13 and
  // 2, and level 10 adds 21.
  if (level > 2) TriggerTutorial(22);
  if (level > 3) {
    TriggerTutorial(13);
    TriggerTutorial(2);
  }
  if (level > 9) TriggerTutorial(21);
  // The fourth argument is 1 from level 10 on. Values 3 to 6 are read from the message but not
  // passed to the scripts.
  FrameScript_SignalEventArgs(EVENT_PLAYER_LEVEL_UP, "%d%d%d%d%d%d%d%d%d", int32_t(level), int32_t(values[1]),
                              int32_t(values[2]), level > 9 ? 1 : 0, int32_t(values[7]), int32_t(values[8]),
                              int32_t(values[9]), int32_t(values[10]), int32_t(values[11]));
}

void OnExploration(CDataStore* msg) {
  uint32_t areaId = 0, experience = 0;
  msg->Get32(areaId).Get32(experience);
  const char* name = AreaName(areaId);
  if (int32_t(experience) <= 0 || !name) return;
  DisplayGameError(PERR_ZONE_EXPLORED, name);
  DisplayGameError(PERR_ZONE_EXPLORED_XP, name, int32_t(experience));
}

void OnRandomRoll(CDataStore* msg) {
  uint32_t minimum = 0, maximum = 0, roll = 0;
  uint64_t roller = 0;
  msg->Get32(minimum).Get32(maximum).Get32(roll).Get64(roller);
  if (const NameCache* name = g_nameCache.GetRecord(roller, nullptr, nullptr, 0)) {
    PrintRoll(name->m_name, minimum, maximum, roll);
    return;
  }
  // Roller 0 marks a free slot, so it can never be stored as a waiting roll.
  if (!roller) return;
  // Takes the first free slot. When all 32 are taken the loop ends and the roll is dropped.
  for (uint32_t slot = 0; slot < MAX_PENDING_ROLLS; ++slot) {
    if (s_rolls[slot].roller) continue;
    // The slot is filled before the name is asked for, so the callback finds its roll however soon
    // it runs.
    s_rolls[slot] = PLAYERROLL{roller, minimum, maximum, roll};
    g_nameCache.GetRecord(roller, &roller, PlayerOnRollName, slot);
    return;
  }
}

// Results 2 and 4 show no error and fetch the ticket again, so the display follows what the server
// now holds. Results outside 1 to 5 do nothing.
void OnTicketResult(uint32_t result) {
  switch (result) {
    case 1: DisplayGameError(PERR_TICKET_ALREADY_EXISTS); break;
    case 2:
    case 4: SendGetTicket(); break;
    case 3: DisplayGameError(PERR_TICKET_CREATE_ERROR); break;
    case 5: DisplayGameError(PERR_TICKET_UPDATE_ERROR); break;
    default: break;
  }
}

void OnGetTicket(CDataStore* msg, NETMESSAGE msgId) {
  uint32_t status = 0;
  msg->Get32(status);
  // Every status other than 6 clears the displayed ticket; status 0 also shows the database error.
  if (status != TICKET_STATUS_HAS_TEXT) {
    if (status == 0) DisplayGameError(PERR_TICKET_DB_ERROR);
    FireTicket(0, "");
    return;
  }
  // A text without its terminator within 128 bytes, or a missing category, is refused.
  char text[TICKET_TEXT_SIZE] = {};
  uint8_t category = 0;
  msg->GetString(text, sizeof(text)).Get8(category);
  // The text has no fixed length, so the check comes after the reads: a position beyond the end
  // means the body was too short, and the event is not sent.
  if (msg->m_read > msg->m_size) {
    ObjectClientLogProtocol("player message %u: cut body dropped", uint32_t(msgId));
    Skip(msg);
    return;
  }
  // Widened before the addition, so 255 becomes 256 instead of wrapping to 0. Category 0 becomes 1
  // and stays distinct from no ticket.
  FireTicket(uint32_t(category) + 1, text);
}

void OnQuestPushResult(CDataStore* msg) {
  uint64_t guid = 0;
  uint8_t result = 0;
  msg->Get64(guid).Get8(result);
  // No callback is given, so a result whose player is not in the name cache shows nothing and is
  // not kept for later.
  const NameCache* name = g_nameCache.GetRecord(guid, nullptr, nullptr, 0);
  if (name && result <= 5) DisplayGameError(PERR_QUEST_PUSH_SUCCESS_S + result, name->m_name);
}

void OnAuraDuration(CDataStore* msg) {
  uint8_t slot = 0;
  uint32_t duration = 0;
  msg->Get8(slot).Get32(duration);
  const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
  // Turns the duration into an end on the tick clock: at tick 50000 a duration of 30000 ends at
  // 80000. Slots above 55 are ignored.
  if (slot < NUM_BUFF_SLOTS && panels.buffFrameSetEndTime)
    panels.buffFrameSetEndTime(slot, OsGetTickCount() + duration);
}

void OnItemPushResult(CDataStore* msg) {
  uint64_t receiver = 0;
  uint32_t pushed = 0, announce = 0, seed = 0, itemId = 0, randomProperty = 0;
  uint8_t bag = 0;
  msg->Get64(receiver).Get32(pushed).Get32(announce).Get8(bag).Get32(itemId).Get32(seed).Get32(randomProperty);
  // The message names one item; the property seed is the item's own business.
  GameUIItemPushed(receiver, bag, int32_t(itemId), 1, int32_t(randomProperty), pushed != 0, announce != 0);
}

// The ID is only 16 bits wide in this message. It is passed as not superseded, so the loss can be
// reported to the player.
void OnRemovedSpell(CDataStore* msg) {
  uint16_t spell = 0;
  msg->Get16(spell);
  if (CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked()) PlayerRemoveSpellFromCastUI(player, spell, false);
}

// The bytes each message's fixed body needs; the variable ones check further.
uint32_t FixedBody(NETMESSAGE msgId) {
  switch (msgId) {
    case SMSG_FORCEACTIONSHOW: return 8;
    case SMSG_GODMODE: return 1;
    case SMSG_INVENTORY_CHANGE_FAILURE: return 1;
    case SMSG_OPEN_CONTAINER: return 8;
    case SMSG_UPDATE_AURA_DURATION: return 5;
    case SMSG_HEALSPELL_ON_PLAYER: return 4;
    case SMSG_HEALSPELL_ON_PLAYERS_PET: return 12;
    case SMSG_BINDPOINTUPDATE: return 20;
    case SMSG_BINDZONEREPLY: return 8;
    case SMSG_PLAYERBOUND: return 12;
    case SMSG_ITEM_PUSH_RESULT: return 29;
    case SMSG_TAXINODE_STATUS: return 9;
    case SMSG_SHOWTAXINODES: return 20;
    case SMSG_SHOW_BANK: return 8;
    case SMSG_LEVELUP_INFO: return 48;
    case MSG_MINIMAP_PING: return 16;
    case SMSG_PLAYER_MACRO: return 12;
    case SMSG_EXPLORATION_EXPERIENCE: return 8;
    case MSG_RANDOM_ROLL: return 20;
    case SMSG_REMOVED_SPELL: return 2;
    case SMSG_SPIRIT_HEALER_CONFIRM: return 8;
    case MSG_QUEST_PUSH_RESULT: return 9;
    case SMSG_TRIGGER_CINEMATIC:
    case SMSG_MOUNTRESULT:
    case SMSG_DISMOUNTRESULT:
    case SMSG_ACTIVATETAXIREPLY:
    case SMSG_BUY_BANK_SLOT_RESULT:
    case SMSG_GMTICKET_CREATE:
    case SMSG_GMTICKET_UPDATETEXT:
    case SMSG_GMTICKET_GETTICKET:
    case SMSG_GMTICKET_DELETETICKET:
    case SMSG_GMTICKET_SYSTEMSTATUS:
    case SMSG_SET_REST_START: return 4;
    // Messages without a body and unknown ones need nothing here; PlayerOnMessage sorts them out
    // in its own switch.
    default: return 0;
  }
}

}  // namespace

// Prints all 20 flags for both words, whether set or not; higher bits are ignored. A word of 0x5
// shows bits 0 and 2, ALWAYSBLOCK and ALWAYSDODGE, as on.
void PlayerPrintForceFlags(uint32_t selfFlags, uint32_t victimFlags) {
  const uint32_t words[2] = {selfFlags, victimFlags};
  for (uint32_t w = 0; w < 2; ++w) {
    ConsoleWrite(w == 0 ? "Self force flags:" : "Victim force flags:", 0);
    for (uint32_t bit = 0; bit < NUM_FORCE_FLAGS; ++bit)
      ConsoleWriteFormat("[%d] %s: %s", int32_t(bit), s_forceFlagNames[bit], (words[w] >> bit) & 1 ? "on" : "off");
  }
}

// Returns 1 for every message it knows, including one whose handler found nothing to do, and 0 for
// an unknown ID whose body is left unread. A cut body also counts as handled.
int32_t PlayerOnMessage(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  if (!Need(msg, msgId, FixedBody(msgId))) return 1;
  uint32_t value = 0;
  switch (msgId) {
    case SMSG_FORCEACTIONSHOW: {
      uint32_t selfFlags = 0, victimFlags = 0;
      msg->Get32(selfFlags).Get32(victimFlags);
      PlayerPrintForceFlags(selfFlags, victimFlags);
      break;
    }
    case SMSG_GODMODE: {
      uint8_t enabled = 0;
      msg->Get8(enabled);
      ConsoleWrite(enabled ? "Godmode enabled" : "Godmode disabled", 0);
      break;
    }
    case SMSG_TRIGGER_CINEMATIC:
      // One arriving before the world is loaded waits for the player's creation.
      msg->Get32(value);
      // Only one cinematic can wait; a second one arriving before the world is entered replaces
      // the first.
      if (ClientServices_IsInWorld())
        CinematicStart(value);
      else
        s_dispatch.cinematic = value;
      break;
    case SMSG_INVENTORY_CHANGE_FAILURE: OnInventoryChangeFailure(msg, msgId); break;
    case SMSG_OPEN_CONTAINER: OnOpenContainer(msg); break;
    case SMSG_UPDATE_AURA_DURATION: OnAuraDuration(msg); break;
    case SMSG_HEALSPELL_ON_PLAYER:
      msg->Get32(value);
      // This message carries only the amount, so the active player's GUID is supplied here; the
      // pet's message names its own target.
      GameUIFireUnitCombatHeal(ClntObjMgrGetActivePlayer(), int32_t(value));
      break;
    case SMSG_HEALSPELL_ON_PLAYERS_PET: {
      uint64_t pet = 0;
      msg->Get64(pet).Get32(value);
      GameUIFireUnitCombatHeal(pet, int32_t(value));
      break;
    }
    case SMSG_ITEM_PUSH_RESULT: OnItemPushResult(msg); break;
    case SMSG_REMOVED_SPELL: OnRemovedSpell(msg); break;
    case SMSG_SET_REST_START:
      msg->Get32(value);
      // The message tells how long ago resting began, so the start is counted back from now: 300
      // at time 1000 gives 700. The value is widened first to keep the subtraction signed.
      GameUISetRestStart(OsGetCachedTime() - int64_t(value));
      break;
    // Both words are read only to consume the body; nothing reacts to them.
    case SMSG_BINDZONEREPLY: {
      uint32_t ignored[2] = {};
      msg->Get32(ignored[0]).Get32(ignored[1]);
      break;
    }
    case SMSG_SHOW_BANK: {
      uint64_t banker = 0;
      msg->Get64(banker);
      if (PlayerPanelHooks().bankFrameSetNpc) PlayerPanelHooks().bankFrameSetNpc(banker);
      break;
    }
    case MSG_MINIMAP_PING: {
      uint64_t pinger = 0;
      float x = 0.0f, y = 0.0f;
      msg->Get64(pinger).GetFloat(x).GetFloat(y);
      if (PlayerPanelHooks().minimapAddPing) PlayerPanelHooks().minimapAddPing(pinger, x, y);
      break;
    }
    case SMSG_SPIRIT_HEALER_CONFIRM: {
      uint64_t healer = 0;
      msg->Get64(healer);
      if (CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked()) PlayerSpiritHealerActivate(player, healer);
      break;
    }
    case SMSG_BINDPOINTUPDATE:
      // Overwrites the stored point in place. The 20-byte check at the top ensures that a cut
      // message cannot leave it half updated.
      msg->GetFloat(s_dispatch.bindPoint.position[0])
          .GetFloat(s_dispatch.bindPoint.position[1])
          .GetFloat(s_dispatch.bindPoint.position[2])
          .Get32(s_dispatch.bindPoint.mapId)
          .Get32(s_dispatch.bindPoint.areaId);
      s_dispatch.bindPointKnown = true;
      break;
    case SMSG_PLAYERBOUND: OnPlayerBound(msg); break;
    case SMSG_PLAYER_MACRO: PlayerOnPlayerMacro(msg); break;
    case SMSG_CLEAR_FAR_SIGHT_IMMEDIATE: PlayerRefreshControlledUnit(ClntObjMgrGetActivePlayerObjectChecked()); break;
    case SMSG_MOUNTRESULT:
    case SMSG_DISMOUNTRESULT:
      // Read before the player test, so the body is consumed in either case.
      msg->Get32(value);
      if (!ClntObjMgrGetActivePlayerObjectChecked()) break;
      if (msgId == SMSG_MOUNTRESULT)
        PlayerShowMountResult(value);
      else
        PlayerShowDismountResult(value);
      break;
    case SMSG_ACTIVATETAXIREPLY:
      msg->Get32(value);
      PlayerOnActivateTaxiReply(value);
      break;
    case SMSG_SHOWTAXINODES:
      // The flight master's fields make the body longer than its fixed part.
      if (!PlayerOnShowTaxiNodes(msg)) {
        ObjectClientLogProtocol("player message %u: cut body dropped", uint32_t(msgId));
        Skip(msg);
      }
      break;
    case SMSG_TAXINODE_STATUS: PlayerOnTaxiNodeStatus(msg); break;
    case SMSG_PET_NAME_INVALID: DisplayGameError(PERR_INVALID_PETNAME); break;
    case SMSG_NEW_TAXI_PATH:
      DisplayGameError(PERR_NEWTAXIPATH);
      PlayerQueryTaxiNodeStatuses();
      break;
    case SMSG_PLAYERBINDERROR: DisplayGameError(PERR_DEATHBINDALREADYBOUND); break;
    case SMSG_BUY_BANK_SLOT_RESULT:
      msg->Get32(value);
      // Result 0 gives error 246, 1 gives 247 and 2 gives 248. Higher results show no message.
      if (value <= 2) DisplayGameError(PERR_BANKSLOT_FAILED_TOO_MANY + value);
      break;
    case SMSG_FISH_NOT_HOOKED: DisplayGameError(PERR_FISH_NOT_HOOKED); break;
    case SMSG_FISH_ESCAPED: DisplayGameError(PERR_FISH_ESCAPED); break;
    case SMSG_LEVELUP_INFO: OnLevelUp(msg); break;
    case SMSG_EXPLORATION_EXPERIENCE: OnExploration(msg); break;
    case MSG_RANDOM_ROLL: OnRandomRoll(msg); break;
    case SMSG_GMTICKET_CREATE:
    case SMSG_GMTICKET_UPDATETEXT:
      msg->Get32(value);
      OnTicketResult(value);
      break;
    case SMSG_GMTICKET_GETTICKET: OnGetTicket(msg, msgId); break;
    case SMSG_GMTICKET_DELETETICKET:
      msg->Get32(value);
      // Only status 9 clears the displayed ticket; any other leaves it and shows the database
      // error.
      if (value == TICKET_DELETED)
        FireTicket(0, "");
      else
        DisplayGameError(PERR_TICKET_DB_ERROR);
      break;
    case SMSG_CHAT_WRONG_FACTION: DisplayGameError(PERR_CHAT_WRONG_FACTION); break;
    case SMSG_GMTICKET_SYSTEMSTATUS:
      msg->Get32(value);
      FrameScript_SignalEventArgs(EVENT_UPDATE_GM_STATUS, "%d", int32_t(value));
      break;
    case MSG_QUEST_PUSH_RESULT: OnQuestPushResult(msg); break;
    default: return 0;
  }
  return 1;
}

// A null out only asks whether a bind point is known. On false, out is left untouched.
bool PlayerGetBindPoint(PLAYERBINDPOINT* out) {
  if (!s_dispatch.bindPointKnown) return false;
  if (out) *out = s_dispatch.bindPoint;
  return true;
}

uint64_t PlayerGetBinder() { return s_dispatch.binder; }

uint32_t PlayerGetPendingCinematic() { return s_dispatch.cinematic; }

bool PlayerStartPendingCinematic() {
  uint32_t cinematic = s_dispatch.cinematic;
  // Cleared before the start, so a further call, even one made while the cinematic starts, does
  // not play it again.
  s_dispatch.cinematic = 0;
  if (cinematic) CinematicStart(cinematic);
  return cinematic != 0;
}

void PlayerDispatchClear() {
  s_dispatch = PLAYERDISPATCH();
  for (uint32_t slot = 0; slot < MAX_PENDING_ROLLS; ++slot) {
    // Cancelled with the same GUID, function and slot that registered it, and before the entry is
    // reset, since the reset wipes the GUID the cancel needs.
    if (s_rolls[slot].roller) g_nameCache.CancelCallback(s_rolls[slot].roller, PlayerOnRollName, slot);
    s_rolls[slot] = PLAYERROLL();
  }
}
