// State the tooltip's source files share: the builders' module statics that the
// record callbacks read back. Not for other folders.
// Main thread only.
#pragma once

#include <cstdint>

// The name-only and companion arguments of the item builder's last top-level build;
// the item-record callbacks rebuild with them.
extern bool s_tooltipItemNameOnly;
extern bool s_tooltipItemCompanion;
// The spell whose tooltip is being built, and the records it still waits for.
extern int32_t s_tooltipSpellId;
extern uint32_t s_pendingSpellItems;
