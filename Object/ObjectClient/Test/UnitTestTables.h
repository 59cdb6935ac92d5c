// Client-table fixtures of the unit tests, written by the test table writer and
// loaded once per process: display 10 (model data 20 "Creature\Wolf\Wolf.mdx",
// sound data 30, blood levels 40), display 11 naming a missing model data, display
// 12 of display 10's model and sounds, item display 500, spells 100 (maximum level
// 10, duration 7), 101 (lasts for ever), 102 (kept on fizzling), duration 7
// (1000 ms + 100 per step), race 1.
#pragma once

#define TEST_DISPLAY 10u
#define TEST_DISPLAY_NO_MODEL 11u
#define TEST_DISPLAY_SAME_LOOK 12u
#define TEST_MODEL_DATA 20
#define TEST_MODEL_FILE "Creature\\Wolf\\Wolf.mdx"
#define TEST_ITEM_DISPLAY 500u
#define TEST_SPELL 100u
#define TEST_SPELL_FOREVER 101u
#define TEST_SPELL_KEPT 102u
#define TEST_RACE_VALUE 77
// Riding and emotes: display 13 (model data 21 TEST_MOUNT_FILE with footprint
// texture 5, 1 by 2 yards, sound data 31), race 2 (mount scale 1.25), emotes 60-62
// (talk animations 0 and 1), 63 (a state emote), 64 (animation 69), environmental
// damage rows of kinds 2, 2 and 6.
#define TEST_MOUNT_DISPLAY 13u
#define TEST_MOUNT_MODEL_DATA 21
#define TEST_MOUNT_FILE "Creature\\Horse\\Horse.mdx"
#define TEST_RACE_MOUNT_SCALE 2
#define TEST_EMOTE_WORK 64u

void UnitTestLoadTables();
