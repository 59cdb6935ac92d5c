// Stand-ins for the spell, aura, talent and effect-sentence builders until they land.
#include "Tooltip.h"

// False is the answer for any arguments, and the tooltip is left as it was.
bool CGTooltip::BuildSpell(int32_t, bool, uint32_t, bool, const TalentRec*) { return false; }
void CGTooltip::BuildAura(int32_t, uint32_t, uint32_t, uint32_t) {}
void CGTooltip::BuildTalent(const TalentRec*) {}
bool CGTooltip::AddTalentRequirements(const TalentRec*) { return false; }

// The text is ended at its first character, so a caller's uninitialised buffer reads as an empty
// string. A null buffer or a size of 0 is left alone, since there is no room even for the
// terminator.
void TooltipDescribeSpellEffect(char* text, uint32_t size, const SpellRec*, uint32_t, uint32_t, bool, uint32_t) {
  if (text && size) text[0] = 0;
}
void TooltipDescribeSpellAura(char* text, uint32_t size, const SpellRec*, uint32_t, uint32_t, bool, uint32_t) {
  if (text && size) text[0] = 0;
}
void TooltipDescribeEnchantmentEffect(char* text, uint32_t size, const SpellItemEnchantmentRec*, uint32_t, uint32_t) {
  if (text && size) text[0] = 0;
}
void TooltipDescribeSpellTargets(char* text, uint32_t size, const SpellRec*, uint32_t) {
  if (text && size) text[0] = 0;
}
