// The spell panels' tests' tables (a table loads once per program, so every test
// shares these rows). Spell: 10 and 11 "Bolt" ranks 1 and 2, 12 the ability "Kick",
// 13 the attack ability, 14 a spell never in a book, 15 a recipe, 16 a craft
// window's spell, 17 a language spell (language 3), 18 one of a language past the
// Languages table (99), 20 "Frost Nova", 21 the passive
// "Fire Ward", 22 to 25 the abilities "Duel", "Unstuck", "Skinning" and the passive
// "Dual Wield", 30 and 31 "Bear Form" ranks 1 and 2 (form 1), 32 "Cat Form" (form 2),
// 500 and 501 plain spells. Every spell has icon 1; the forms icon 2. Form 1 has bonus
// bar 3; form 2 cannot be left by a click.
#pragma once

#include <cstdint>

enum : uint32_t {
  kBolt = 10,
  kBolt2 = 11,
  kKick = 12,
  kAttack = 13,
  kHidden = 14,
  kRecipe = 15,
  kCraft = 16,
  kLanguage = 17,
  kFarLanguage = 18,
  kNova = 20,
  kWard = 21,
  kDuel = 22,
  kUnstuck = 23,
  kSkinning = 24,
  kDualWield = 25,
  kBear = 30,
  kBear2 = 31,
  kCat = 32,
};

void SpellPanelsTestLoadTables();
