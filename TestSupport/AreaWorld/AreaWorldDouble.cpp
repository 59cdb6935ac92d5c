/*
 * Forwards six wrapped functions either to a test's table or to the program's own code. Each
 * wrapper looks up its entry in one shared table at the time of the call, so a change made by the
 * setter counts from the next call. The entries are independent: a test can answer one question
 * and leave the others real. Arguments, out pointers and results pass through unchanged.
 */
#include "AreaWorldDouble.h"

namespace {

// Zero-initialised before any code runs, so until a test sets something each wrapper takes its
// __real_ branch.
AREAWORLDDOUBLE s_double = {};

}  // namespace

// Replaces the whole table rather than merging: setting only GetAreaId and later only
// GetEntityGroupName leaves GetAreaId null again. The assignment takes no lock, so make it while
// no other thread is calling the wrappers.
void AreaWorldDoubleSet(const AREAWORLDDOUBLE* calls) { s_double = calls ? *calls : AREAWORLDDOUBLE{}; }

// The linker's names of the wrapped functions (see CMakeLists.txt); __real_ is the
// program's own.
extern "C" {

int32_t __real__ZN6CWorld19IsEntityInMapObjectEP10CMapEntity(CMapEntity* entity);
// The part after __wrap_ has to match the mangled name letter for letter. That name encodes the
// parameter types but not the return type, so a changed return type must be carried over here by
// hand.
int32_t __wrap__ZN6CWorld19IsEntityInMapObjectEP10CMapEntity(CMapEntity* entity) {
  if (s_double.IsEntityInMapObject) return s_double.IsEntityInMapObject(entity);
  return __real__ZN6CWorld19IsEntityInMapObjectEP10CMapEntity(entity);
}

int32_t __real__ZN13CWorldQueries9GetAreaIdEPKN8NQuorrel8C3VectorE(const NQuorrel::C3Vector* position);
int32_t __wrap__ZN13CWorldQueries9GetAreaIdEPKN8NQuorrel8C3VectorE(const NQuorrel::C3Vector* position) {
  if (s_double.GetAreaId) return s_double.GetAreaId(position);
  return __real__ZN13CWorldQueries9GetAreaIdEPKN8NQuorrel8C3VectorE(position);
}

bool __real__ZN6CWorld23GetEntityMapObjAreaNameEP10CMapEntityPPKc(CMapEntity* entity, const char** name);
bool __wrap__ZN6CWorld23GetEntityMapObjAreaNameEP10CMapEntityPPKc(CMapEntity* entity, const char** name) {
  if (s_double.GetEntityMapObjAreaName) return s_double.GetEntityMapObjAreaName(entity, name);
  return __real__ZN6CWorld23GetEntityMapObjAreaNameEP10CMapEntityPPKc(entity, name);
}

bool __real__ZN6CWorld18GetEntityGroupNameEP10CMapEntityPPKcPi(CMapEntity* entity, const char** name,
                                                               int32_t* groupIndex);
bool __wrap__ZN6CWorld18GetEntityGroupNameEP10CMapEntityPPKcPi(CMapEntity* entity, const char** name,
                                                               int32_t* groupIndex) {
  if (s_double.GetEntityGroupName) return s_double.GetEntityGroupName(entity, name, groupIndex);
  return __real__ZN6CWorld18GetEntityGroupNameEP10CMapEntityPPKcPi(entity, name, groupIndex);
}

bool __real__ZN6CWorld26GetEntityMapObjAreaRecordsEP10CMapEntityPPK15WMOAreaTableRecS5_(CMapEntity* entity,
                                                                                        const WMOAreaTableRec** group,
                                                                                        const WMOAreaTableRec** root);
// The closing S5_ in the name is a back reference to the type of group, so root has the same type,
// const WMOAreaTableRec**.
bool __wrap__ZN6CWorld26GetEntityMapObjAreaRecordsEP10CMapEntityPPK15WMOAreaTableRecS5_(CMapEntity* entity,
                                                                                        const WMOAreaTableRec** group,
                                                                                        const WMOAreaTableRec** root) {
  if (s_double.GetEntityMapObjAreaRecords) return s_double.GetEntityMapObjAreaRecords(entity, group, root);
  return __real__ZN6CWorld26GetEntityMapObjAreaRecordsEP10CMapEntityPPK15WMOAreaTableRecS5_(entity, group, root);
}

int32_t __real__Z26ClientServices_SendMessageP10CDataStore(CDataStore* msg);
int32_t __wrap__Z26ClientServices_SendMessageP10CDataStore(CDataStore* msg) {
  if (s_double.ClientServices_SendMessage) return s_double.ClientServices_SendMessage(msg);
  return __real__Z26ClientServices_SendMessageP10CDataStore(msg);
}

}  // extern "C"
