// What the player module needs of the game UI's panels (the spell book, the
// action and pet bars, the trainer, trade-skill, craft and talent windows): one
// table the shell fills at start-up. Every entry may be null: the step is then
// skipped. Tests install recorders. Main thread only.
#pragma once

#include <cstdint>

struct TRADESTATE;

struct PLAYERPANELHOOKS {
  // The spell book: emptied before the initial spells, a spell added (the
  // server's slot code, announced, the rank it replaces), removed (keeping its
  // shapeshift form), replaced by a higher rank; the pet book; SPELLS_CHANGED.
  void (*spellBookReset)();
  void (*spellBookAddSpell)(uint32_t spell, int32_t slotCode, bool announce, uint32_t replaced);
  void (*spellBookRemoveSpell)(uint32_t spell, bool keepForm);
  void (*spellBookReplaceSpell)(uint32_t oldSpell, uint32_t newSpell);
  void (*spellBookClearPetSpells)();
  void (*spellBookAddPetSpell)(uint32_t spell);
  void (*spellBookFireSpellsChanged)();
  // The action bar: a slot's value (0..119), every slot of one spell given another,
  // a spell taken off every bar.
  void (*actionBarSetButton)(uint32_t slot, int32_t value);
  void (*actionBarReplaceSpell)(uint32_t oldSpell, uint32_t newSpell);
  void (*actionBarRemoveSpell)(uint32_t spell);
  // The pet bar: its 10 actions cleared, one set (the bar keeps no duplicates), the
  // pet (0 for none) with its end time (0 for none) and state; it fires PET_BAR_UPDATE.
  void (*petBarClear)();
  void (*petBarSetAction)(uint32_t index, uint32_t value);
  void (*petBarSetPet)(uint64_t guid, uint32_t endTime, uint32_t state);
  // The windows' lists rebuilt: trainer, talents, trade skills, craft.
  void (*classTrainerUpdateList)();
  void (*talentInfoRefresh)();
  void (*tradeSkillUpdateList)(int32_t reset);
  void (*craftUpdateList)();

  // The loot window.

  // The merchant window.

  // The quest dialogue and the quest log.

  // The party frame.

  // The class trainer, the guild registrar, petitions and the pet bar.

  // The bank, the trade window and the item-text reader.
  // The bank window opens for the banker (0 closes it).
  void (*bankFrameSetNpc)(uint64_t banker);
  // The trade window's reaction to a trade status (value, flag and the second
  // value only from status 12), and the whole trade state after every offer.
  void (*tradeFrameOnTradeStatus)(uint32_t status, uint32_t value, bool flag, uint32_t value2);
  void (*tradeFrameUpdate)(const TRADESTATE* state);

  // The taxi map.

  // The buff display.
};
// Installs the table (copied); null restores the empty one.
void PlayerSetPanelHooks(const PLAYERPANELHOOKS* hooks);
const PLAYERPANELHOOKS& PlayerPanelHooks();
