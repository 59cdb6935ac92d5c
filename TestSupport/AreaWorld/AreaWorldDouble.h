// A link-time double of what the area tracker (AreaList.h) asks of the world and how
// it sends: the CWorld functions of the same names (World.h) and
// ClientServices_SendMessage. A test linking AreaWorldDouble has each call of those
// handed to the entry it sets (the linker wraps the functions); a null entry, and
// every entry while none are set, is the program's own.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

class CDataStore;
class CMapEntity;
struct WMOAreaTableRec;

struct AREAWORLDDOUBLE {
  int32_t (*IsEntityInMapObject)(CMapEntity* entity);
  int32_t (*GetAreaId)(const NQuorrel::C3Vector* position);
  bool (*GetEntityMapObjAreaName)(CMapEntity* entity, const char** name);
  bool (*GetEntityGroupName)(CMapEntity* entity, const char** name, int32_t* groupIndex);
  bool (*GetEntityMapObjAreaRecords)(CMapEntity* entity, const WMOAreaTableRec** group, const WMOAreaTableRec** root);
  int32_t (*ClientServices_SendMessage)(CDataStore* msg);
};
// Copies the table; null puts the program's own back.
void AreaWorldDoubleSet(const AREAWORLDDOUBLE* calls);
