// The interaction icon models shown over units (quest-giver status and the like):
// one model per icon index 1..6, loaded at unit client initialisation; each unit
// shows a copy of one (CGUnit_C::ShowInteractIcon). Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"

constexpr uint32_t INTERACTICON_NUMITEMS = 7;
constexpr uint32_t QUEST_GIVER_NUMITEMS = 6;

// Loads the icon models; false (with the icon index in *missing) when a model file
// gives no model: that icon stays empty and shows nothing.
bool UnitInteractIconsInitialize(uint32_t* missing);
void UnitInteractIconsShutdown();
