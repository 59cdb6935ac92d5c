// The skill window's state, shared by the list code and its script functions.
#pragma once

#include <cstdint>

class CGPlayer_C;
struct SkillRaceClassInfoRec;

// At most 128 skills, and a header for each category a listed skill brings.
#define SKILLINFO_MAX_SKILLS 128u
#define SKILLINFO_MAX_ROWS (2u * SKILLINFO_MAX_SKILLS)

// SkillRaceClassInfo flags the window reads.
#define SKILLINFO_ALWAYS_LISTED 0x1u
#define SKILLINFO_NEVER_LISTED 0x2u
#define SKILLINFO_LISTED_FROM_LEVEL 0x4u
#define SKILLINFO_EVERY_TIER_BUYABLE 0x8u
#define SKILLINFO_ABANDONABLE 0x20u

struct SKILLLINEINFO {
  int32_t skillLine;  // 0 marks a category header
  int32_t category;
  int32_t visible;
  int32_t zeroValue;
  int32_t pendingPoints;
};

struct SKILLTYPEINFO {
  int32_t category;
  int32_t collapsed;
};

struct SKILLINFOSTATE {
  SKILLLINEINFO rows[SKILLINFO_MAX_ROWS];
  uint32_t rowCount;
  uint32_t visibleCount;
  SKILLTYPEINFO categories[SKILLINFO_MAX_SKILLS];
  uint32_t categoryCount;
  int32_t selected;
  uint32_t expandedMask;
  int32_t pointsSpent;
};

extern SKILLINFOSTATE g_skillInfo;

// One skill slot of the active player: all zero when the skill is not held.
struct SKILLSLOT {
  uint32_t skillLine, step, current, maximum;
  int32_t tempBonus;
  uint32_t permBonus;
};

CGPlayer_C* SkillInfoPlayer();
SKILLSLOT SkillInfoSlot(const CGPlayer_C* player, uint32_t skillLine);
const SkillRaceClassInfoRec* SkillInfoRaceClassEntry(const CGPlayer_C* player, uint32_t skillLine);
// The player's free skill points.
int32_t SkillInfoFreePoints(const CGPlayer_C* player);
// The row at a 0-based position, null outside the rows.
SKILLLINEINFO* SkillInfoRow(int64_t row);
// The next tier's cost as the window offers it (0 when not buyable).
int32_t SkillInfoTierCost(const SkillRaceClassInfoRec* entry, uint32_t step);
uint32_t SkillInfoLocale();
