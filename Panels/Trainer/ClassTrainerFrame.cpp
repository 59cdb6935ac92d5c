/*
 * Keeps the list behind the trainer window in one shared state, g_classTrainer, as service records
 * plus one header entry for each group. ClassTrainerSetNpc has to run first, because the type it
 * stores decides how ClassTrainerSetServiceList chooses headers, filters and sort keys. The list
 * setter copies the columns, counts states under the headers, then filters and sorts.
 * ClassTrainerUpdateList later judges the services again from the player's skills and spells,
 * recounts and refilters. Callers address entries by their place in the sorted array, so a
 * position can mean another service after a refilter.
 */
#include "ClassTrainerFrame.h"

#include <algorithm>

#include "Base/CDataStore.h"
#include "ClassTrainerFrameInternal.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerMerchant.h"
#include "PlayerWords.h"
#include "SMem.h"
#include "SStr.h"
#include "ScriptEventIds.h"
#include "SpellTable.h"
#include "SpellValues.h"
#include "Tutorials.h"

// Both arrays hold pointers to records and only grow until shutdown; entryCount and headerCount
// tell how many are in use, and what lies behind them is left over for reuse.
CLASSTRAINERSTATE g_classTrainer;

namespace {

const uint32_t kTutorialOwnTrainer = 12;
const uint32_t kTutorialNpcTrainer = 13;

TrainerServiceInfo* NewEntry() { return static_cast<TrainerServiceInfo*>(SMEM_ALLOC_ZERO(sizeof(TrainerServiceInfo))); }

// The entry array holds at least n records.
void GrowEntries(uint32_t n) {
  while (g_classTrainer.entries.Count() < n) *g_classTrainer.entries.New() = NewEntry();
}

// The header record at position, appended when the array is that short.
TrainerSkillLineInfo* HeaderRecord(uint32_t position) {
  while (g_classTrainer.headers.Count() <= position)
    *g_classTrainer.headers.New() = static_cast<TrainerSkillLineInfo*>(SMEM_ALLOC_ZERO(sizeof(TrainerSkillLineInfo)));
  return g_classTrainer.headers[position];
}

// The record may come from an earlier list, so its counters are wiped before the new id is set.
void StartHeader(TrainerSkillLineInfo* header, int32_t id) {
  *header = TrainerSkillLineInfo{};
  header->skillLineId = id;
}

int32_t Column(const uint32_t* column, uint32_t i) { return column ? int32_t(column[i]) : 0; }

bool HasPointCost(const TrainerServiceInfo& s) { return s.pointCosts[0] != 0 || s.pointCosts[1] != 0; }

const SpellRec* SpellOf(int32_t id) { return id > 0 ? g_spellDB.GetRecord(id) : nullptr; }

// A service spell that teaches another is filed under the skill line of the taught spell. A pet
// spell is asked of the charmed unit, else of the summoned one. The result 0 makes the list setter
// drop the service.
int32_t SpellSkillLine(int32_t spellId) {
  const SpellRec* spell = SpellOf(spellId);
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  if (!spell || !player) return 0;
  int32_t learn = ClassTrainerLearnEffect(spell);
  int32_t asked = learn >= 0 ? spell->m_col101[learn] : spellId;
  const CGUnit_C* unit = player;
  if (learn >= 0 && spell->m_col56[learn] == TRAINER_EFFECT_LEARN_PET_SPELL) {
    unit = ClassTrainerFieldUnit(player, UNIT_FIELD_CHARM);
    if (!unit) unit = ClassTrainerFieldUnit(player, UNIT_FIELD_SUMMON);
  }
  return unit && asked > 0 ? int32_t(unit->GetSpellSkillLine(uint32_t(asked))) : 0;
}

// Headers of class and talent trainers: the known-talents header first, headers
// whose services lack point costs before the others, then by name without case.
// A header without a SkillLine row goes after the named ones, so the order stays
// a strict weak one.
bool HeaderBefore(const TrainerSkillLineInfo* a, const TrainerSkillLineInfo* b) {
  // std::sort needs this: without it the known-talents header would count as before itself.
  if (a->skillLineId == b->skillLineId) return false;
  if (a->skillLineId == TRAINER_KNOWN_TALENTS_HEADER || b->skillLineId == TRAINER_KNOWN_TALENTS_HEADER)
    return a->skillLineId == TRAINER_KNOWN_TALENTS_HEADER;
  if ((a->allHavePointCost != 0) != (b->allHavePointCost != 0)) return a->allHavePointCost == 0;
  const char* na = ClassTrainerSkillLineName(a->skillLineId);
  const char* nb = ClassTrainerSkillLineName(b->skillLineId);
  if (!na || !nb) return na && !nb;
  return SStrCmpI(na, nb) < 0;
}

// Holds the header position and Spell row of an entry, looked up once for the sort instead of in
// each comparison.
struct SORTKEY {
  TrainerServiceInfo* entry;
  int32_t headerPosition;
  const SpellRec* spell;
};

// Comparing instead of subtracting keeps far-apart values from overflowing.
int32_t Compare(int32_t a, int32_t b) { return a < b ? -1 : a > b ? 1 : 0; }

// Within one header, services compare by the kind's keys; a service without a Spell
// row goes after those with one (two such compare equal).
int32_t CompareServices(const SORTKEY& a, const SORTKEY& b) {
  if (!a.spell || !b.spell) return a.spell ? -1 : b.spell ? 1 : 0;
  int32_t c = 0;
  switch (g_classTrainer.trainerType) {
    case TRAINER_TYPE_TRADESKILL: c = Compare(a.entry->requiredSkillValue, b.entry->requiredSkillValue); break;
    case TRAINER_TYPE_TALENT: c = Compare(a.entry->state, b.entry->state); break;
    default:
      c = Compare(a.entry->requiredLevel, b.entry->requiredLevel);
      if (!c) c = Compare(a.entry->requiredSkillValue, b.entry->requiredSkillValue);
      break;
  }
  if (c) return c;
  c = SStrCmp(ClassTrainerLocalized(a.spell->m_col111), ClassTrainerLocalized(b.spell->m_col111));
  // Services with the same name are told apart by the second text only at class trainers;
  // elsewhere they compare equal, and std::sort leaves their order open.
  if (c || g_classTrainer.trainerType != TRAINER_TYPE_CLASS) return c;
  return SStrCmp(ClassTrainerLocalized(a.spell->m_col120), ClassTrainerLocalized(b.spell->m_col120));
}

bool EntryBefore(const SORTKEY& a, const SORTKEY& b) {
  if (a.entry->visible != b.entry->visible) return a.entry->visible != 0;
  // Hidden entries all compare equal and end up behind the visible ones, so the first visibleCount
  // positions are the visible list.
  if (!a.entry->visible) return false;
  // Trade-skill trainers order their two headers by id, the others by position.
  int32_t ga = g_classTrainer.trainerType == TRAINER_TYPE_TRADESKILL ? a.entry->skillLine : a.headerPosition;
  int32_t gb = g_classTrainer.trainerType == TRAINER_TYPE_TRADESKILL ? b.entry->skillLine : b.headerPosition;
  if (ga != gb) return ga < gb;
  // Opens each group with its header; header entries carry no Spell row, so CompareServices would
  // put them last.
  bool ha = a.entry->spellId == TRAINER_HEADER_SPELL, hb = b.entry->spellId == TRAINER_HEADER_SPELL;
  if (ha || hb) return ha && !hb;
  return CompareServices(a, b) < 0;
}

void SortEntries() {
  uint32_t n = g_classTrainer.entryCount;
  if (n < 2) return;
  SORTKEY* keys = static_cast<SORTKEY*>(SMEM_ALLOC(n * sizeof(SORTKEY)));
  for (uint32_t i = 0; i < n; ++i) {
    TrainerServiceInfo* e = g_classTrainer.entries[i];
    bool header = e->spellId == TRAINER_HEADER_SPELL;
    keys[i] = {e, ClassTrainerHeaderPosition(e->skillLine), header ? nullptr : SpellOf(e->spellId)};
  }
  std::sort(keys, keys + n, EntryBefore);
  for (uint32_t i = 0; i < n; ++i) g_classTrainer.entries[i] = keys[i].entry;
  SMEM_FREE(keys);
}

// Judges one service (the first steps of the re-judgement).
void JudgeService(TrainerServiceInfo* s, const SpellRec* spell, CGPlayer_C* player) {
  // The effects are judged first; the skill, ability and level checks follow only while the state
  // is still available, so they never overwrite used or hidden.
  const bool talent = g_classTrainer.trainerType == TRAINER_TYPE_TALENT;
  uint8_t state = TRAINER_SERVICE_AVAILABLE;
  int32_t learnCount = 0, knownCount = 0, lastTaught = 0;
  CGUnit_C* pet = nullptr;
  for (uint32_t e = 0; e < TRAINER_EFFECTS; ++e) {
    const int32_t kind = spell->m_col56[e];
    const int32_t taught = spell->m_col101[e];
    if (kind == TRAINER_EFFECT_LEARN_SPELL) {
      ++learnCount;
      lastTaught = taught;
      if (talent && taught > 0 && CGPlayer_C::KnowsSpellOrHigherRank(player, uint32_t(taught))) {
        // A talent known already skips the known count, so learnCount and knownCount differ and
        // the test after the loop cannot turn this state into used.
        state = TRAINER_SERVICE_HIDDEN_RANK;
        continue;
      }
      if (ClassTrainerKnows(player, taught)) ++knownCount;
    } else if (kind == TRAINER_EFFECT_SKILL_STEP) {
      int32_t minPoints = 0, maxPoints = 0;
      SpellGetEffectPointsRange(spell, e, &minPoints, &maxPoints, 0, false, false);
      TRAINERSKILLSLOT slot = {0, 0, 0};
      // The step is already reached: with step 2 learned, a service whose points end at 2 is used
      // and one that ends at 3 is not.
      if (ClassTrainerFindSkill(player, spell->m_effectMiscValue[e], &slot) && maxPoints <= slot.step)
        state = TRAINER_SERVICE_USED;
    } else if (kind == TRAINER_EFFECT_LEARN_PET_SPELL) {
      ++learnCount;
      pet = ClassTrainerFieldUnit(player, UNIT_FIELD_SUMMON);
      if (!pet) {
        state = TRAINER_SERVICE_UNAVAILABLE;
        // learnCount is already raised here, so leaving the loop keeps the two counts unequal and
        // the state unavailable.
        break;
      }
      if (ClassTrainerKnows(pet, taught)) {
        ++knownCount;
      } else if (s->requiredLevel > 1 && pet->m_obj[UNIT_FIELD_LEVEL] < s->requiredLevel) {
        state = TRAINER_SERVICE_UNAVAILABLE;
        break;
      }
    }
  }
  // A service is used when all it teaches is known: with two spells and one known it is not. The
  // first test keeps one that teaches nothing from matching 0 with 0.
  if (learnCount > 0 && learnCount == knownCount) state = TRAINER_SERVICE_USED;

  if (state == TRAINER_SERVICE_AVAILABLE && s->requiredSkillLine) {
    TRAINERSKILLSLOT slot = {0, 0, 0};
    bool found = ClassTrainerFindSkill(player, s->requiredSkillLine, &slot);
    if (found && slot.value < s->requiredSkillValue) state = TRAINER_SERVICE_UNAVAILABLE;
    if (const SpellRec* step = SpellOf(s->stepRequirement)) {
      for (uint32_t e = 0; e < TRAINER_EFFECTS; ++e) {
        if (step->m_col56[e] != TRAINER_EFFECT_SKILL_STEP || step->m_effectMiscValue[e] != s->requiredSkillLine)
          continue;
        int32_t minPoints = 0, maxPoints = 0;
        SpellGetEffectPointsRange(step, e, &minPoints, &maxPoints, 0, false, false);
        if (slot.maximum < 5 * maxPoints) state = TRAINER_SERVICE_UNAVAILABLE;
        break;
      }
    }
  }
  if (state == TRAINER_SERVICE_AVAILABLE) {
    // For a pet spell the required abilities must be known by the pet, not by the player; the
    // level check further down reads the player.
    const CGUnit_C* unit = pet ? static_cast<const CGUnit_C*>(pet) : player;
    bool allMet = true;
    for (int32_t required : s->abilityRequirements) {
      if (!required || ClassTrainerKnows(unit, required)) continue;
      // Cleared so that the level check below cannot replace the state chosen here for the missing
      // ability.
      allMet = false;
      uint32_t bytes = player->m_obj[UNIT_FIELD_BYTES_0];
      const SkillLineAbilityRec* ability =
          SpellTableGetSkillLineAbility(bytes & 0xFF, bytes >> 8 & 0xFF, uint32_t(required));
      // A talent is hidden rather than refused when the missing ability's row names, in m_col8,
      // the very spell this service teaches.
      if (talent && !pet && lastTaught && ability && ability->m_col8 == lastTaught)
        state = TRAINER_SERVICE_HIDDEN_RANK;
      else
        state = TRAINER_SERVICE_UNAVAILABLE;
      break;
    }
    if (allMet && s->requiredLevel > 1 && player->m_obj[UNIT_FIELD_LEVEL] < s->requiredLevel)
      state = TRAINER_SERVICE_UNAVAILABLE;
  }
  s->state = state;
}

// Header counters from the services' states; a talent trainer's used services move
// under the known-talents header.
void CountStates() {
  for (uint32_t h = 0; h < g_classTrainer.headerCount; ++h)
    for (int32_t& counter : g_classTrainer.headers[h]->counters) counter = 0;
  for (uint32_t i = 0; i < g_classTrainer.entryCount; ++i) {
    TrainerServiceInfo* s = g_classTrainer.entries[i];
    if (s->spellId == TRAINER_HEADER_SPELL) continue;
    // The move comes before the position lookup, so the service is counted under its new header.
    if (g_classTrainer.trainerType == TRAINER_TYPE_TALENT && s->state == TRAINER_SERVICE_USED)
      s->skillLine = TRAINER_KNOWN_TALENTS_HEADER;
    int32_t position = ClassTrainerHeaderPosition(s->skillLine);
    // A state without a counter would write past the array, and a service whose header is missing
    // is not counted.
    if (position >= 0 && s->state < TRAINER_SERVICE_STATES)
      ++g_classTrainer.headers[uint32_t(position)]->counters[s->state];
  }
}

}  // namespace

// ---- Helpers the script units share

const char* ClassTrainerLocalized(const char* const columns[8]) {
  if (g_currentLocale < 0 || g_currentLocale >= 8) return "";
  const char* text = columns[g_currentLocale];
  return text ? text : "";
}

int32_t ClassTrainerFindEffect(const SpellRec* spell, int32_t kind) {
  for (uint32_t e = 0; spell && e < TRAINER_EFFECTS; ++e)
    if (spell->m_col56[e] == kind) return int32_t(e);
  return -1;
}

int32_t ClassTrainerLearnEffect(const SpellRec* spell) {
  for (uint32_t e = 0; spell && e < TRAINER_EFFECTS; ++e)
    if (spell->m_col56[e] == TRAINER_EFFECT_LEARN_SPELL || spell->m_col56[e] == TRAINER_EFFECT_LEARN_PET_SPELL)
      return int32_t(e);
  return -1;
}

// On failure the slot is left as it was, which is why JudgeService zeroes it beforehand.
bool ClassTrainerFindSkill(const CGPlayer_C* player, int32_t skillLine, TRAINERSKILLSLOT* slot) {
  int32_t index = player && skillLine > 0 ? player->FindSkillIndex(uint32_t(skillLine)) : -1;
  if (index < 0) return false;
  const uint32_t* words = player->m_playerData + PLAYER_SKILL_INFO_1_1 + 3 * uint32_t(index);
  // The high half is a signed bonus that raises or lowers both value and maximum: 40 of 300 with a
  // bonus of 5 reads as 45 of 305, and 0xFFFF takes 1 off.
  const int32_t permanent = int16_t(words[2] >> 16);
  slot->step = int32_t(words[0] >> 16);
  slot->value = int32_t(words[1] & 0xFFFF) + permanent;
  slot->maximum = int32_t(words[1] >> 16) + permanent;
  return true;
}

CGUnit_C* ClassTrainerFieldUnit(const CGPlayer_C* player, uint32_t field) {
  if (!player) return nullptr;
  uint64_t guid = uint64_t(player->m_obj[field]) | uint64_t(player->m_obj[field + 1]) << 32;
  CGObject_C* object = guid ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

bool ClassTrainerKnows(const CGUnit_C* unit, int32_t spell) {
  return unit && spell > 0 &&
         (unit->HasSpell(uint32_t(spell)) || CGPlayer_C::KnowsSpellOrHigherRank(unit, uint32_t(spell)));
}

// The position also picks the header's bit in skillLineFilter and expandedMask, so both masks hold
// only for the current header order.
int32_t ClassTrainerHeaderPosition(int32_t skillLine) {
  for (uint32_t h = 0; h < g_classTrainer.headerCount; ++h)
    if (g_classTrainer.headers[h]->skillLineId == skillLine) return int32_t(h);
  return -1;
}

// Null means there is no row, which HeaderBefore sorts last; a row without text in this locale
// gives an empty string.
const char* ClassTrainerSkillLineName(int32_t skillLine) {
  const SkillLineRec* row = skillLine > 0 ? g_skillLineDB.GetRecord(skillLine) : nullptr;
  return row ? ClassTrainerLocalized(row->m_col3) : nullptr;
}

void ClassTrainerApplyFilters() {
  CLASSTRAINERSTATE& t = g_classTrainer;
  t.visibleCount = t.entryCount;
  for (uint32_t h = 0; h < t.headerCount; ++h) {
    TrainerSkillLineInfo* header = t.headers[h];
    bool counted = false;
    // A header shows only when the type filter lets at least one of its services through: filter 3
    // passes states 0 and 1, so a header with only state 2 disappears. The counters must be
    // current.
    for (uint32_t n = 0; n < TRAINER_SERVICE_STATES; ++n)
      if ((t.typeFilter & (1u << n)) && header->counters[n] > 0) counted = true;
    header->shown = counted && (t.skillLineFilter & ClassTrainerBit(h));
    header->collapsed = !(t.expandedMask & ClassTrainerBit(h));
  }
  for (uint32_t i = 0; i < t.entryCount; ++i) {
    TrainerServiceInfo* e = t.entries[i];
    const bool header = e->spellId == TRAINER_HEADER_SPELL;
    // Shifting a 32-bit value by 32 or more is undefined, hence the test before the shift.
    bool hidden = !header && (e->state >= 32 || !(t.typeFilter & (1u << e->state)));
    if (!hidden) {
      int32_t position = ClassTrainerHeaderPosition(e->skillLine);
      const TrainerSkillLineInfo* owner = position >= 0 ? t.headers[uint32_t(position)] : nullptr;
      // A collapsed header stays visible itself and hides just its services.
      hidden = !owner || !owner->shown || (!header && owner->collapsed);
    }
    e->visible = hidden ? 0 : 1;
    if (hidden) --t.visibleCount;
  }
  // Comes last because EntryBefore reads the visible flags set above.
  SortEntries();
}

void ClassTrainerRefilter() {
  ClassTrainerApplyFilters();
  FrameScript_SignalEvent(EVENT_TRAINER_UPDATE);
}

// The purchase is only asked for: the message carries the trainer's guid and the spell id, and the
// local state is not touched.
void ClassTrainerBuyService(uint32_t position) {
  const TrainerServiceInfo* s = ClassTrainerGetService(position);
  if (!s || s->spellId == TRAINER_HEADER_SPELL || s->state != TRAINER_SERVICE_AVAILABLE) return;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_TRAINER_BUY_SPELL)).Put64(g_classTrainer.trainer).Put32(uint32_t(s->spellId));
  msg.Finalize();
  GameUISend(&msg);
}

void ClassTrainerSelectService(int64_t position) {
  const TrainerServiceInfo* s = position >= 0 && position < int64_t(g_classTrainer.entryCount)
                                    ? g_classTrainer.entries[uint32_t(position)]
                                    : nullptr;
  // The spell id is kept rather than the position, since a re-sort moves the entries.
  g_classTrainer.selectedSpell = s ? s->spellId : 0;
}

// ---- The module's entry points

void ClassTrainerSetNpc(uint64_t trainer, uint32_t trainerType) {
  CLASSTRAINERSTATE& t = g_classTrainer;
  if (!trainer) {
    // Cleared first: ending the interaction closes the window of that NPC again.
    uint64_t closed = t.trainer;
    t.trainer = 0;
    t.headerCount = 0;
    t.entryCount = 0;
    t.visibleCount = 0;
    FrameScript_SignalEvent(EVENT_TRAINER_CLOSED);
    if (closed) NpcInteractionEndIfGuid(closed);
    return;
  }
  // The player's own trade-skill list opens under the player's guid and needs no NPC interaction.
  const bool own = trainer == ClntObjMgrGetActivePlayer();
  TutorialFlagAndSend(own ? kTutorialOwnTrainer : kTutorialNpcTrainer);
  if (!own) NpcInteractionSet(trainer, NPC_INTERACTION_DISTANCE_SQ);
  t.trainer = trainer;
  t.trainerType = int32_t(trainerType);
}

void ClassTrainerSetServiceList(const TRAINERSERVICES& list) {
  CLASSTRAINERSTATE& t = g_classTrainer;
  uint32_t n = list.count;
  if (n > TRAINER_MAX_SERVICES) {
    ObjectClientLogProtocol("trainer list: %u services cut to %u", n, uint32_t(TRAINER_MAX_SERVICES));
    n = TRAINER_MAX_SERVICES;
  }
  const bool talent = t.trainerType == TRAINER_TYPE_TALENT;
  const bool tradeskill = t.trainerType == TRAINER_TYPE_TRADESKILL;
  GrowEntries(n);
  // One bit for each state: 5 shows states 0 and 2, 3 shows states 0 and 1.
  t.typeFilter = talent ? 5u : 3u;
  t.skillLineFilter = 0xFFFFFFFFu;
  t.expandedMask = 0xFFFFFFFFu;
  t.headerCount = 0;
  if (talent) {
    TrainerSkillLineInfo* known = HeaderRecord(0);
    StartHeader(known, TRAINER_KNOWN_TALENTS_HEADER);
    // Starts as true and is cleared by the first service without a point cost, so one such service
    // is enough to change the header's place in the order.
    known->allHavePointCost = 1;
    t.headerCount = 1;
  }
  uint32_t services = 0, badStates = 0;
  for (uint32_t i = 0; i < n; ++i) {
    // Indexed by the services kept, not by i, so a dropped one leaves no gap: if the second of
    // three has no header, the third is written to slot 1.
    TrainerServiceInfo* s = t.entries[services];
    s->spellId = Column(list.spells, i);
    s->cost = Column(list.moneyCosts, i);
    s->pointCosts[0] = Column(list.pointCosts1, i);
    s->pointCosts[1] = Column(list.pointCosts2, i);
    s->requiredLevel = list.levels ? list.levels[i] : 0;
    s->requiredSkillLine = Column(list.skillLines, i);
    s->requiredSkillValue = Column(list.skillRanks, i);
    s->stepRequirement = Column(list.zeros, i);
    for (uint32_t a = 0; a < 3; ++a) s->abilityRequirements[a] = Column(list.abilities[a], i);
    s->state = list.states ? list.states[i] : 0;
    // Only six states have counters: a larger byte from the server is unavailable.
    if (s->state >= TRAINER_SERVICE_STATES) {
      s->state = TRAINER_SERVICE_UNAVAILABLE;
      ++badStates;
    }
    int32_t id = 0;
    if (tradeskill)
      id = ClassTrainerFindEffect(SpellOf(s->spellId), TRAINER_EFFECT_SKILL_STEP) >= 0 ? TRAINER_STEP_HEADER
                                                                                       : TRAINER_LEARN_HEADER;
    else if (talent && s->state == TRAINER_SERVICE_USED)
      id = TRAINER_KNOWN_TALENTS_HEADER;
    else
      id = SpellSkillLine(s->spellId);
    if (id == 0) continue;  // no header: the record is taken by the next service
    s->skillLine = id;
    ++services;
    int32_t position = ClassTrainerHeaderPosition(id);
    if (position >= 0) {
      TrainerSkillLineInfo* header = t.headers[uint32_t(position)];
      ++header->counters[s->state];
      if (header->allHavePointCost) header->allHavePointCost = HasPointCost(*s);
    } else {
      TrainerSkillLineInfo* header = HeaderRecord(t.headerCount++);
      StartHeader(header, id);
      header->counters[s->state] = 1;
      header->allHavePointCost = HasPointCost(*s);
    }
  }
  if (badStates) ObjectClientLogProtocol("trainer list: %u service states out of range made unavailable", badStates);
  // Taken after the last append, since a growing array may move its storage.
  TrainerSkillLineInfo** headers = t.headers.Ptr();
  if (tradeskill)
    std::sort(headers, headers + t.headerCount, [](const TrainerSkillLineInfo* a, const TrainerSkillLineInfo* b) {
      return a->skillLineId < b->skillLineId;
    });
  else
    std::sort(headers, headers + t.headerCount, HeaderBefore);
  GrowEntries(services + t.headerCount);
  for (uint32_t h = 0; h < t.headerCount; ++h) {
    // Header entries follow the services until the sort. They need just these two fields; the
    // filter and the comparison do not read their state.
    TrainerServiceInfo* entry = t.entries[services + h];
    entry->spellId = TRAINER_HEADER_SPELL;
    entry->skillLine = t.headers[h]->skillLineId;
  }
  t.entryCount = services + t.headerCount;
  ClassTrainerApplyFilters();
  ClassTrainerSelectService(0);
  if (list.greeting) SStrCopy(t.greeting, list.greeting, sizeof(t.greeting));
  FrameScript_SignalEvent(EVENT_TRAINER_SHOW);
}

void ClassTrainerUpdateList() {
  CLASSTRAINERSTATE& t = g_classTrainer;
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  if (!t.trainer || !player) return;
  for (uint32_t i = 0; i < t.entryCount; ++i) {
    TrainerServiceInfo* s = t.entries[i];
    if (s->spellId == TRAINER_HEADER_SPELL) continue;
    // A service without a Spell row cannot be judged and keeps the state it has.
    if (const SpellRec* spell = SpellOf(s->spellId)) JudgeService(s, spell, player);
  }
  // The counts must follow the judgement and precede the filter, which decides by them which
  // headers show.
  CountStates();
  ClassTrainerRefilter();
}

const TrainerServiceInfo* ClassTrainerGetService(uint32_t index) {
  // The index covers hidden entries too, which lie from visibleCount on.
  return index < g_classTrainer.entryCount ? g_classTrainer.entries[index] : nullptr;
}

uint64_t ClassTrainerGetNpc() { return g_classTrainer.trainer; }
int32_t ClassTrainerGetType() { return g_classTrainer.trainerType; }
uint32_t ClassTrainerGetEntryCount() { return g_classTrainer.entryCount; }
uint32_t ClassTrainerGetVisibleCount() { return g_classTrainer.visibleCount; }
const char* ClassTrainerGetGreeting() { return g_classTrainer.greeting; }

void ClassTrainerFrameEnterWorld() {
  g_classTrainer.trainer = 0;
  g_classTrainer.selectedSpell = 0;
  g_classTrainer.entryCount = 0;
  g_classTrainer.visibleCount = 0;
  g_classTrainer.greeting[0] = 0;
}

// Zero takes the closing path of ClassTrainerSetNpc, which signals the closing and ends the
// interaction with the trainer still set.
void ClassTrainerFrameLeaveWorld() { ClassTrainerSetNpc(0, 0); }

void ClassTrainerFrameShutdown() {
  // Runs to Count(), not entryCount, because the spare records behind the used ones have to be
  // freed too.
  for (uint32_t i = 0; i < g_classTrainer.entries.Count(); ++i) SMEM_FREE(g_classTrainer.entries[i]);
  for (uint32_t i = 0; i < g_classTrainer.headers.Count(); ++i) SMEM_FREE(g_classTrainer.headers[i]);
  g_classTrainer.entries.SetCount(0);
  g_classTrainer.headers.SetCount(0);
  g_classTrainer.entryCount = 0;
  g_classTrainer.visibleCount = 0;
  g_classTrainer.headerCount = 0;
}
