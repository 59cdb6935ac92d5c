// The active player's trade-skill and craft lists: a learned spell is sorted into
// its trade-skill line, its craft window's list or the window-opening spells; a
// lost spell leaves them. A craft kind the tables give outside the four windows
// puts the spell in no list.
#include "PlayerCastUI.h"

#include <cstdio>

#include "DBClient.h"
#include "GameErrors.h"
#include "ObjectClasses.h"
#include "PlayerPanelHooks.h"
#include "Services/SysMsg/SysMsg.h"

namespace {

// Both attribute values are bits of m_col5. The first sends a spell to the trade-skill lines, the
// second keeps its loss from being reported.
const int32_t kAttributeRecipe = 0x20;
const int32_t kAttributeQuietLoss = 0x80;
const int32_t kEffectTradeSkill = 47;
const int32_t kEffectDualWield = 40;
const uint32_t kErrSpellUnlearned = 318;

// Shared by the whole module, not kept per player; 0 means no dual-wield spell is known.
uint32_t s_dualWieldSpell;

// "NOSPELLIDFOUND|%d" for an id beyond the Spell table; false then.
bool CheckSpellId(uint32_t spell) {
  // Both sides are widened to 64 bits so that a huge ID cannot turn negative and pass: 0x80000000
  // compares as 2147483648, not as a value below the maximum.
  if (int64_t(spell) <= int64_t(g_spellDB.GetMaxID())) return true;
  SysMsgPrintf(SYSMSG_WARNING, SYSMSG_CAT_WORLD, "NOSPELLIDFOUND|%d", int32_t(spell));
  return false;
}

// Kind 0 is excluded because it marks no craft list; window-opening spells are found among the
// kind 0 spells instead. The lower bound also keeps a negative kind from being used as an index.
bool IsCraftKind(int32_t kind) { return kind >= 1 && uint32_t(kind) < NUM_CASTUI_KINDS; }

// The skill line a recipe belongs to for the player's race and class, 0 for none.
uint32_t RecipeSkillLine(const CGPlayer_C& player, uint32_t spell) {
  const SkillLineAbilityRec* ability = player.GetSkillLineAbility(spell);
  const SkillLineRec* line = ability ? g_skillLineDB.GetRecord(ability->m_col1) : nullptr;
  return line ? uint32_t(line->m_ID) : 0;
}

void RefreshTrainerAndTalents() {
  const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
  if (panels.classTrainerUpdateList) panels.classTrainerUpdateList();
  if (panels.talentInfoRefresh) panels.talentInfoRefresh();
}

}  // namespace

// Sorts the spell into at most one place: recipe, craft list or window opener, tested in that
// order. The spell book is filled before the table lookup, so an ID within range but without a row
// still reaches the book.
void PlayerAddSpellToCastUI(CGPlayer_C* player, uint32_t spell, int32_t bookSlot, uint32_t bookFlags, bool refreshLists,
                            bool addToBook) {
  if (!CheckSpellId(spell)) return;
  const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
  if (addToBook && panels.spellBookAddSpell) panels.spellBookAddSpell(spell, bookSlot, bookFlags != 0, 0);
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  if (rec && (rec->m_col5 & kAttributeRecipe)) {
    if (uint32_t skillLine = RecipeSkillLine(*player, spell)) {
      TRADESKILLLINE* line = player->m_tradeSkillLines.Ptr(skillLine);
      // A skill line gets its entry with its first recipe. A recipe with no line for this player
      // is left out of the lists.
      if (!line) line = player->m_tradeSkillLines.New(skillLine);
      *line->spells.New() = spell;
      if (panels.tradeSkillUpdateList) panels.tradeSkillUpdateList(1);
    }
  } else if (rec && IsCraftKind(rec->m_col3)) {
    TSGrowableArray<int32_t>& list = player->m_castUISpells[rec->m_col3];
    // A spell already in the craft list is not added twice, which lets the removal stop at its
    // first match.
    uint32_t i = 0;
    while (i < list.Count() && list[i] != int32_t(spell)) ++i;
    if (i == list.Count()) *list.New() = int32_t(spell);
    if (panels.craftUpdateList) panels.craftUpdateList();
  } else if (rec && rec->m_col3 == 0 && rec->m_col56[0] == kEffectTradeSkill) {
    int32_t window = rec->m_effectMiscValue[0];
    // The effect's misc value picks the window, so it is range checked before it indexes the
    // array. A later opener for the same window replaces the earlier one.
    if (window >= 0 && uint32_t(window) < NUM_CASTUI_KINDS) player->m_castUIValues[window] = int32_t(spell);
  }
  if (refreshLists) RefreshTrainerAndTalents();
  if (rec && rec->m_col56[0] == kEffectDualWield) s_dualWieldSpell = spell;
}

void PlayerRemoveSpellFromCastUI(CGPlayer_C* player, uint32_t spell, bool superseded) {
  if (!CheckSpellId(spell)) return;
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  if (!rec) return;
  const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
  // Only a spell outside the recipe and craft branches can be reported as unlearned; both branches
  // clear this even when the spell was not in their list.
  bool report = !superseded;
  if (rec->m_col5 & kAttributeRecipe) {
    if (TRADESKILLLINE* line = player->m_tradeSkillLines.Ptr(RecipeSkillLine(*player, spell))) {
      TSGrowableArray<uint32_t>& spells = line->spells;
      // Searches from the end, then closes the gap by shifting the later entries down, which keeps
      // their order: removing 20 from 10, 20, 30 leaves 10, 30.
      for (uint32_t i = spells.Count(); i-- > 0;) {
        if (spells[i] != spell) continue;
        for (uint32_t j = i + 1; j < spells.Count(); ++j) spells[j - 1] = spells[j];
        spells.SetCount(spells.Count() - 1);
        break;
      }
    }
    if (panels.tradeSkillUpdateList) panels.tradeSkillUpdateList(1);
    report = false;
  } else if (IsCraftKind(rec->m_col3)) {
    TSGrowableArray<int32_t>& list = player->m_castUISpells[rec->m_col3];
    for (uint32_t i = 0; i < list.Count(); ++i) {
      if (list[i] != int32_t(spell)) continue;
      for (uint32_t j = i + 1; j < list.Count(); ++j) list[j - 1] = list[j];
      list.SetCount(list.Count() - 1);
      if (panels.craftUpdateList) panels.craftUpdateList();
      break;
    }
    report = false;
  }
  if (report && !(rec->m_col5 & kAttributeQuietLoss))
    DisplayGameError(kErrSpellUnlearned, rec->m_col111[0] ? rec->m_col111[0] : "");
  if (panels.spellBookRemoveSpell) panels.spellBookRemoveSpell(spell, false);
  if (panels.actionBarRemoveSpell) panels.actionBarRemoveSpell(spell);
  RefreshTrainerAndTalents();
  // Losing another spell leaves the flag alone; only the remembered ID clears it.
  if (s_dualWieldSpell == spell) s_dualWieldSpell = 0;
}

// The pointer leads into the player's own line, so it sees later additions and removals; null
// means the line has no entry.
const TSGrowableArray<uint32_t>* PlayerGetTradeSkillLineSpells(const CGPlayer_C* player, uint32_t skillLine) {
  const TRADESKILLLINE* line = player->m_tradeSkillLines.Ptr(skillLine);
  return line ? &line->spells : nullptr;
}

const TSGrowableArray<int32_t>* PlayerGetCraftSpells(const CGPlayer_C* player, uint32_t craftType) {
  // An argument of 0xFFFFFFFF becomes -1 in the cast and is refused by the lower bound.
  return IsCraftKind(int32_t(craftType)) ? &player->m_castUISpells[craftType] : nullptr;
}

int32_t PlayerGetCraftWindowSpell(const CGPlayer_C* player, uint32_t craftType) {
  return craftType < NUM_CASTUI_KINDS ? player->m_castUIValues[craftType] : 0;
}

bool PlayerHasDualWield() { return s_dualWieldSpell != 0; }

void PlayerForgetDualWield() { s_dualWieldSpell = 0; }
