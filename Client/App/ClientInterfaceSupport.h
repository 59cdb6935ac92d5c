// The support report's questions to the object mirror, the client tables and the
// game UI, one whole table: the active player's state, race, class, map and spell
// names in the current locale, and the zone texts.
//
// Main thread only.
#pragma once

#include "ClientServices/SupportInfo.h"

SUPPORTINFOHOOKS ClientSupportInfoHooks();
