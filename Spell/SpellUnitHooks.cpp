/*
 * Maps a condition number to its usable-while test through a table whose order is the numbering.
 */
#include "SpellUnitHooks.h"

#include "SpellInternal.h"
#include "SpellValues.h"

bool SpellUsableWhile(uint32_t spell, uint32_t condition) {
  static bool (*const kTests[])(const SpellRec*) = {SpellUsableWhileStunned, SpellUsableWhileSilenced,
                                                    SpellUsableWhilePacified, SpellUsableWhileFleeing,
                                                    SpellUsableWhileConfused};
  const SpellRec* rec = SpellRecord(spell);
  // The bound is tested before the index; unknown spells stop earlier.
  return rec && condition < sizeof(kTests) / sizeof(kTests[0]) && kTests[condition](rec);
}
