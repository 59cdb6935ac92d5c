// The spell data the unit's cast checks ask for in the unit's terms, where no other
// spell header answers them so: the usable-while tests by condition number.
#pragma once

#include <cstdint>

// Whether the spell may be cast under a condition (0 stunned, 1 silenced, 2
// pacified, 3 fleeing, 4 confused); false for an unknown spell or condition.
bool SpellUsableWhile(uint32_t spell, uint32_t condition);
