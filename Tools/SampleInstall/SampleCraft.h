// The sample's profession for the trade-skill window: its spell, skill line,
// recipes, their made items and reagents. The test server (test_world_craft.py)
// and the screen test read these defines through sample_craft.py.
#pragma once

// The profession spell (first effect 47, the trade-skill effect) and its line; the
// player's skill in it.
#define SAMPLE_CRAFT_SPELL_PROFESSION 6600u
#define SAMPLE_CRAFT_PROFESSION_NAME "Tinkering"
#define SAMPLE_CRAFT_SKILL_LINE 6600u
#define SAMPLE_CRAFT_SKILL_RACE_CLASS 6600u
#define SAMPLE_CRAFT_SKILL_VALUE 1u
#define SAMPLE_CRAFT_SKILL_MAX 75u
// Recipes: two rings (made items of class 4, sub-class 1, "Jewelry") and a potion
// (class 0, sub-class 0, "Consumable"); their skill-line abilities 6601..6603.
#define SAMPLE_CRAFT_SPELL_RING 6601u
#define SAMPLE_CRAFT_SPELL_BRASS_RING 6602u
#define SAMPLE_CRAFT_SPELL_POTION 6603u
#define SAMPLE_CRAFT_ITEM_RING 6650u
#define SAMPLE_CRAFT_ITEM_BRASS_RING 6651u
#define SAMPLE_CRAFT_ITEM_POTION 6652u
// Reagents: the ring needs 2 bars, the brass ring 1 bar and 1 cloth, the potion 2
// cloth; the player's backpack holds 5 bars (slot 35) and 4 cloth (slot 36).
#define SAMPLE_CRAFT_ITEM_BAR 6660u
#define SAMPLE_CRAFT_ITEM_CLOTH 6661u
#define SAMPLE_CRAFT_BARS 5u
#define SAMPLE_CRAFT_CLOTHS 4u
#define SAMPLE_CRAFT_SLOT_BARS 35u
#define SAMPLE_CRAFT_SLOT_CLOTHS 36u
