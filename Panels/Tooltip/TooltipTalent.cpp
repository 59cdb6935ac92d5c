// The tooltip of a talent (its known and next ranks' descriptions) and the lines of
// the requirements a talent not yet learnt must meet.
#include "DBClient.h"
#include "GameUIFormat.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "QuestTextParser.h"
#include "SStr.h"
#include "TalentInfo.h"
#include "Tooltip.h"
#include "TooltipSpellText.h"

using namespace tooltipspell;

namespace {

// The rank columns are walked up to this bound; a 0 in one means that no spell stands for that
// rank.
constexpr int32_t NUM_TALENT_RANKS = 9;
constexpr uint32_t PLAYER_CHARACTER_POINTS1 = 600;
// Tiers count from 0, so tier 2 asks for 10 points spent in the talent's tab.
constexpr int32_t POINTS_PER_TIER = 5;

// Both are indexes from 0, with -1 for no rank at all.
struct RANKS {
  int32_t maximum = -1;
  int32_t current = -1;
};

// Goes through all ranks without stopping, so current ends as the highest rank the player has,
// even if lower ones are not among the player's spells.
RANKS TalentRanks(const TalentRec* talent, const CGPlayer_C* player) {
  RANKS r;
  for (int32_t i = 0; i < NUM_TALENT_RANKS; ++i) {
    if (talent->m_col4[i] == 0) continue;
    r.maximum = i;
    if (player->HasSpell(uint32_t(talent->m_col4[i]))) r.current = i;
  }
  return r;
}

bool PointsUnspent(const CGPlayer_C* player) {
  return player->m_playerData && player->m_playerData[PLAYER_CHARACTER_POINTS1] > 0;
}

void AddKey(CGTooltip* tooltip, const char* key, const CImVector& color) {
  char t[LINE_CHARS];
  TooltipGetGlobalTextSimple(TOOLTIP_VARIANT_PLAIN, key, t, sizeof(t));
  tooltip->AddColoredLine(t, &color, false);
}

// Turns the indexes into counts: current -1 and maximum 4 are shown as 0 and 5.
void AddRankLine(CGTooltip* tooltip, const RANKS& ranks) {
  char t[LINE_CHARS];
  char line[LINE_CHARS];
  TooltipGetGlobalTextSimple(TOOLTIP_VARIANT_PLAIN, "TOOLTIP_TALENT_RANK", t, sizeof(t));
  GameUIFormat(line, sizeof(line), t, "II", ranks.current + 1, ranks.maximum + 1);
  tooltip->AddColoredLine(line, &TOOLTIP_COLOR_WHITE, false);
}

void AddDescription(CGTooltip* tooltip, const SpellRec* spell) {
  char description[DESCRIPTION_CHARS];
  ParseSpellDescription(spell, description, sizeof(description), false, 0, false, 1, false);
  if (description[0]) tooltip->AddDefaultLine(description, nullptr, true);
}

}  // namespace

// Adds a red line for each requirement not met and returns whether all were. Without a talent or
// an active player it returns false and adds nothing.
bool CGTooltip::AddTalentRequirements(const TalentRec* talent) {
  const CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  if (!talent || !player) return false;
  bool met = true;
  for (uint32_t j = 0; j < 3; ++j) {
    const TalentRec* prerequisite = talent->m_col13[j] ? g_talentDB.GetRecord(talent->m_col13[j]) : nullptr;
    if (!prerequisite) continue;
    const int32_t required = talent->m_col16[j];
    bool known = false;
    int32_t lastTried = 0;
    // Starts at the required rank and climbs, because a higher rank of the prerequisite satisfies
    // it too. If none is known, lastTried is left at the highest rank tried, and the line below
    // takes its spell name from there.
    for (int32_t r = required < 0 ? 0 : required; r < NUM_TALENT_RANKS && prerequisite->m_col4[r] != 0; ++r) {
      lastTried = prerequisite->m_col4[r];
      if (player->HasSpell(uint32_t(lastTried)) || CGPlayer_C::KnowsSpellOrHigherRank(player, uint32_t(lastTried))) {
        known = true;
        break;
      }
    }
    if (known) continue;
    met = false;
    const SpellRec* spell = g_spellDB.GetRecord(lastTried);
    char t[LINE_CHARS];
    char line[LINE_CHARS];
    // The stored rank counts from 0, so the count for the lookup and the number shown are both one
    // higher.
    TooltipGetGlobalText(TOOLTIP_VARIANT_PLAIN, "TOOLTIP_TALENT_PREREQ", required + 1, t, sizeof(t), nullptr, 0);
    GameUIFormat(line, sizeof(line), t, "IS", required + 1, spell ? SpellName(spell) : "");
    AddColoredLine(line, &TOOLTIP_COLOR_RED, false);
  }
  const int32_t tier = talent->m_col2;
  // The first tier has no points requirement, so its tab is not even looked up.
  const TalentTabRec* tab = tier > 0 ? g_talentTabDB.GetRecord(talent->m_col1) : nullptr;
  if (tab && int64_t(TalentInfoGetPointsSpent(tab->m_ID)) < int64_t(tier) * POINTS_PER_TIER) {
    char t[LINE_CHARS];
    char line[LINE_CHARS];
    TooltipGetGlobalTextSimple(TOOLTIP_VARIANT_PLAIN, "TOOLTIP_TALENT_TIER_POINTS", t, sizeof(t));
    GameUIFormat(line, sizeof(line), t, "IS", tier * POINTS_PER_TIER, Localized(tab->m_col1));
    AddColoredLine(line, &TOOLTIP_COLOR_RED, false);
    met = false;
  }
  return met;
}

void CGTooltip::BuildTalent(const TalentRec* talent) {
  const CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  if (!talent || !player) return;
  const RANKS ranks = TalentRanks(talent, player);
  const bool unspent = PointsUnspent(player);
  const SpellRec* current = ranks.current >= 0 ? g_spellDB.GetRecord(talent->m_col4[ranks.current]) : nullptr;
  const SpellRec* next = nullptr;
  // With no rank known, current is -1 and the next rank is the first. With a rank known, the next
  // one is shown only if there are points to spend.
  if (ranks.current < ranks.maximum && (!current || unspent))
    next = g_spellDB.GetRecord(talent->m_col4[ranks.current + 1]);
  // Returns before ClearLines, so whatever the tooltip held stays as it was.
  if (!current && !next) return;
  ClearLines();
  AddColoredLine(SpellName(current ? current : next), &TOOLTIP_COLOR_WHITE, false);
  AddRankLine(this, ranks);
  bool learnable = true;
  // Requirements are checked only while no rank is described, and their red lines land between the
  // rank line and the description because of where this call stands.
  if (!current) learnable = AddTalentRequirements(talent);
  bool described = false;
  if (current && *SpellDescription(current)) {
    AddDescription(this, current);
    described = true;
  }
  if (next && *SpellDescription(next)) {
    // The blank line separates the two descriptions and is left out when the first one was empty.
    if (described) AddDefaultLine(" ", nullptr, false);
    if (current && unspent) AddKey(this, "TOOLTIP_TALENT_NEXT_RANK", TOOLTIP_COLOR_WHITE);
    AddDescription(this, next);
  }
  // The hint needs a point to spend, a rank left to take and, for a first rank, all requirements
  // met.
  if (learnable && unspent && ranks.current < ranks.maximum) AddKey(this, "TOOLTIP_TALENT_LEARN", TOOLTIP_COLOR_GREEN);
  m_shown = 1;
  Show();
}
