/*
 * Casts the spell in a spell-book slot, from C++ or from the script function CastSpell. The script
 * path turns a slot and a book name into zero-based numbers and raises an error on bad arguments.
 * SpellBookCastSpell then silently drops the request without player input, player control or a
 * spell in the slot. Casting and targeting go through hooks that may be null.
 */
#include "SpellBookCast.h"

#include "CSimpleButton.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "GameUI.h"
#include "GameUIServices.h"
#include "GameUISpellHooks.h"
#include "SErr.h"
#include "SStr.h"
#include "SpellBookFrame.h"
#include "UIBindings.h"

namespace {

// The slot and book arguments; false when either is not one.
bool SlotArguments(lua_State* L, uint32_t* slot, uint32_t* book) {
  if (!FrameScriptApi_IsNumber(L, 1) || !FrameScriptApi_IsString(L, 2)) return false;
  double value = FrameScriptApi_ToNumber(L, 1) - 1.0;
  // Written as a negated range test so that a not-a-number fails too; 1 gives slot 0, 1024 gives
  // 1023, and 1.5 is cut to slot 0.
  if (!(value >= 0.0 && value < double(MAXIMUM_LEARNED_SPELLS))) return false;
  static const char* const kBooks[NUM_SPELLBOOK_TYPES] = {"spell", "ability", "pet"};
  const char* name = FrameScriptApi_ToString(L, 2);
  for (uint32_t b = 0; b < NUM_SPELLBOOK_TYPES; ++b)
    if (!SStrCmpI(name, kBooks[b])) {
      *slot = uint32_t(value);
      *book = b;
      return true;
    }
  return false;
}

int Script_CastSpell(lua_State* L) {
  uint32_t slot = 0, book = 0;
  if (!SlotArguments(L, &slot, &book)) FrameScriptApi_Error(L, "Invalid spell slot in CastSpell");
  SpellBookCastSpell(slot, book);
  return 0;
}

}  // namespace

bool SpellBookIsPlayerAction() { return UIBindingsIsRunningCommand() || CSimpleButton::IsClickFromInput(); }

void SpellBookCastSpell(uint32_t slot, uint32_t book) {
  BRASK_ASSERT(slot < MAXIMUM_LEARNED_SPELLS);
  if (!SpellBookIsPlayerAction() || !GameUIPlayerHasControl()) return;
  uint32_t spell = SpellBookGetSpell(slot, book);
  if (!spell) return;
  const GAMEUISPELLHOOKS& h = GameUISpell();
  // Casting the spell that already waits for its target cancels the targeting; this is tested
  // before the book, so it holds for the pet's book too.
  if (h.targetingSpellId && h.targetingSpellId() == spell) {
    if (h.stopTargetingMode) h.stopTargetingMode();
  } else if (book == SPELLBOOK_PET) {
    // The pet's actions are not built.
    GameUIStep("PetActionSend");
  } else if (h.castSpell) {
    h.castSpell(spell);
  }
}

void SpellBookCastRegisterScriptFunctions() { FrameScript_RegisterFunction("CastSpell", Script_CastSpell); }

void SpellBookCastUnregisterScriptFunctions() { FrameScript_UnregisterFunction("CastSpell"); }
