// What the game UI and its hub reach of the game tooltip (library Tooltip, above
// them): its frame type (registered once at game start) and the operations the hub
// drives on the interface's GameTooltip. The tooltip installs the table at start-up
// (TooltipInstall); a null entry does nothing (or answers empty). Tests install
// recorders. Main thread only.
#pragma once

#include <cstdint>

struct SpellItemEnchantmentRec;
struct SpellRec;

struct GAMEUITOOLTIPHOOKS {
  void (*registerFrameTypes)();
  // On the GameTooltip: fade out; give it to UIParent anchored at the cursor; show a
  // game object, a corpse.
  void (*fadeOut)();
  void (*setOwnerAtCursor)();
  void (*buildObject)(uint64_t guid);
  void (*buildCorpse)(uint64_t guid);
  // The colour escape ("|cffrrggbb") of an item quality; "" above 6.
  const char* (*itemQualityColorCode)(uint32_t quality);
  // ---- The character window and reputation
  // An item hyperlink (the text lives until the next call); null for none.
  const char* (*buildItemLink)(int32_t itemId, uint32_t quality, int32_t enchantId, int32_t randomProperty,
                               int32_t propertySeed, const char* name);
  // ---- The trainer's service lines: the tooltip's sentences of a spell's effects,
  // auras, enchantments and targets into text (empty when none)
  void (*describeSpellEffect)(char* text, uint32_t size, const SpellRec* spell, uint32_t effectIndex,
                              uint32_t castingLevel, bool pet, uint32_t variant);
  void (*describeSpellAura)(char* text, uint32_t size, const SpellRec* spell, uint32_t effectIndex,
                            uint32_t castingLevel, bool pet, uint32_t variant);
  void (*describeEnchantmentEffect)(char* text, uint32_t size, const SpellItemEnchantmentRec* enchantment,
                                    uint32_t effectIndex, uint32_t variant);
  void (*describeSpellTargets)(char* text, uint32_t size, const SpellRec* spell, uint32_t effectIndex);
};

// Installs the table (copied); null restores the empty one.
void GameUITooltipSetHooks(const GAMEUITOOLTIPHOOKS* hooks);
const GAMEUITOOLTIPHOOKS& GameUITooltip();
