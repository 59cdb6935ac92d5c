// Spell casting for the active player.
#include "SpellCast.h"

#include <cstring>

#include "Base/CDataStore.h"
#include "ConsoleOutput.h"
#include "Cursor/Cursor.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameUICraftHooks.h"
#include "GameUIServices.h"
#include "GameUISpellPanelHooks.h"
#include "GameUITarget.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "Os/OsTime.h"
#include "SStr.h"
#include "ScriptEventIds.h"
#include "Sound/SoundInterfaceObject.h"
#include "SpellCastInternal.h"
#include "SpellCooldowns.h"
#include "SpellFailure.h"
#include "SpellPlayerHooks.h"
#include "SpellTable.h"
#include "SpellTargeting.h"
#include "SpellValues.h"
#include "SpellVisualDispatch.h"
#include "UnitEffects.h"
#include "UnitReaction.h"
#include "UnitTracking.h"

using NQuorrel::C3Vector;

namespace {

// Game events fired here.

// Failure codes reported here.
enum : uint32_t {
  // The values go unchanged to SpellReportFailure through Report, so they must agree with the
  // codes it knows.
  kFailBadImplicitTargets = 6,
  kFailBadTargets = 7,
  kFailCasterAuraState = 12,
  kFailCasterDead = 13,
  kFailEquippedItem = 17,
  kFailEquippedItemClass = 18,
  kFailMainhandEmpty = 34,
  kFailNeedAmmo = 36,
  kFailNoComboPoints = 55,
  kFailOutOfRange = 71,
  kFailReagents = 73,
  kFailSpellInProgress = 77,
  kFailTooClose = 98,
  kFailTotems = 100,
};

// The cancel that ends a cast given the trade item (the request went out without a visual).
const uint32_t kCancelTradeItem = 16;

// Inventory slots count from zero: slot 15 exists only in a bag of at least 16 slots.
#define INVSLOT_MAINHAND 15u
#define INVSLOT_RANGED 17u
// This offset and the next count from the start of the player's own level of fields. PlayerWord
// adds the words of the levels before it, so they must not index m_obj directly.
#define PLAYER_FIELD_BYTES_IN_LEVEL 688u
#define PLAYER_AMMO_ID_IN_LEVEL 691u
#define ITEM_FLAG_SPELL_CAST 0x40u
#define ITEM_CLASS_WEAPON 2u
#define ITEM_CLASS_PROJECTILE 6u
#define ITEMSUBCLASS_FLAG_NO_AMMO 0x10
#define UNIT_FLAG_NOT_SELECTABLE_AS_UNIT 0x100u
#define TRADE_TARGET_ITEM_SLOT 6u

// One cast in progress. A spell of 0 means no cast, and an item of 0 means that the spell was cast
// without an item.
struct CURRENTCAST {
  uint32_t spell;
  uint64_t item;
};

// The cast being assembled: SpellCastSpell starts it, the targeting functions fill it and
// SpellCastRequest sends it. It stays filled after sending, because SpellResendPendingCast and
// SpellCancelCurrent still read it.
SpellCastTargets s_pendingCast;
// The target kinds still to be chosen for s_pendingCast. Non-zero means targeting is under way and
// blocks a new cast. When the last bit is cleared the request can go out.
uint16_t s_neededTargetFlags;
// Together with s_previousCast this forms a stack two deep, moved by SpellSetCurrentCast. It lets
// a cast start over a waiting next-swing spell without losing that one.
CURRENTCAST s_currentCast;
CURRENTCAST s_previousCast;
// Set when the pending cast uses no item, or an item carrying ITEM_FLAG_SPELL_CAST. Only such a
// cast is entered as the current one by SpellCastSpell.
uint8_t s_castIsSpell;
// Set when the request of a repeating spell is sent and cleared by SpellStopAutoRepeat. Casting
// the same spell again while it is set stops the repeat.
uint32_t s_autoRepeatSpell;
// Text stored ahead of a cast by SpellSetTargetText. The next spell that needs a string target
// uses it up.
char s_targetText[SPELL_TARGET_STRING_CHARS];

const SpellRec* Spell(uint32_t id) { return g_spellDB.GetRecord(int32_t(id)); }

uint32_t Attributes(const SpellRec* s) { return uint32_t(s->m_col5); }
uint32_t AttributesEx(const SpellRec* s) { return uint32_t(s->m_col6); }
uint32_t AttributesEx2(const SpellRec* s) { return uint32_t(s->m_col7); }
uint32_t Targets(const SpellRec* s) { return uint32_t(s->m_col9); }
int32_t ImplicitTarget(const SpellRec* s) { return s->m_col74[0]; }

// Accepts null, so callers can pass the lookup of spell 0 straight in. Either bit of the mask is
// enough.
bool IsNextSwing(const SpellRec* s) { return s && (Attributes(s) & 0x404); }

// Null when no active player object exists or the object found is not a player, so callers must
// check it before use.
CGPlayer_C* Player() {
  CGObject_C* object = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
  return object && object->IsA(TYPEMASK_PLAYER) ? static_cast<CGPlayer_C*>(object) : nullptr;
}

void Report(uint32_t spell, uint32_t code, int32_t first = -1, int32_t second = -1) {
  SpellReportFailure(spell, code, first, second);
}

void Send(CDataStore& msg) {
  msg.Finalize();
  GameUISend(&msg);
}

void SendSpellRequest(uint32_t opcode, uint32_t spell) {
  CDataStore msg;
  msg.Put32(opcode).Put32(spell);
  Send(msg);
}

// Health is compared as signed, so a word with its top bit set also counts as dead.
bool Dead(const CGObject_C* unit) { return int32_t(unit->m_obj[UNIT_FIELD_HEALTH]) <= 0; }

// A word of the player level of the active player's fields.
uint32_t PlayerWord(const CGUnit_C* player, uint32_t inLevel) {
  // The levels of types 0 and 3 lie before the player's own words. The sum is checked against the
  // field total before reading, and another player's or a creature's word reads as 0.
  uint32_t word = ObjectLevelWords(0) + ObjectLevelWords(3) + inLevel;
  return player->IsActivePlayer() && word < ObjectTotalFields(4, true) ? player->m_obj[word] : 0;
}

uint32_t PlayerBytes(const CGPlayer_C* player) { return PlayerWord(player, PLAYER_FIELD_BYTES_IN_LEVEL); }

// Carries the wanted projectile subclass and the loaded item entry through the untyped data
// pointer of the bag walk.
struct AMMOSEARCH {
  uint32_t subclass;
  uint32_t entry;
};

// The cheap entry comparison comes first, so the item cache is asked only about the loaded
// ammunition. An item without cached stats does not match.
int32_t IsLoadedAmmo(CGItem_C* item, void* data) {
  const AMMOSEARCH* search = static_cast<const AMMOSEARCH*>(data);
  if (item->GetEntryID() != search->entry) return 0;
  const ItemStats_C* stats = g_itemCache.GetRecord(int32_t(item->GetEntryID()), nullptr, nullptr, 0);
  return stats && stats->m_class == ITEM_CLASS_PROJECTILE && stats->m_subclass == search->subclass;
}

// Returns 0 for a slot beyond the bag as well as for whatever an empty slot holds, so callers can
// test the result alone.
uint64_t InventoryItem(const CGPlayer_C* player, uint32_t slot) {
  return slot < player->m_bag.NumSlots() ? player->m_bag.SlotGUID(slot) : 0;
}

// The spell book's current spell (the event alone without a book) and the bars.
void Refresh() {
  if (GameUISpellPanels().updateCurrentSpell)
    GameUISpellPanels().updateCurrentSpell();
  else
    FrameScript_SignalEvent(EVENT_CURRENT_SPELL_CAST_CHANGED);
  FrameScript_SignalEvent(EVENT_ACTIONBAR_UPDATE_STATE);
}

float DistanceSquared(const C3Vector& a, const C3Vector& b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// The item slot of a container and the container's bag index; false with the
// console text of the first failure.
bool FindItemPosition(CGItem_C* item, uint8_t* bag, uint8_t* slot) {
  // An item's container may be a bag or the player itself. For example, an item in slot 3 of the
  // bag worn in inventory slot 19 yields bag 19 and slot 3, while one lying directly in inventory
  // slot 23 yields bag 255 and slot 23.
  CGObject_C* container = ClntObjMgrFindObject(item->GetContainedGUID());
  if (!container) return ConsoleWrite("Casting item's container not found", 0), false;
  CGBag_C* list = container->GetBag();
  // The slot count doubles as the mark for not found: index stays equal to it unless the loop
  // meets the item, and the test below the loop relies on that.
  uint32_t index = list ? list->NumSlots() : 0;
  for (uint32_t i = 0; list && i < list->NumSlots(); ++i)
    if (list->SlotGUID(i) == item->GetGUID()) {
      index = i;
      break;
    }
  if (!list || index >= list->NumSlots()) return ConsoleWrite("Casting item not found in container", 0), false;
  CGObject_C* owner = ClntObjMgrFindObject(item->GetOwnerGUID());
  if (!owner || !owner->IsA(TYPEMASK_PLAYER)) return ConsoleWrite("Active player not found", 0), false;
  // The inventory slot holding the container, 255 for the player itself.
  const CGPlayer_C* player = static_cast<const CGPlayer_C*>(owner);
  uint32_t bagIndex = 255;
  for (uint32_t i = 0; i < player->m_bag.NumSlots(); ++i)
    if (player->m_bag.SlotGUID(i) == container->GetGUID()) {
      bagIndex = i;
      break;
    }
  // Containers in inventory slots 44 and up are refused. The value 255 must pass, since it marks
  // an item held by the player directly.
  if (bagIndex >= 44 && bagIndex != 255)
    return ConsoleWrite("Object not in container belonging to active player", 0), false;
  *bag = uint8_t(bagIndex);
  *slot = uint8_t(index);
  return true;
}

// Finds which of the item's spell entries casts this spell, as the use request sends that index
// and not the spell id. An entry counts only if its word in m_spell[1] is zero, and the first
// match wins.
bool FindItemSpellIndex(const CGItem_C* item, uint32_t spell, uint8_t* index) {
  const ItemStats_C* stats = g_itemCache.GetRecord(int32_t(item->GetEntryID()), nullptr, nullptr, 0);
  if (!stats) return ConsoleWrite("Casting item doesn't have stats", 0), false;
  for (uint32_t i = 0; i < NUM_ITEM_SPELLS; ++i)
    if (stats->m_spell[0][i] == spell && stats->m_spell[1][i] == 0) {
      *index = uint8_t(i);
      return true;
    }
  return ConsoleWrite("Casting item doesn't have spell used", 0), false;
}

// Enters targeting mode for what the spell still needs.
void BeginTargeting(CGPlayer_C* player, const SpellRec* spell) {
  // The cursor override and the preview set here are undone by SpellCastRequest and
  // SpellCancelCurrent. Another way out of targeting must undo both too.
  CursorSetOverrideMode(1);
  CursorSetMode(SPELL_TARGETING_CURSOR);
  SpellTargetingBeginPreview(player, spell);
}

// Fills the pending targets from one unit; false when no needed kind takes it.
bool TakeUnit(CGPlayer_C* player, CGUnit_C* unit, const SpellRec* spell) {
  // The first two tests refuse a unit by life or death alone: a dead one needs a bit of 0x8400 in
  // the need or bit 0x1 of AttributesEx2, and a living one never meets a need for the dead.
  bool dead = Dead(unit);
  uint16_t& need = s_neededTargetFlags;
  if (dead && !(need & 0x8400) && !(AttributesEx2(spell) & 0x1)) return false;
  if (!dead && (need & SPELL_TARGET_DEAD)) return false;
  // The kinds are tried in a fixed order and the first that fits wins, so one unit clears a single
  // kind. With party and friendly both needed, a party member clears the party bit and the
  // friendly bit remains.
  uint16_t kind = 0;
  if ((need & SPELL_TARGET_PARTY) && UnitIsInPartyWith(player->GetGUID(), unit->GetGUID()))
    kind = SPELL_TARGET_PARTY;
  else if ((need & SPELL_TARGET_FRIENDLY) && UnitCanAssist(player->GetGUID(), unit->GetGUID()))
    kind = SPELL_TARGET_FRIENDLY;
  else if ((need & SPELL_TARGET_ENEMY) && UnitCanAttack(player->GetGUID(), unit->GetGUID()))
    kind = SPELL_TARGET_ENEMY;
  else if ((need & SPELL_TARGET_UNIT) && !(unit->m_obj[UNIT_FIELD_FLAGS] & UNIT_FLAG_NOT_SELECTABLE_AS_UNIT))
    kind = SPELL_TARGET_UNIT;
  else if ((need & SPELL_TARGET_CORPSE) && dead && (unit->IsA(TYPEMASK_PLAYER) || unit->m_obj[UNIT_FIELD_PETNUMBER]) &&
           UnitCanAssist(player->GetGUID(), unit->GetGUID()))
    kind = SPELL_TARGET_CORPSE;
  if (!kind) return false;
  s_pendingCast.unitTarget = unit->GetGUID();
  // The message gets the plain unit flag whichever kind matched. The finer kinds matter only for
  // the choice made here.
  s_pendingCast.targetFlags |= SPELL_TARGET_UNIT;
  need &= uint16_t(~kind);
  // A dead unit taken as something other than a corpse also meets the need for a dead target.
  // Without this the dead bit would stay set and the request would not be sent.
  if (dead && kind != SPELL_TARGET_CORPSE) {
    need &= uint16_t(~SPELL_TARGET_DEAD);
    if (kind == SPELL_TARGET_UNIT) need &= uint16_t(~SPELL_TARGET_CORPSE);
  }
  return true;
}

}  // namespace

// Drops the state on this side alone: no cancel request is sent and no event is signalled. The
// preview is released first, as targeting may still be running.
void SpellCastReset() {
  SpellTargetingReleasePreview();
  s_pendingCast = SpellCastTargets{};
  s_neededTargetFlags = 0;
  s_currentCast = {};
  s_previousCast = {};
  s_castIsSpell = 0;
  s_autoRepeatSpell = 0;
  s_targetText[0] = '\0';
}

// Runs the checks in order, then fills s_pendingCast and lets SpellPrepareTargets use the given or
// selected target. If that does not settle the targets, the player picks one in targeting mode.
// True therefore does not mean that a request was sent: it also covers targeting mode, a walk into
// range and the stopping of an auto-repeat. Spells that only start an attack or open a panel
// return false though they did their work.
bool SpellCastSpell(uint32_t spellId, CGObject_C* item, uint64_t targetGuid) {
  const SpellRec* spell = Spell(spellId);
  if (!spell || (Attributes(spell) & 0x40)) return false;
  CGPlayer_C* player = Player();
  if (!player) return false;
  // A toggle: the second press of a repeating spell ends it, before any check of the player could
  // refuse.
  if (spellId == s_autoRepeatSpell) {
    SpellStopAutoRepeat();
    return true;
  }
  if (uint32_t channel = player->m_obj[UNIT_CHANNEL_SPELL]) SendSpellRequest(CMSG_CANCEL_CHANNELLING_ID, channel);
  if (spell->m_col56[0] == 78) {
    if (SpellPlayerHooks().playerAttackTarget) SpellPlayerHooks().playerAttackTarget();
    return false;
  }
  // These spells open a panel and send no cast. A non-zero misc value picks the craft type
  // directly; otherwise the skill line is looked up from the first two bytes of UNIT_FIELD_BYTES_0
  // and the spell.
  if (spell->m_col56[0] == 47) {
    if (player->IsDeadOrGhost()) {
      Report(spellId, kFailCasterDead);
    } else if (spell->m_effectMiscValue[0]) {
      if (GameUICraft().craftSetType) GameUICraft().craftSetType(spell->m_effectMiscValue[0]);
    } else {
      uint32_t bytes = player->m_obj[UNIT_FIELD_BYTES_0];
      const SkillLineAbilityRec* ability = SpellTableGetSkillLineAbility(bytes & 0xFF, bytes >> 8 & 0xFF, spellId);
      if (ability && GameUICraft().tradeSkillSetSkillLine) GameUICraft().tradeSkillSetSkillLine(ability->m_col1);
    }
    return false;
  }
  // Pressing the spell already being cast gives a sound but no failure message.
  if (spellId == s_currentCast.spell) {
    GameUIPlayUISound("igPlayerInviteDecline");
    return false;
  }
  // Starting over here would overwrite the pending cast whose target is still being chosen.
  if (s_neededTargetFlags) {
    Report(spellId, kFailSpellInProgress);
    return false;
  }
  uint8_t castIsSpell = !item || (item->IsA(TYPEMASK_ITEM) &&
                                  (static_cast<CGItem_C*>(item)->Word(ITEM_WORD_FLAGS) & ITEM_FLAG_SPELL_CAST));
  // A next-swing spell only waits for the swing, so another spell may start over it.
  // SpellSetCurrentCast then moves the waiting one to s_previousCast.
  if (s_currentCast.spell && !IsNextSwing(Spell(s_currentCast.spell))) {
    Report(spellId, kFailSpellInProgress);
    return false;
  }
  if (player->IsDeadOrGhost() && !(Attributes(spell) & 0x800000)) {
    Report(spellId, kFailCasterDead);
    return false;
  }
  // Both helpers report their own failure when the last argument is true, so nothing more is
  // reported here.
  if (!SpellHasReagents(player, spell, true) || !SpellHasEquippedItem(player, spell, true)) return false;
  if ((Attributes(spell) & 0x2) && !InventoryItem(player, INVSLOT_RANGED)) {
    Report(spellId, kFailEquippedItem, spell->m_col54, spell->m_col55);
    return false;
  }
  // Spells with either bit of the mask need a non-zero low byte in the player's bytes. The second
  // byte of UNIT_FIELD_BYTES_0 only decides which message is shown.
  if ((AttributesEx(spell) & 0x500000) && !(PlayerBytes(player) & 0xFF)) {
    Report(spellId, (player->m_obj[UNIT_FIELD_BYTES_0] >> 8 & 0xFF) == 4 ? kFailNoComboPoints : kFailCasterAuraState);
    return false;
  }
  // False here can also mean that the player has started walking toward the selected target, in
  // which case no failure was reported.
  if (!SpellCheckSelectedTarget(player, spell, item ? item->GetGUID() : 0)) return false;
  if (!player->CanCastSpell(spell, item)) return false;
  // Comes after the checks, so a refused spell does not start an attack. If the attack cannot
  // start, or the hook is not set, the spell is not cast.
  if (SpellStartsMeleeAttack(spell)) {
    const SPELLPLAYERHOOKS& h = SpellPlayerHooks();
    bool attacking = h.playerIsAttacking && h.playerIsAttacking();
    if (!attacking && !(h.playerStartAttack && h.playerStartAttack())) return false;
  }
  if (item)
    SoundInterfacePlayObjectItemSound(ITEMSOUND_USE, item->GetGUID());
  else
    GameUIPlayUISound((Attributes(spell) & 0x10) ? "GAMEABILITYACTIVATE" : "GAMESPELLACTIVATE");
  player->EndChannel(0);
  // The pending cast is replaced only now, after the last check, so a refused spell leaves the
  // earlier one intact.
  s_pendingCast = SpellCastTargets{};
  s_pendingCast.spellId = spellId;
  // Without an item the source equals the caster. SpellCastRequest and SpellCastAtUnit compare the
  // two to tell an item cast from a plain one.
  s_pendingCast.sourceGuid = item ? item->GetGUID() : player->GetGUID();
  s_pendingCast.casterGuid = player->GetGUID();
  s_castIsSpell = castIsSpell;
  // Must come before SpellPrepareTargets, which may start a walk into range:
  // SpellResendPendingCast accepts only the current spell.
  if (s_castIsSpell) SpellSetCurrentCast(spellId, item ? item->GetGUID() : 0);
  SpellVisualPreloadSpell(spellId);
  if (SpellPrepareTargets(player, spell, targetGuid)) {
    Refresh();
    return true;
  }
  if (Attributes(spell) & 0x200) {
    s_neededTargetFlags = 0;
    Report(spellId, kFailMainhandEmpty);
    Refresh();
    return false;
  }
  // A missing enemy does not lead to targeting mode. The cast ends with a message that depends on
  // whether anything was selected.
  if (s_neededTargetFlags & SPELL_TARGET_ENEMY) {
    s_neededTargetFlags = 0;
    Report(spellId, GameUIGetTarget() ? kFailBadTargets : kFailBadImplicitTargets);
    Refresh();
    return false;
  }
  BeginTargeting(player, spell);
  Refresh();
  return true;
}

// Works out which targets the spell needs, from its target mask adjusted by its implicit target,
// then tries to meet them at once. With no need left it sends the request immediately. Otherwise
// it offers the given unit, the main hand item or the selected target to SpellCastAtUnit. False
// tells SpellCastSpell that nothing was taken and the player may have to choose.
bool SpellPrepareTargets(CGUnit_C* caster, const SpellRec* spell, uint64_t targetGuid) {
  uint16_t need = uint16_t(Targets(spell));
  bool waits = false;
  switch (ImplicitTarget(spell)) {
    case 1: need &= uint16_t(~SPELL_TARGET_DEAD); break;
    case 5: need &= uint16_t(~SPELL_TARGET_CORPSE); break;
    case 6: need |= SPELL_TARGET_ENEMY; break;
    // This case skips the selected target altogether: the function returns false before trying it,
    // and the player has to choose.
    case 16: waits = true; break;
    case 21:
    case 45: need |= SPELL_TARGET_FRIENDLY; break;
    case 23: need |= SPELL_TARGET_GAMEOBJECT; break;
    case 25: need |= SPELL_TARGET_UNIT; break;
    case 26: need |= SPELL_TARGET_ITEM_OR_GAMEOBJECT; break;
    case 35: need |= SPELL_TARGET_PARTY; break;
    default: break;
  }
  s_neededTargetFlags = need;
  // Stored text answers the string need without asking. The copy takes the whole buffer, so the
  // text field of the pending cast must be at least as large, and clearing the first character
  // keeps the text from serving a second spell.
  if ((need & SPELL_TARGET_STRING) && s_targetText[0]) {
    memcpy(s_pendingCast.text, s_targetText, sizeof(s_targetText));
    s_targetText[0] = '\0';
    s_neededTargetFlags &= uint16_t(~SPELL_TARGET_STRING);
    s_pendingCast.targetFlags |= SPELL_TARGET_STRING;
  }
  Refresh();
  if (waits) return false;
  if (!s_neededTargetFlags) {
    SpellCastRequest(s_pendingCast, false);
    return true;
  }
  uint64_t target = targetGuid;
  if (!target) {
    // Spells with this attribute aim at the item in the main hand instead of the selected target.
    // An empty hand gives 0, and SpellCastAtUnit then refuses the null object.
    if (caster->IsA(TYPEMASK_PLAYER) && (Attributes(spell) & 0x200)) {
      const CGPlayer_C* player = static_cast<const CGPlayer_C*>(caster);
      target = player->m_bag.NumSlots() >= 16 ? InventoryItem(player, INVSLOT_MAINHAND) : 0;
    } else {
      target = GameUIGetTarget();
    }
  }
  return SpellCastAtUnit(target ? ClntObjMgrFindObject(target) : nullptr);
}

// Offers one object to the pending cast and clears the need it meets. When nothing is left to
// choose, the request is sent. False means the object does not fit or is out of reach, and the
// player can go on choosing; true may also mean that more targets are needed or that the player is
// walking into range.
bool SpellCastAtUnit(CGObject_C* object) {
  if (!s_neededTargetFlags || !object) return false;
  CGPlayer_C* player = Player();
  if (!player) return false;
  const SpellRec* spell = Spell(s_pendingCast.spellId);
  if (!spell) return false;
  // Spells with this bit cannot be aimed at their own caster.
  if (object->GetGUID() == s_pendingCast.casterGuid && (AttributesEx(spell) & 0x80000)) return false;
  // Kept so that a unit found out of range can be taken back below, leaving the need as it was
  // before the attempt.
  uint16_t savedNeed = s_neededTargetFlags;
  uint16_t savedFlags = s_pendingCast.targetFlags;
  uint16_t& need = s_neededTargetFlags;
  if (object->IsA(TYPEMASK_UNIT)) {
    if (!TakeUnit(player, static_cast<CGUnit_C*>(object), spell)) return false;
  } else if (object->IsA(TYPEMASK_ITEM)) {
    // The masks 0x4010 here and 0x4800 below share bit 0x4000, so a need with that bit is met by
    // an item or by a game object. The whole mask is cleared, as one object answers both of its
    // bits.
    if (!(need & 0x4010)) return false;
    s_pendingCast.itemTarget = object->GetGUID();
    s_pendingCast.targetFlags |= SPELL_TARGET_ITEM;
    need &= uint16_t(~0x4010);
  } else if (object->IsA(TYPEMASK_GAMEOBJECT)) {
    if (!(need & 0x4800)) return false;
    s_pendingCast.unitTarget = object->GetGUID();
    s_pendingCast.targetFlags |= SPELL_TARGET_GAMEOBJECT;
    need &= uint16_t(~0x4800);
  } else if (object->IsA(TYPEMASK_CORPSE)) {
    if (!SpellCanTargetCorpse(object)) return false;
    s_pendingCast.unitTarget = object->GetGUID();
    s_pendingCast.targetFlags |= SPELL_TARGET_CORPSE;
    need &= uint16_t(~SPELL_TARGET_CORPSE);
  } else {
    return false;
  }
  // The range is checked only when the unit flag is set. For a pending cast that holds just an
  // item, a game object or a corpse, target stays null and the check is skipped.
  CGObject_C* target =
      (s_pendingCast.targetFlags & SPELL_TARGET_UNIT) ? ClntObjMgrFindObject(s_pendingCast.unitTarget) : nullptr;
  bool tooFar = false;
  float maxRange = 0.0f;
  if (target && !SpellCheckTargetRange(player, target, s_pendingCast.spellId, &tooFar, &maxRange)) {
    uint64_t item = s_pendingCast.sourceGuid == s_pendingCast.casterGuid ? 0 : s_pendingCast.sourceGuid;
    // The targets stay filled in when the walk starts, and nothing is sent yet. With the need
    // already cleared, SpellResendPendingCast can send the same cast later.
    if (tooFar && player->StartMoveIntoCastRange(target->GetGUID(), maxRange, s_pendingCast.spellId, item, 8))
      return true;
    Report(s_pendingCast.spellId, kFailOutOfRange);
    s_neededTargetFlags = savedNeed;
    s_pendingCast.targetFlags = savedFlags;
    s_pendingCast.unitTarget = 0;
    return false;
  }
  if (!s_neededTargetFlags) {
    Refresh();
    SpellCastRequest(s_pendingCast, false);
  }
  return true;
}

bool SpellTargetUnitByGUID(uint64_t guid) { return SpellCastAtUnit(guid ? ClntObjMgrFindObject(guid) : nullptr); }

// Fills one location per call, the source before the destination, so a spell needing both takes
// two calls. The request follows once nothing else is needed.
bool SpellCastAtLocation(const C3Vector& point) {
  if (!s_neededTargetFlags) return false;
  if (s_neededTargetFlags & SPELL_TARGET_SOURCE_LOCATION) {
    s_pendingCast.source = point;
    s_pendingCast.targetFlags |= SPELL_TARGET_SOURCE_LOCATION;
    s_neededTargetFlags &= uint16_t(~SPELL_TARGET_SOURCE_LOCATION);
  } else if (s_neededTargetFlags & SPELL_TARGET_DEST_LOCATION) {
    s_pendingCast.destination = point;
    s_pendingCast.targetFlags |= SPELL_TARGET_DEST_LOCATION;
    s_neededTargetFlags &= uint16_t(~SPELL_TARGET_DEST_LOCATION);
    const SpellRec* spell = Spell(s_pendingCast.spellId);
    CGPlayer_C* player = Player();
    // Walking is tried only for a spell whose whole target mask is the destination, with
    // auto-interact on and the player as caster. If the walk cannot start, the request is sent all
    // the same.
    if (spell && Targets(spell) == SPELL_TARGET_DEST_LOCATION && UnitIsAutoInteractOn() && player &&
        player->GetGUID() == s_pendingCast.casterGuid) {
      float minRange = 0.0f, maxRange = 0.0f;
      SpellGetRange(s_pendingCast.spellId, &minRange, &maxRange);
      if (DistanceSquared(player->GetPosition(), point) > maxRange * maxRange &&
          player->StartMoveIntoPointCastRange(s_pendingCast.spellId, point, maxRange))
        return true;
    }
  }
  Refresh();
  if (!s_neededTargetFlags) SpellCastRequest(s_pendingCast, false);
  return true;
}

// Meets an item need with the item in the trade window, provided the hook agrees. The pending cast
// is left untouched when it does not.
bool SpellTargetTradeItem() {
  if (!(s_neededTargetFlags & 0x4010)) return false;
  if (!SpellPlayerHooks().tradeTargetItem || !SpellPlayerHooks().tradeTargetItem()) return false;
  s_pendingCast.targetFlags |= SPELL_TARGET_TRADE_ITEM;
  s_neededTargetFlags &= uint16_t(~0x4010);
  // The block names the trade slot, not an item GUID.
  s_pendingCast.itemTarget = TRADE_TARGET_ITEM_SLOT;
  Refresh();
  if (!s_neededTargetFlags) {
    // The request goes out without a visual, and the cast is then ended locally. The second false
    // keeps the cancel from being sent to the server, which would undo the request just made.
    SpellCastRequest(s_pendingCast, true);
    SpellCancelCurrent(false, false, kCancelTradeItem);
  }
  return true;
}

// Sends the pending cast again with its stored targets. It does nothing while a target is still to
// be chosen, or when the spell is no longer the current one, so a late call cannot send a cast
// that has since been replaced.
void SpellResendPendingCast(uint32_t spellId) {
  if (s_neededTargetFlags || !spellId || spellId != s_currentCast.spell) return;
  Refresh();
  SpellCastRequest(s_pendingCast, false);
}

// The name "none", in any letter case, cancels the current cast and returns false because nothing
// was cast. An unknown name is expected to give an id of 0 or less.
bool SpellCastByName(const char* name) {
  if (!name) return false;
  if (!SStrCmpI(name, "none")) {
    SpellCancelCurrent(true, true, SPELL_CANCEL_REASON_PLAYER);
    return false;
  }
  int32_t id = SpellFindByName(name);
  return id > 0 && SpellCastSpell(uint32_t(id), nullptr, 0);
}

// Sends the cast and then does the local bookkeeping: visual, cooldown history and auto-repeat. An
// item cast is sent as bag, slot and spell index, a plain one as the spell id, and both end with
// the target block. The preview and the cursor are reset first, so targeting mode ends even when a
// missing caster or item stops the request.
void SpellCastRequest(const SpellCastTargets& targets, bool noVisual) {
  uint64_t itemGuid = targets.sourceGuid == targets.casterGuid ? 0 : targets.sourceGuid;
  SpellTargetingReleasePreview();
  CursorSetOverrideMode(0);
  CGObject_C* caster = ClntObjMgrFindObject(targets.casterGuid);
  if (!caster || !caster->IsA(TYPEMASK_UNIT)) return;
  const SpellRec* spell = Spell(targets.spellId);
  CDataStore msg;
  if (itemGuid) {
    CGObject_C* object = ClntObjMgrFindObject(itemGuid);
    if (!object || !object->IsA(TYPEMASK_ITEM)) return ConsoleWrite("Casting item not found", 0);
    CGItem_C* item = static_cast<CGItem_C*>(object);
    uint8_t bag = 0, slot = 0, index = 0;
    if (!FindItemPosition(item, &bag, &slot) || !FindItemSpellIndex(item, targets.spellId, &index)) return;
    msg.Put32(CMSG_USE_ITEM_ID).Put8(bag).Put8(slot).Put8(index);
  } else {
    msg.Put32(CMSG_CAST_SPELL_ID).Put32(targets.spellId);
  }
  SpellWriteTargets(targets, &msg);
  Send(msg);
  CGUnit_C* unit = static_cast<CGUnit_C*>(caster);
  if (!noVisual && unit->IsActivePlayer()) {
    if (s_castIsSpell || !unit->m_currentSpell) {
      SPELLVISUALTARGETS visualTargets = SpellVisualTargetsOf(targets);
      SpellVisualOnCastStart(targets.spellId, &visualTargets, caster, 1000000);
    }
    if (!s_castIsSpell && targets.spellId == s_currentCast.spell) SpellSetCurrentCast(0, 0);
  }
  // The request has already gone out at this point. A missing record only skips the cooldown and
  // auto-repeat steps, which read it.
  if (!spell) return;
  // The cooldown is entered when the request is sent, without waiting for a reply. A held entry
  // also changes whether the spell is usable, hence the two further events.
  if (spell->m_col148 || spell->m_col149) {
    bool held = Attributes(spell) & 0x2000000;
    SpellHistoryAdd(SPELLHISTORY_PLAYER, targets.spellId, 0, OsGetTickCount(), 0, 0, 0, 0, held,
                    uint32_t(spell->m_col148), uint32_t(spell->m_col149));
    FrameScript_SignalEvent(EVENT_ACTIONBAR_UPDATE_COOLDOWN);
    FrameScript_SignalEvent(EVENT_SPELL_UPDATE_COOLDOWN);
    if (held) {
      FrameScript_SignalEvent(EVENT_ACTIONBAR_UPDATE_USABLE);
      FrameScript_SignalEvent(EVENT_SPELL_UPDATE_USABLE);
    }
  }
  // Remembering the spell here is what lets a second press stop it. The active player's melee
  // attack is stopped as the repeat begins.
  if (AttributesEx2(spell) & 0x20) {
    s_autoRepeatSpell = targets.spellId;
    FrameScript_SignalEvent(EVENT_START_AUTOREPEAT_SPELL);
    if (unit->IsActivePlayer() && SpellPlayerHooks().playerStopAttack) SpellPlayerHooks().playerStopAttack();
  }
}

// Ends targeting mode if a target is still being chosen, otherwise the current cast. In targeting
// mode no cancel is sent, since no request has gone out. Either way the current cast is popped and
// the preview and cursor are reset.
void SpellCancelCurrent(bool fireEvent, bool sendCancel, uint32_t reason) {
  if (s_neededTargetFlags) {
    s_neededTargetFlags = 0;
    Refresh();
  } else if (s_currentCast.spell) {
    if (sendCancel) SendSpellRequest(CMSG_CANCEL_CAST_ID, s_currentCast.spell);
    CGObject_C* caster = ClntObjMgrFindObject(s_pendingCast.casterGuid);
    if (caster && reason != 5) SpellVisualOnCastStop(s_currentCast.spell, caster, 2, reason);
  }
  uint32_t spell = s_pendingCast.spellId;
  SpellSetCurrentCast(0, 0);
  SpellTargetingReleasePreview();
  CursorSetOverrideMode(0);
  // Clearing casterGuid at the end makes a second cancel of the same cast silent, as this test
  // then fails.
  if (s_pendingCast.casterGuid && s_pendingCast.casterGuid == ClntObjMgrGetActivePlayer()) {
    UnitOnAutoMoveSpellCancelled(spell);
    // The fireEvent argument picks the event and does not suppress it: false signals a plain stop,
    // true an interruption for reasons 24 and 25 and a failure for other reasons.
    if (!fireEvent)
      FrameScript_SignalEvent(EVENT_SPELLCAST_STOP);
    else
      FrameScript_SignalEvent(reason == 24 || reason == 25 ? EVENT_SPELLCAST_INTERRUPTED : EVENT_SPELLCAST_FAILED);
    s_pendingCast.casterGuid = 0;
  }
}

void SpellStopTargetingMode() {
  if (s_neededTargetFlags) SpellCancelCurrent(true, true, SPELL_CANCEL_REASON_PLAYER);
}

// Auras with bit 0x2000 and without bit 0x4 are handed to the controlled unit hook, and no request
// is sent for them. Others are cancelled by a request to the server.
void SpellCancelAura(uint32_t spellId) {
  const SpellRec* spell = Spell(spellId);
  if (!spell) return;
  if ((AttributesEx(spell) & 0x2000) && !(AttributesEx(spell) & 0x4)) {
    if (SpellPlayerHooks().playerUpdateControlledUnit) SpellPlayerHooks().playerUpdateControlledUnit();
  } else {
    SendSpellRequest(CMSG_CANCEL_AURA_ID, spellId);
  }
}

void SpellCancelChannel(uint32_t spellId) {
  if (Spell(spellId)) SendSpellRequest(CMSG_CANCEL_CHANNELLING_ID, spellId);
}

// The request carries no spell id. Without a repeating spell nothing is sent and no event fires,
// so it can be called at any time.
void SpellStopAutoRepeat() {
  if (!s_autoRepeatSpell) return;
  CDataStore msg;
  msg.Put32(CMSG_CANCEL_AUTO_REPEAT_SPELL_ID);
  Send(msg);
  s_autoRepeatSpell = 0;
  FrameScript_SignalEvent(EVENT_STOP_AUTOREPEAT_SPELL);
}

uint32_t SpellGetAutoRepeatSpell() { return s_autoRepeatSpell; }

void SpellOnMeleeStopped() {
  if (IsNextSwing(Spell(s_currentCast.spell))) SpellCancelCurrent(false, true, SPELL_CANCEL_REASON_PLAYER);
  // A next-swing spell sits in the previous slot when another cast was started over it. It is not
  // the current cast, so it is cancelled by its own request; one that came from an item is dropped
  // without a request.
  if (IsNextSwing(Spell(s_previousCast.spell)) && !s_previousCast.item)
    SendSpellRequest(CMSG_CANCEL_CAST_ID, s_previousCast.spell);
  s_previousCast = {};
}

void SpellForgetPreviousCast(uint32_t spellId) {
  if (spellId && spellId == s_previousCast.spell) s_previousCast = {};
}

// A non-zero spell is pushed and a zero one pops. With spell 78 waiting, starting 100 makes 100
// current and 78 previous, and ending 100 makes 78 current again. A third push loses the oldest
// entry.
void SpellSetCurrentCast(uint32_t spellId, uint64_t itemGuid) {
  if (spellId) {
    s_previousCast = s_currentCast;
    s_currentCast = {spellId, itemGuid};
  } else {
    s_currentCast = s_previousCast;
    s_previousCast = {};
  }
  Refresh();
}

uint32_t SpellGetCurrentCastId() { return s_currentCast.spell; }
uint64_t SpellGetCurrentCastItem() { return s_currentCast.item; }
bool SpellIsCasting() { return s_currentCast.spell != 0; }
const SpellCastTargets& SpellGetPendingCast() { return s_pendingCast; }
uint64_t SpellGetTargetingUnit() { return s_pendingCast.unitTarget; }
uint16_t SpellGetNeededTargetFlags() { return s_neededTargetFlags; }

// Null clears the stored text, and a longer text is cut to the buffer.
void SpellSetTargetText(const char* text) { SStrCopy(s_targetText, text ? text : "", sizeof(s_targetText)); }

// Totems need only be present, while each reagent needs its count from m_col46. Entries of 0 or
// less are skipped. A caster without a bag has nothing, so any real requirement fails. Only the
// first missing item is reported.
bool SpellHasReagents(CGUnit_C* caster, const SpellRec* spell, bool report) {
  CGBag_C* bag = caster->GetBag();
  for (int32_t totem : spell->m_col36)
    if (totem > 0 && !(bag && bag->FindItem(totem, 0))) {
      if (report) Report(uint32_t(spell->m_ID), kFailTotems, totem);
      return false;
    }
  for (uint32_t i = 0; i < 8; ++i) {
    int32_t reagent = spell->m_col38[i];
    if (reagent <= 0) continue;
    // Widened to 64 bits so that the comparison with the signed column stays signed.
    int64_t have = bag ? int64_t(bag->CountItems(reagent, 0)) : 0;
    if (have < spell->m_col46[i]) {
      if (report) Report(uint32_t(spell->m_ID), kFailReagents, reagent);
      return false;
    }
  }
  return true;
}

// Checks the required item class among the equipment, then the ammunition that item needs. Spells
// aimed at an item, or without a class or subclass mask, pass at once.
bool SpellHasEquippedItem(CGUnit_C* caster, const SpellRec* spell, bool report) {
  if ((Targets(spell) & SPELL_TARGET_ITEM) || spell->m_col54 < 0 || !spell->m_col55) return true;
  CGBag_C* bag = caster->GetBag();
  uint64_t container = 0;
  uint32_t slot = 0;
  CGItem_C* item = bag ? bag->FindItemByClass(uint32_t(spell->m_col54), uint32_t(spell->m_col55), &container, &slot,
                                              BAGWALK_EQUIPMENT)
                       : nullptr;
  // A weapon counts only in the main hand or ranged slot, so one found elsewhere in the equipment
  // is refused like a missing one.
  bool weaponInHand = slot == INVSLOT_MAINHAND || slot == INVSLOT_RANGED;
  if (!item || (spell->m_col54 == int32_t(ITEM_CLASS_WEAPON) && !weaponInHand)) {
    if (report) Report(uint32_t(spell->m_ID), kFailEquippedItemClass, spell->m_col54, spell->m_col55);
    return false;
  }
  const ItemStats_C* stats = g_itemCache.GetRecord(int32_t(item->GetEntryID()), nullptr, nullptr, 0);
  // Stats not in the cache let the cast through, as the need for ammunition cannot be judged here.
  if (!stats) return true;
  const ItemSubClassRec* row = ClientDBGetItemSubClass(stats->m_class, stats->m_subclass);
  // The record's ammunition type (its word 64).
  uint32_t ammoType = stats->m_values3[1];
  if ((row && (row->m_flags & ITEMSUBCLASS_FLAG_NO_AMMO)) || !ammoType) return true;
  // The loaded ammunition is read from the active player's fields. For another caster the entry is
  // 0, and a weapon that needs ammunition then fails.
  AMMOSEARCH search = {ammoType, PlayerWord(caster, PLAYER_AMMO_ID_IN_LEVEL)};
  if (search.entry && bag->Enumerate(IsLoadedAmmo, &search, nullptr, nullptr, 0)) return true;
  if (report) Report(uint32_t(spell->m_ID), kFailNeedAmmo, int32_t(ammoType));
  return false;
}

// Checks the range of the selected target before the cast is set up. No selection, or one that
// does not suit the spell's implicit target, passes, because the target is settled later. For a
// target too far away it tries to walk there and returns false, with a message only if the walk
// cannot start.
bool SpellCheckSelectedTarget(CGUnit_C* caster, const SpellRec* spell, uint64_t itemGuid) {
  int32_t implicit = ImplicitTarget(spell);
  switch (implicit) {
    case 6:
    case 21:
    case 23:
    case 25:
    case 26:
    case 35:
    case 45: break;
    default: return true;
  }
  CGObject_C* selected = ClntObjMgrFindObject(GameUIGetTarget());
  if (!selected) return true;
  bool unit = selected->IsA(TYPEMASK_UNIT);
  bool check = false;
  switch (implicit) {
    case 6: check = unit && UnitCanAttack(caster->GetGUID(), selected->GetGUID()); break;
    case 21:
    case 45: check = unit && UnitCanAssist(caster->GetGUID(), selected->GetGUID()); break;
    case 35: check = unit && UnitIsInPartyWith(caster->GetGUID(), selected->GetGUID()); break;
    case 25: check = true; break;
    default: check = selected->IsA(TYPEMASK_GAMEOBJECT); break;
  }
  bool tooFar = false;
  float maxRange = 0.0f;
  if (!check || SpellCheckTargetRange(caster, selected, uint32_t(spell->m_ID), &tooFar, &maxRange)) return true;
  uint32_t id = uint32_t(spell->m_ID);
  if (!tooFar) {
    Report(id, kFailTooClose);
  } else if (!caster->IsActivePlayer() ||
             !caster->StartMoveIntoCastRange(selected->GetGUID(), maxRange, id, itemGuid, 7)) {
    Report(id, kFailOutOfRange);
  }
  return false;
}

// Compares squared distances, which avoids a square root. With a range of 8 to 30, a target 5 away
// gives 25 < 64 and is too close, while one 40 away gives 1600 > 900 and sets tooFar. Both limits
// themselves are in range. maxRange is written only when the target is too far, so callers must
// not read it otherwise; either output pointer may be null.
bool SpellCheckTargetRange(CGUnit_C* caster, CGObject_C* target, uint32_t spellId, bool* tooFar, float* maxRange) {
  float minRange = 0.0f, maxR = 0.0f;
  SpellGetRange(spellId, &minRange, &maxR);
  float d2 = DistanceSquared(caster->GetPosition(), target->GetPosition());
  if (tooFar) *tooFar = false;
  if (d2 < minRange * minRange) return false;
  if (d2 > maxR * maxR) {
    if (tooFar) *tooFar = true;
    if (maxRange) *maxRange = maxR;
    return false;
  }
  return true;
}
