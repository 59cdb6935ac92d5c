// The trainer window's script functions: the list, its filters and the purchase.
#include "Base/CDataStore.h"
#include "ClassTrainerFrameInternal.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerRequests.h"
#include "SStr.h"
#include "SpellTable.h"
#include "SpellValues.h"

namespace {

// The position of a name here is its TRAINER_SERVICE state value and also its bit number in
// g_classTrainer.typeFilter, so the order must match the enum: "used" is state 2 and filter bit 4.
const char* const s_typeNames[] = {"available", "unavailable", "used"};

// Turns a script's 1-based index into a 0-based position. The subtraction runs in 64 bits, so the
// lowest 32-bit value cannot overflow; index 1 gives 0, index 0 gives -1.
int64_t IndexAt(lua_State* L, int arg) {
  return int64_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, arg))) - 1;
}

// Positions that do not fit an unsigned 32-bit index are refused before the cast, because -1 would
// otherwise wrap to a huge index. The upper end of the list is left to ClassTrainerGetService,
// which returns null there.
const TrainerServiceInfo* EntryAt(int64_t position) {
  return position >= 0 && position <= 0xFFFFFFFFll ? ClassTrainerGetService(uint32_t(position)) : nullptr;
}

// Must pass before a script function reads more than the spell id and skill line, since a header
// entry leaves the rest of its record without meaning. A null entry counts as no service.
bool IsService(const TrainerServiceInfo* s) { return s && s->spellId != TRAINER_HEADER_SPELL; }

// Null for a missing entry, a header or a spell id without a row, so callers test this one pointer
// instead of each case.
const SpellRec* ServiceSpell(const TrainerServiceInfo* s) {
  return IsService(s) && s->spellId > 0 ? g_spellDB.GetRecord(s->spellId) : nullptr;
}

// Matches without regard to case. The result doubles as the shift count for a type filter bit, so
// callers must rule out -1 before shifting.
int32_t ParseType(const char* name) {
  for (int32_t i = 0; i < 3; ++i)
    if (!SStrCmpI(name, s_typeNames[i])) return i;
  return -1;
}

// on = 0 clears the bit; on with a non-zero exclusive makes it the only one.
void SetBit(uint32_t* mask, uint32_t bit, lua_State* L, const char* missing) {
  // Script arguments 2 and 3 are on/off and exclusive for both filter setters, which is why their
  // positions are fixed here. On/off is required; a missing exclusive reads as 0.
  if (!FrameScriptApi_IsNumber(L, 2)) FrameScriptApi_Error(L, "%s", missing);
  bool on = FrameScriptApi_ToNumber(L, 2) != 0;
  bool exclusive = FrameScriptApi_IsNumber(L, 3) && FrameScriptApi_ToNumber(L, 3) != 0;
  // With a mask of 7 and bit 4, off leaves 3, on with exclusive leaves 4, and plain on keeps 7.
  // Exclusive has no effect when the bit is being switched off.
  if (!on)
    *mask &= ~bit;
  else if (exclusive)
    *mask = bit;
  else
    *mask |= bit;
}

// Callers carry on as if the argument were a number, so they rely on the raised error leaving the
// script function.
void RequireNumber(lua_State* L, int arg, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, arg)) FrameScriptApi_Error(L, "%s", usage);
}

// Asks for the trainer list with the player's own GUID in the trainer's place. Without an active
// player and its object nothing is sent.
int Script_OpenTrainer(lua_State*) {
  uint64_t player = ClntObjMgrGetActivePlayer();
  if (!player || !ClntObjMgrGetActivePlayerObject()) return 0;
  // The request closes any open trainer first.
  PlayerTrainerList(player);
  return 0;
}

int Script_CloseTrainer(lua_State*) {
  ClassTrainerSetNpc(0, 0);
  return 0;
}

// Counts only what the filters and collapsed headers leave visible; the full list, hidden entries
// included, has its own count in entryCount.
int Script_GetNumTrainerServices(lua_State* L) {
  FrameScriptApi_PushNumber(L, ClassTrainerGetVisibleCount());
  return 1;
}

// Four results in each case: name, rank text, type and a flag. For a header the rank is empty, the
// type is "header" and the flag tells whether it is expanded; for a service the flag is 1.
int Script_GetTrainerServiceInfo(lua_State* L) {
  const TrainerServiceInfo* s = ClassTrainerServiceArg(L, 1, "Usage: GetTrainerServiceInfo(index)");
  // An index outside the list is no error: it yields three nils and 1, so a script may probe past
  // the end.
  if (!s) {
    for (int i = 0; i < 3; ++i) FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 1);
    return 4;
  }
  if (s->spellId == TRAINER_HEADER_SPELL) {
    const char* name = nullptr;
    // The special header ids are only special for their own trainer type. Ids 1 and 2 are plain
    // skill lines on other trainers, so the type is tested along with the id before falling back
    // to the SkillLine name.
    if (ClassTrainerGetType() == TRAINER_TYPE_TRADESKILL && s->skillLine == TRAINER_STEP_HEADER)
      name = FrameScript_GetText("TRADESKILL_SERVICE_STEP", -1, 0);
    else if (ClassTrainerGetType() == TRAINER_TYPE_TRADESKILL && s->skillLine == TRAINER_LEARN_HEADER)
      name = FrameScript_GetText("TRADESKILL_SERVICE_LEARN", -1, 0);
    else if (ClassTrainerGetType() == TRAINER_TYPE_TALENT && s->skillLine == TRAINER_KNOWN_TALENTS_HEADER)
      name = FrameScript_GetText("KNOWN_TALENTS_HEADER", -1, 0);
    else
      name = ClassTrainerSkillLineName(s->skillLine);
    FrameScriptApi_PushStringOrNil(L, name);
    FrameScriptApi_PushString(L, "");
    FrameScriptApi_PushString(L, "header");
    // The entry holds only its skill line, so the collapsed state is looked up through the header
    // with that id. A header that is not found reports as collapsed.
    int32_t position = ClassTrainerHeaderPosition(s->skillLine);
    FrameScriptApi_PushFlag(L, position >= 0 && !g_classTrainer.headers[uint32_t(position)]->collapsed);
    return 4;
  }
  const SpellRec* spell = ServiceSpell(s);
  FrameScriptApi_PushStringOrNil(L, spell ? ClassTrainerLocalized(spell->m_col111) : nullptr);
  FrameScriptApi_PushStringOrNil(L, spell ? ClassTrainerLocalized(spell->m_col120) : nullptr);
  // Each state other than available and used reads as "unavailable", TRAINER_SERVICE_HIDDEN_RANK
  // included.
  const char* type = s->state == TRAINER_SERVICE_AVAILABLE ? "available"
                     : s->state == TRAINER_SERVICE_USED    ? "used"
                                                           : "unavailable";
  FrameScriptApi_PushString(L, type);
  FrameScriptApi_PushNumber(L, 1);
  return 4;
}

// An index below 1 is passed on as a negative position, which clears the selection, because
// ClassTrainerSelectService stores 0 outside the list.
int Script_SelectTrainerService(lua_State* L) {
  RequireNumber(L, 1, "Usage: SelectTrainerService(index)");
  ClassTrainerSelectService(IndexAt(L, 1));
  return 0;
}

int Script_IsTradeskillTrainer(lua_State* L) {
  FrameScriptApi_PushFlag(L, ClassTrainerGetType() == TRAINER_TYPE_TRADESKILL);
  return 1;
}

int Script_IsTalentTrainer(lua_State* L) {
  // Also true while no trainer is open, so a script cannot take this flag alone as proof of an
  // open talent window.
  FrameScriptApi_PushFlag(L, !ClassTrainerGetNpc() || ClassTrainerGetType() == TRAINER_TYPE_TALENT);
  return 1;
}

int Script_GetTrainerSelectionIndex(lua_State* L) {
  uint32_t index = 0;
  // The selection is kept as a spell id, so it survives a new sort and its index is searched
  // afresh on each call. The search covers entryCount, not visibleCount, so a service hidden by a
  // filter still has an index. 0 means that nothing is selected or found.
  if (g_classTrainer.selectedSpell)
    for (uint32_t i = 0; i < g_classTrainer.entryCount && !index; ++i)
      if (g_classTrainer.entries[i]->spellId == g_classTrainer.selectedSpell) index = i + 1;
  FrameScriptApi_PushNumber(L, index);
  return 1;
}

int Script_GetTrainerGreetingText(lua_State* L) {
  FrameScriptApi_PushString(L, ClassTrainerGetGreeting());
  return 1;
}

// The SkillLine name of what the service teaches, for the player's race and class.
int Script_GetTrainerServiceSkillLine(lua_State* L) {
  const TrainerServiceInfo* s = ClassTrainerServiceArg(L, 1, "Usage: GetTrainerServiceSkillLine(index)");
  const SpellRec* spell = ServiceSpell(s);
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  const char* name = nullptr;
  if (spell && player) {
    // A service's own spell often just teaches another one. The skill line is then asked for the
    // taught spell, the learn effect's m_col101 value; without a learn effect the service's spell
    // itself is used.
    int32_t learn = ClassTrainerLearnEffect(spell);
    int32_t asked = learn >= 0 ? spell->m_col101[learn] : s->spellId;
    // The lowest byte is the race and the next one the class: 0x0801 gives race 1 and class 8.
    // Both choose the ability row, so one spell can name different lines for different players.
    uint32_t bytes = player->m_obj[UNIT_FIELD_BYTES_0];
    const SkillLineAbilityRec* ability =
        asked > 0 ? SpellTableGetSkillLineAbility(bytes & 0xFF, bytes >> 8 & 0xFF, uint32_t(asked)) : nullptr;
    if (ability) name = ClassTrainerSkillLineName(ability->m_col1);
  }
  FrameScriptApi_PushStringOrNil(L, name);
  return 1;
}

int Script_GetTrainerServiceCost(lua_State* L) {
  const TrainerServiceInfo* s = ClassTrainerServiceArg(L, 1, "Usage: GetTrainerServiceCost(index)");
  // Tested once, before any cost is read, because a header's record has no costs. Headers and
  // indices outside the list give 0, 0, 0.
  bool service = IsService(s);
  FrameScriptApi_PushNumber(L, service ? uint32_t(s->cost) : 0);
  FrameScriptApi_PushNumber(L, service ? s->pointCosts[0] : 0);
  FrameScriptApi_PushNumber(L, service ? s->pointCosts[1] : 0);
  return 3;
}

int Script_GetTrainerServiceLevelReq(lua_State* L) {
  const TrainerServiceInfo* s = ClassTrainerServiceArg(L, 1, "Usage: GetTrainerServiceLevelReq(index)");
  FrameScriptApi_PushNumber(L, IsService(s) ? s->requiredLevel : 0);
  return 1;
}

// Returns the skill's name, the value needed and whether the player meets it. Without a
// requirement, or without a player, the answer is nil, 0 and 1, which a script can treat as met.
int Script_GetTrainerServiceSkillReq(lua_State* L) {
  const TrainerServiceInfo* s = ClassTrainerServiceArg(L, 1, "Usage: GetTrainerServiceSkillReq(index)");
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  if (player && IsService(s) && s->requiredSkillLine && s->requiredSkillValue) {
    TRAINERSKILLSLOT slot = {0, 0, 0};
    // The player must have the skill at all, and its value with the permanent bonus must reach the
    // requirement: 75 meets a requirement of 75, 74 does not.
    bool met = ClassTrainerFindSkill(player, s->requiredSkillLine, &slot) && slot.value >= s->requiredSkillValue;
    const char* name = ClassTrainerSkillLineName(s->requiredSkillLine);
    // A requirement whose skill line has no row cannot be named or checked, so it counts as met
    // instead of blocking the service.
    if (!g_skillLineDB.GetRecord(s->requiredSkillLine)) met = true;
    bool named = name && *name;
    FrameScriptApi_PushStringOrNil(L, named ? name : nullptr);
    FrameScriptApi_PushNumber(L, named ? s->requiredSkillValue : 0);
    FrameScriptApi_PushFlag(L, met);
    return 3;
  }
  FrameScriptApi_PushNil(L);
  FrameScriptApi_PushNumber(L, 0);
  FrameScriptApi_PushNumber(L, 1);
  return 3;
}

int Script_GetTrainerServiceNumAbilityReq(lua_State* L) {
  // Raises the next function's usage text, as the interface has always shown it.
  const TrainerServiceInfo* s = ClassTrainerServiceArg(L, 1, "Usage: GetTrainerServiceAbilityReq(index)");
  int32_t count = 0;
  // An empty requirement slot holds 0. The test for a service comes first because a header's slots
  // must not be read.
  if (IsService(s))
    for (int32_t required : s->abilityRequirements) count += required != 0;
  FrameScriptApi_PushNumber(L, count);
  return 1;
}

int Script_GetTrainerServiceAbilityReq(lua_State* L) {
  const char* usage = "Usage: GetTrainerServiceAbilityReq(index)";
  // The second argument is checked before the first, and both raise the same usage text.
  RequireNumber(L, 2, usage);
  const TrainerServiceInfo* s = ClassTrainerServiceArg(L, 1, usage);
  int64_t n = int64_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 2)));
  // Requirement numbers 1 to 3 map to slots 0 to 2. The range test must come before the array
  // access; any other number, an empty slot or an unknown spell ends as nil with the flag true.
  const SpellRec* required = IsService(s) && n >= 1 && n <= 3 && s->abilityRequirements[n - 1] > 0
                                 ? g_spellDB.GetRecord(s->abilityRequirements[n - 1])
                                 : nullptr;
  bool met = true;
  if (required) {
    char text[256];
    // The rank goes in brackets only when the spell has one, so a spell without ranks shows its
    // bare name.
    const char* rank = ClassTrainerLocalized(required->m_col120);
    if (*rank)
      SStrPrintf(text, sizeof(text), "%s (%s)", ClassTrainerLocalized(required->m_col111), rank);
    else
      SStrCopy(text, ClassTrainerLocalized(required->m_col111), sizeof(text));
    FrameScriptApi_PushString(L, text);
    CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
    if (const SpellRec* spell = ServiceSpell(s)) {
      // A service that teaches a pet is judged by what the pet knows, so the unit comes from the
      // player's summon field. If there is no such unit, met keeps its initial true.
      const CGUnit_C* unit = ClassTrainerFindEffect(spell, TRAINER_EFFECT_LEARN_PET_SPELL) >= 0
                                 ? ClassTrainerFieldUnit(player, UNIT_FIELD_SUMMON)
                                 : player;
      // A higher rank of the required spell satisfies the requirement too, as ClassTrainerKnows
      // accepts it.
      if (unit) met = ClassTrainerKnows(unit, s->abilityRequirements[n - 1]);
    }
  } else {
    FrameScriptApi_PushNil(L);
  }
  FrameScriptApi_PushFlag(L, met);
  return 2;
}

int Script_GetTrainerServiceStepReq(lua_State* L) {
  const TrainerServiceInfo* s = ClassTrainerServiceArg(L, 1, "Usage: GetTrainerServiceStepReq(index)");
  const SpellRec* step = IsService(s) && s->stepRequirement > 0 ? g_spellDB.GetRecord(s->stepRequirement) : nullptr;
  // No step requirement gives nil and 1, so the second result reads as met.
  if (!step) {
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 1);
    return 2;
  }
  FrameScriptApi_PushString(L, ClassTrainerLocalized(step->m_col111));
  // The required spell is recognised by its skill step effect, whose misc value is the skill line
  // to look up. Without that effect, or without the skill, the step counts as not met.
  int32_t e = ClassTrainerFindEffect(step, TRAINER_EFFECT_SKILL_STEP);
  TRAINERSKILLSLOT slot = {0, 0, 0};
  bool met = false;
  if (e >= 0 && ClassTrainerFindSkill(ClntObjMgrGetActivePlayerObject(), step->m_effectMiscValue[e], &slot)) {
    // The step's skill cap is five times the effect's highest points: 15 points ask for a skill
    // maximum of at least 75. The maximum is compared, not the current value, since a step raises
    // the cap.
    int32_t minPoints = 0, maxPoints = 0;
    SpellGetEffectPointsRange(step, uint32_t(e), &minPoints, &maxPoints, 0, false, false);
    met = slot.maximum >= 5 * maxPoints;
  }
  FrameScriptApi_PushFlag(L, met);
  return 2;
}

int Script_IsTrainerServiceSkillStep(lua_State* L) {
  const TrainerServiceInfo* s = ClassTrainerServiceArg(L, 1, "Usage: IsTrainerServiceSkillStep(index)");
  FrameScriptApi_PushFlag(L, ClassTrainerFindEffect(ServiceSpell(s), TRAINER_EFFECT_SKILL_STEP) >= 0);
  return 1;
}

// Returns two flags: whether the service teaches a spell, and whether that spell is for the pet.
// The first effect that qualifies decides.
int Script_IsTrainerServiceLearnSpell(lua_State* L) {
  const TrainerServiceInfo* s = ClassTrainerServiceArg(L, 1, "Usage: IsTrainerServiceLearnSpell(index)");
  const SpellRec* spell = ServiceSpell(s);
  for (uint32_t e = 0; spell && e < TRAINER_EFFECTS; ++e) {
    if (spell->m_col56[e] == TRAINER_EFFECT_LEARN_SPELL) {
      const SpellRec* taught = spell->m_col101[e] > 0 ? g_spellDB.GetRecord(spell->m_col101[e]) : nullptr;
      // An effect that teaches a recipe does not count as learning a spell, but the search goes
      // on, since a later effect may still teach one. A taught spell without a row is not skipped.
      if (taught && (taught->m_col5 & TRAINER_ATTR_RECIPE)) continue;
      FrameScriptApi_PushFlag(L, true);
      FrameScriptApi_PushFlag(L, false);
      return 2;
    }
    if (spell->m_col56[e] == TRAINER_EFFECT_LEARN_PET_SPELL) {
      FrameScriptApi_PushFlag(L, true);
      FrameScriptApi_PushFlag(L, true);
      return 2;
    }
  }
  FrameScriptApi_PushFlag(L, false);
  FrameScriptApi_PushFlag(L, false);
  return 2;
}

// The counterpart of the recipe test in Script_IsTrainerServiceLearnSpell: one effect of either
// learn kind that teaches a spell with the recipe attribute is enough.
int Script_IsTrainerServiceTradeSkill(lua_State* L) {
  const TrainerServiceInfo* s = ClassTrainerServiceArg(L, 1, "Usage: IsTrainerServiceTradeSkill(index)");
  const SpellRec* spell = ServiceSpell(s);
  bool recipe = false;
  for (uint32_t e = 0; spell && e < TRAINER_EFFECTS && !recipe; ++e) {
    if (spell->m_col56[e] != TRAINER_EFFECT_LEARN_SPELL && spell->m_col56[e] != TRAINER_EFFECT_LEARN_PET_SPELL)
      continue;
    const SpellRec* taught = spell->m_col101[e] > 0 ? g_spellDB.GetRecord(spell->m_col101[e]) : nullptr;
    recipe = taught && (taught->m_col5 & TRAINER_ATTR_RECIPE);
  }
  FrameScriptApi_PushFlag(L, recipe);
  return 1;
}

int Script_BuyTrainerService(lua_State* L) {
  RequireNumber(L, 1, "Usage: BuyTrainerService(index)");
  int64_t position = IndexAt(L, 1);
  // Index 1 or higher asks for that one entry. An index of 0 or below falls through to the loop,
  // which asks for everything on view.
  if (position >= 0) {
    if (position <= 0xFFFFFFFFll) ClassTrainerBuyService(uint32_t(position));
    return 0;
  }
  // Headers and services that are not available need no test here, because ClassTrainerBuyService
  // sends nothing for them. Entries hidden by a filter are left out by the visible count.
  for (uint32_t i = 0; i < ClassTrainerGetVisibleCount(); ++i) ClassTrainerBuyService(i);
  return 0;
}

int Script_SetTrainerServiceTypeFilter(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1))
    FrameScriptApi_Error(L, "%s", "Usage: SetTrainerServiceTypeFilter(\"type\" [, on\\off, exclusive])");
  const char* name = FrameScriptApi_ToString(L, 1);
  if (!SStrCmpI(name, "all")) {
    // The bits 1, 2 and 4 of the three types together. "all" takes no on/off argument.
    g_classTrainer.typeFilter = 7;
  } else {
    int32_t type = ParseType(name);
    // The raise has to leave the function here, as the next line would otherwise shift by -1.
    if (type < 0) FrameScriptApi_Error(L, "%s", "Bad service type in SetTrainerServiceTypeFilter");
    SetBit(&g_classTrainer.typeFilter, 1u << type, L, "Missing on//off parameter in SetTrainerServiceTypeFilter");
  }
  // The mask alone changes nothing on view; this rebuilds visibility and order and fires the
  // update event. Indices a script got earlier may therefore point to other entries afterwards.
  ClassTrainerRefilter();
  return 0;
}

int Script_SetTrainerSkillLineFilter(lua_State* L) {
  RequireNumber(L, 1, "Usage: SetTrainerSkillLineFilter(index [, on\\off, exclusive])");
  // This index counts headers, in the order Script_GetTrainerSkillLines returns them, not list
  // entries as in the collapse and expand functions.
  int64_t index = int64_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1)));
  if (index < 1) {
    // Sets all 32 bits, not just those of the present headers, and needs no on/off argument.
    g_classTrainer.skillLineFilter = 0xFFFFFFFFu;
  } else {
    if (index > int64_t(g_classTrainer.headerCount))
      FrameScriptApi_Error(L, "%s", "Bad skill line in SetTrainerSkillLineFilter");
    // Index 3 is position 2 and so bit 4. Headers past the 32nd share bits: index 33 switches the
    // same bit as index 1.
    SetBit(&g_classTrainer.skillLineFilter, ClassTrainerBit(uint32_t(index - 1)), L,
           "Missing on//off parameter in SetTrainerSkillLineFilter");
  }
  ClassTrainerRefilter();
  return 0;
}

int Script_GetTrainerServiceTypeFilter(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "%s", "Usage: GetTrainerServiceTypeFilter(\"type\")");
  int32_t type = ParseType(FrameScriptApi_ToString(L, 1));
  // "all" is accepted by the setter only; here it raises this error like any unknown name.
  if (type < 0) FrameScriptApi_Error(L, "%s", "Bad service type in GetTrainerServiceTypeFilter");
  FrameScriptApi_PushFlag(L, (g_classTrainer.typeFilter & (1u << type)) != 0);
  return 1;
}

int Script_GetTrainerSkillLineFilter(lua_State* L) {
  RequireNumber(L, 1, "Usage: GetTrainerSkillLineFilter(index)");
  int64_t index = int64_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1)));
  // An index below 1 asks whether every header passes the filter. With no headers the answer is
  // true.
  if (index < 1) {
    bool all = true;
    for (uint32_t h = 0; h < g_classTrainer.headerCount; ++h)
      all = all && (g_classTrainer.skillLineFilter & ClassTrainerBit(h));
    FrameScriptApi_PushFlag(L, all);
    return 1;
  }
  if (index > int64_t(g_classTrainer.headerCount))
    FrameScriptApi_Error(L, "%s", "Bad skill line in GetTrainerSkillLineFilter");
  FrameScriptApi_PushFlag(L, (g_classTrainer.skillLineFilter & ClassTrainerBit(uint32_t(index - 1))) != 0);
  return 1;
}

int Script_GetTrainerSkillLines(lua_State* L) {
  // One value is pushed per header, and a long list could outgrow the stack's default room, so
  // space is reserved first.
  FrameScriptApi_CheckStack(L, int(g_classTrainer.headerCount) + 1);
  // A header without a name pushes nil instead of being left out, so result n stays the header
  // that the skill line filters call index n.
  for (uint32_t h = 0; h < g_classTrainer.headerCount; ++h)
    FrameScriptApi_PushStringOrNil(L, ClassTrainerSkillLineName(g_classTrainer.headers[h]->skillLineId));
  return int(g_classTrainer.headerCount);
}

// Collapse and expand act on list indices: a header entry's position, or all below 1.
void SetExpanded(lua_State* L, bool expand, const char* usage, const char* bad) {
  RequireNumber(L, 1, usage);
  int64_t index = int64_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1)));
  if (index < 1) {
    // All 32 bits change at once, so headers that take a position later are covered as well.
    g_classTrainer.expandedMask = expand ? 0xFFFFFFFFu : 0u;
  } else {
    const TrainerServiceInfo* s = EntryAt(index - 1);
    // The index must point to a header entry. Its skill line leads to the header's own position,
    // which is what the mask is keyed by: a header at list index 8 may be header position 1, and
    // so bit 2.
    int32_t position = s && s->spellId == TRAINER_HEADER_SPELL ? ClassTrainerHeaderPosition(s->skillLine) : -1;
    if (position < 0) FrameScriptApi_Error(L, "%s", bad);
    uint32_t bit = ClassTrainerBit(uint32_t(position));
    g_classTrainer.expandedMask = expand ? g_classTrainer.expandedMask | bit : g_classTrainer.expandedMask & ~bit;
  }
  ClassTrainerRefilter();
}

int Script_CollapseTrainerSkillLine(lua_State* L) {
  SetExpanded(L, false, "Usage: CollapseTrainerSkillLine(index)", "Bad skill line in CollapseTrainerSkillLine");
  return 0;
}

int Script_ExpandTrainerSkillLine(lua_State* L) {
  SetExpanded(L, true, "Usage: ExpandTrainerSkillLine(index)", "Bad skill line in ExpandTrainerSkillLine");
  return 0;
}

// The one table for both registering and unregistering, so a function added here is also removed
// again. The names are what scripts call.
const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"OpenTrainer", Script_OpenTrainer},
    {"CloseTrainer", Script_CloseTrainer},
    {"GetNumTrainerServices", Script_GetNumTrainerServices},
    {"GetTrainerServiceInfo", Script_GetTrainerServiceInfo},
    {"SelectTrainerService", Script_SelectTrainerService},
    {"IsTradeskillTrainer", Script_IsTradeskillTrainer},
    {"IsTalentTrainer", Script_IsTalentTrainer},
    {"GetTrainerSelectionIndex", Script_GetTrainerSelectionIndex},
    {"GetTrainerGreetingText", Script_GetTrainerGreetingText},
    {"GetTrainerServiceIcon", ClassTrainerScript_GetTrainerServiceIcon},
    {"GetTrainerServiceSkillLine", Script_GetTrainerServiceSkillLine},
    {"GetTrainerServiceCost", Script_GetTrainerServiceCost},
    {"GetTrainerServiceLevelReq", Script_GetTrainerServiceLevelReq},
    {"GetTrainerServiceSkillReq", Script_GetTrainerServiceSkillReq},
    {"GetTrainerServiceNumAbilityReq", Script_GetTrainerServiceNumAbilityReq},
    {"GetTrainerServiceAbilityReq", Script_GetTrainerServiceAbilityReq},
    {"GetTrainerServiceStepReq", Script_GetTrainerServiceStepReq},
    {"GetTrainerServiceDescription", ClassTrainerScript_GetTrainerServiceDescription},
    {"IsTrainerServiceSkillStep", Script_IsTrainerServiceSkillStep},
    {"IsTrainerServiceLearnSpell", Script_IsTrainerServiceLearnSpell},
    {"IsTrainerServiceTradeSkill", Script_IsTrainerServiceTradeSkill},
    {"GetTrainerServiceStepIncrease", ClassTrainerScript_GetTrainerServiceStepIncrease},
    {"GetTrainerServiceSpellStats", ClassTrainerScript_GetTrainerServiceSpellStats},
    {"GetTrainerServiceEffects", ClassTrainerScript_GetTrainerServiceEffects},
    {"GetTrainerServiceItemStats", ClassTrainerScript_GetTrainerServiceItemStats},
    {"BuyTrainerService", Script_BuyTrainerService},
    {"SetTrainerServiceTypeFilter", Script_SetTrainerServiceTypeFilter},
    {"SetTrainerSkillLineFilter", Script_SetTrainerSkillLineFilter},
    {"GetTrainerServiceTypeFilter", Script_GetTrainerServiceTypeFilter},
    {"GetTrainerSkillLineFilter", Script_GetTrainerSkillLineFilter},
    {"GetTrainerSkillLines", Script_GetTrainerSkillLines},
    {"CollapseTrainerSkillLine", Script_CollapseTrainerSkillLine},
    {"ExpandTrainerSkillLine", Script_ExpandTrainerSkillLine},
};
// Adding or removing a row fails the build until this count is changed with it.
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 33, "the trainer's 33 script functions");

}  // namespace

// Lives outside the unnamed namespace because the text and item functions in other units resolve
// their index through it too. Null covers any index outside the list, but a header comes back as a
// normal entry, so callers must test for it.
const TrainerServiceInfo* ClassTrainerServiceArg(lua_State* L, int arg, const char* usage) {
  RequireNumber(L, arg, usage);
  return EntryAt(IndexAt(L, arg));
}

void ClassTrainerFrameRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void ClassTrainerFrameUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
