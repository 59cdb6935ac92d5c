/*
 * Defines the single settings object, which starts with its members' defaults.
 */
#include "MapOptions.h"

MAPOPTIONS g_mapOptions;
