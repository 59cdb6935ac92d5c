// The lists the profession windows show, kept by the active player object (its
// trade-skill lines, craft lists and craft-window spells, CGPlayer_C's
// AddSpellToCastUI and RemoveSpellFromCastUI), and the module-wide dual-wield
// spell. Main thread only.
#pragma once

// True while a dual-wield spell is known.
bool PlayerHasDualWield();
// The module stops: no dual-wield spell.
void PlayerForgetDualWield();
