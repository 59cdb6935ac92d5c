// Client-table fixtures of the unit tests, written by the test table writer and
// loaded once per process: display 10 (model data 20 "Creature\Wolf\Wolf.mdx",
// sound data 30, blood levels 40), display 11 naming a missing model data, display
// 12 of display 10's model and sounds, item display 500, spells 100 (maximum level
// 10, duration 7), 101 (lasts for ever), 102 (kept on fizzling), duration 7
// (1000 ms + 100 per step), race 1; AnimationData 0..169 (TEST_ANIM_ROWS), emotes
// TEST_EMOTE_BAD_ANIM (animation 200).
#pragma once

#include <cstdint>

#define TEST_DISPLAY 10u
#define TEST_DISPLAY_NO_MODEL 11u
#define TEST_DISPLAY_SAME_LOOK 12u
#define TEST_DISPLAY_DRESSED 14u
#define TEST_MODEL_DATA 20
#define TEST_MODEL_FILE "Creature\\Wolf\\Wolf.mdx"
#define TEST_ITEM_DISPLAY 500u
#define TEST_SPELL 100u
#define TEST_SPELL_FOREVER 101u
#define TEST_SPELL_KEPT 102u
#define TEST_RACE_VALUE 77
// Riding and emotes: display 13 (model data 21 TEST_MOUNT_FILE with footprint
// texture 5, 1 by 2 yards, sound data 31), race 3 (mount scale 1.25), emotes 60-62
// (talk animations 0 and 1), 63 (a state emote), 64 (animation 69), environmental
// damage rows of kinds 2, 2 and 6.
#define TEST_MOUNT_DISPLAY 13u
#define TEST_MOUNT_MODEL_DATA 21
#define TEST_MOUNT_FILE "Creature\\Horse\\Horse.mdx"
#define TEST_RACE_MOUNT_SCALE 3
#define TEST_EMOTE_WORK 64u

// Items, corpses and area effects: item displays 501 (icon "INV_Sword_04.TGA",
// sound group 60, item visual 70), 502 (enchantment visual only) and 503 (no
// icon); enchantment 80 (bound, visual 7), material 3 (flag bit 0); random
// property 90 (suffix "of the Bear"); shapeshift forms 1 (items usable) and 2;
// spell 110 (cancels its aura); area spells 120 (visual 121: effect 122 of
// radius 2 "Spells\Rain.mdx", kit 123 with two ground effects and sound 77), 130
// (no area effect), 140 (kit 143 with a ground-effect model out of range); race
// 2 ("Orc").
#define TEST_ICON_DISPLAY 501u
#define TEST_VISUAL_DISPLAY 502u
#define TEST_NO_ICON_DISPLAY 503u
#define TEST_BOUND_ENCHANT 80u
#define TEST_MATERIAL 3u
#define TEST_RANDOM_PROPERTY 90
#define TEST_FORM_ITEMS_USABLE 1u
#define TEST_FORM 2u
#define TEST_AURA_SPELL 110u
#define TEST_AREA_SPELL 120u
#define TEST_AREA_MODEL "Spells\\Rain.mdx"
#define TEST_NO_AREA_SPELL 130u
#define TEST_BAD_GROUND_SPELL 140u
#define TEST_CORPSE_RACE 2u
// Races of the player-object tests (ObjectTestUtil.cpp).
#define TEST_MODEL_RACE 4u
#define TEST_MALE_ONLY_RACE 5u

void UnitTestLoadTables();

// AnimationData rows {id, flags, priority, weapon flags}; every other id is plain.
// 70..77 are the arbitration's test animations: 70 and 71 of priority 10 and 5, 72
// an arm animation that is dropped when it loses, 73 one that hurries, 74 one that
// cuts a hurrying one short, 75 of priority 500, 76 of 600, 77 a right-arm one.
#define TEST_ANIM_ROWS                                                                                              \
  {4, 0x40, 0, 0}, {5, 0x40, 0, 0}, {1, 0, 50, 0}, {6, 0, 50, 0}, {131, 0, 50, 0}, {132, 0, 50, 0}, {37, 0, 10, 0}, \
      {38, 0, 10, 0}, {89, 0, 0, 0x4}, {91, 0x1, 0, 0}, {70, 0, 10, 0}, {71, 0, 5, 0}, {72, 0x4, 1, 0},             \
      {73, 0x20, 20, 0}, {74, 0x8, 30, 0}, {75, 0, 500, 0}, {76, 0, 600, 0}, {77, 0x2, 40, 0}, {105, 0x8, 30, 0}, { \
    135, 0x80, 0, 0                                                                                                 \
  }
#define TEST_EMOTE_BAD_ANIM 11u

// Faction templates 1 (faction 10: the player's side), 2 (its enemies), 3 (nobody's:
// neutral), 4 (faction 40, reputation index 70), 5 (traders: faction 50, reputation
// index 3); loaded once per process.
void UnitTestLoadFactions();
// A standing of the active player with a faction of reputation that gives the
// reaction (0..6) toward units of that faction.
int32_t UnitTestStandingForReaction(int32_t reaction);
