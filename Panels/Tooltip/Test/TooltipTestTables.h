// The client tables of the tooltip tests. A table loads once per process, so every
// tooltip test that needs rows adds them here; TooltipTestLoadTables loads them all
// the first time it runs.
#pragma once

#include <cstdint>

// Spells.
constexpr int32_t TT_SPELL_STRIKE = 9101;      // a plain spell with a description
constexpr int32_t TT_SPELL_LEARN = 9102;       // teaches TT_SPELL_CRAFT: a recipe
constexpr int32_t TT_SPELL_CRAFT = 9103;       // creates TT_ITEM_CRAFTED from two reagents
constexpr int32_t TT_SPELL_PICK_LOCK = 9104;   // opens lock type 1 with 100 points
constexpr int32_t TT_SPELL_SKINNING = 9105;    // first effect skinning, no points
constexpr int32_t TT_SPELL_LEARN_LOOP = 9106;  // teaches TT_SPELL_CRAFT_LOOP
constexpr int32_t TT_SPELL_CRAFT_LOOP = 9107;  // creates TT_ITEM_LOOP, whose spell is TT_SPELL_LEARN_LOOP
constexpr int32_t TT_SPELL_ENCHANT = 9108;     // a proposed enchantment's spell
constexpr int32_t TT_SPELL_DUAL_WIELD = 9109;  // first effect dual wield
// Skinning of that many points (1, 49, 50, 125 and 150) is TT_SPELL_SKINNER + points.
constexpr int32_t TT_SPELL_SKINNER = 9120;
// Item ids the tables name.
constexpr int32_t TT_ITEM_CRAFTED = 9201;
constexpr int32_t TT_ITEM_REAGENT_A = 9202;  // two needed
constexpr int32_t TT_ITEM_REAGENT_B = 9203;  // one needed
constexpr int32_t TT_ITEM_KEY = 9204;
constexpr int32_t TT_ITEM_LOOP = 9205;
// Locks: a lockpicking lock (type 1, no required skill, opened while flagged locked),
// a key lock, a herb (type 2, skill 50).
constexpr int32_t TT_LOCK_PICK = 5;
constexpr int32_t TT_LOCK_KEY = 6;
constexpr int32_t TT_LOCK_HERB = 7;
// Enchantments and a random property ("of the Bear", enchantment TT_ENCHANT_SHARP).
constexpr int32_t TT_ENCHANT_FIERY = 40;
constexpr int32_t TT_ENCHANT_SHARP = 41;
constexpr int32_t TT_PROPERTY_BEAR = 7;

// Item subclasses (2,7) Sword, (2,4) Mace (alternative Sword), (4,6) Shield, (1,0) Bag,
// (0,0) Consumable, (6,2) Arrow, (15,0) Junk (no name shown); item class 6
// "Projectile"; races 1 Human, 2 Orc, 3 Dwarf, 9 Goblin (never allowed); classes 1
// Warrior, 4 Rogue, 8 Mage; skill line 164 Blacksmithing; damage classes 0..6 (0
// physical); creature types 1 Beast, 7 Humanoid; family 1 Wolf (eats Meat and
// Cheese); pet foods 1 Meat, 2 Fish, 3 Cheese; personalities 1 Loyal, 2 Brave; lock
// types 1 Lockpicking, 2 Herbalism.
void TooltipTestLoadTables();
