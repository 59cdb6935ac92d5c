// Client-table fixtures of the spell tests, written by the test table writer and
// loaded once per process.
//
// Spells: TEST_BOLT (category 10, 5 s category cooldown, start recovery 1.5 s in
// category 133, mana 55, modifier bit 0, cast time row 1, duration row 1, range row
// 1; effect 0 damage of 10 + 1d5 growing 0.5 a level, effect 1 a heal of 20 + 1
// growing 0.5), TEST_HELD (held, 10 s cooldown), TEST_SHARED (category 7, shared by
// every spell, 3 s), TEST_PLAIN (nothing), TEST_PET_TEACH (teaches a pet),
// TEST_MELEE (melee range row 2), TEST_STUN_BREAKER (usable while stunned),
// TEST_ABILITY (an ability with attributes 0x10, category 0), TEST_FORMS (stances
// of forms 1 and 3: "Bear", "Cat"), TEST_PERCENT_COST (10 % of the base mana,
// else 99), TEST_HIGH_ID (nothing, at the largest id a table allows).
//
// Skills: races 1, 2 and classes 1, 2; playable pairs (1,1), (2,1), (1,2) and
// (5,1) of a race without a row. Skill lines 100 (cost group 7, race/class rows
// for class 1 and for race 2 class 2), 200 (every race and class, no cost group),
// 300 (no rows). Abilities in table order: 1 (line 100, spell 1), 2 (line 300,
// spell 2), 3 (line 200, spell 3, race mask 0 inverted), 4 (line 100, spell 4,
// race 2 only), 5 (line 100, spell 1 again, race 1 only), 6 (line 200,
// TEST_HIGH_ID). Cost group 7: costs
// {10, 20, 30}, {40, 50, 60}. Tier row 50: 75 × (column + 1).
#pragma once

#include <cstdint>

#define TEST_BOLT 1u
#define TEST_HELD 2u
#define TEST_SHARED 3u
#define TEST_PLAIN 4u
#define TEST_PET_TEACH 5u
#define TEST_MELEE 6u
#define TEST_STUN_BREAKER 7u
#define TEST_ABILITY 8u
#define TEST_FORMS 9u
#define TEST_PERCENT_COST 10u
#define TEST_HIGH_ID 0xFFFFFFu
#define TEST_BOLT_CATEGORY 10u
#define TEST_START_RECOVERY_CATEGORY 133u
#define TEST_SHARED_CATEGORY 7u

void SpellTestLoadTables();
