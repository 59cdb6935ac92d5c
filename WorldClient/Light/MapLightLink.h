// What the map-light files share: the light interface's hooks, the directional
// list, and linking lights to map-object group placements.
#pragma once

#include "MapBaseObj.h"

class CMapLight;
class CMapObjDefGroup;

// Installs the thirteen light-interface hooks (the map's light management).
void MapLightInstallHooks();
// The links of the directional lights, in the order they joined.
const CMapBaseObjChildList& MapLightDirectionalList();
// Links a point light to every exterior group placement of the map's map-object
// placements whose group box meets the light's box.
void MapLightLinkToMapObjGroups(CMapLight* light);
// Links the light into the group placement unless it already shines there (no stale
// marks: the caller marks the group).
void MapLightLinkToGroup(CMapLight* light, CMapObjDefGroup* defGroup);
// A container a light leaves or joins marks the lights of what it holds stale: a
// terrain chunk or a map-object group placement; null and other kinds are ignored.
void MapLightInvalidateContainer(void* container);
