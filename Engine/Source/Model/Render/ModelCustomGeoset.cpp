// Custom geosets: a caller's draw callback at a point in model space, drawn in the
// transparent pass. An id is the entry's slot; removing an entry frees its slot for
// a later add, so the ids other holders keep stay theirs.
#include "Model/Render/ModelInternal.h"
#include "SErr.h"

namespace {

struct CUSTOMGEOSETS {
  CCustomGeoset* entries;
  uint32_t count;
};

CUSTOMGEOSETS Entries(CModelUnique* unique) {
  if (unique->IsComplex()) {
    TSGrowableArray<CCustomGeoset>& a = static_cast<CModelComplex*>(unique)->m_custGeosets;
    return {a.Ptr(), a.Count()};
  }
  TSInlineArray<CCustomGeoset, 1>& a = static_cast<CModelSimple*>(unique)->custGeosets;
  return {a.slots, a.count};
}

// A new entry's slot: the first free one, else a new one at the end (a simple
// instance has room for one).
CCustomGeoset* NewEntry(CModelUnique* unique, uint32_t* id) {
  CUSTOMGEOSETS e = Entries(unique);
  for (uint32_t i = 0; i < e.count; ++i) {
    if (!e.entries[i].callback) {
      *id = i;
      return &e.entries[i];
    }
  }
  *id = e.count;
  if (unique->IsComplex()) return static_cast<CModelComplex*>(unique)->m_custGeosets.New();
  TSInlineArray<CCustomGeoset, 1>& a = static_cast<CModelSimple*>(unique)->custGeosets;
  a.SetCount(e.count + 1);
  return &a[e.count];
}

}  // namespace

void ModelAddCustomGeoset(HMODEL model, const C3Vector* position, MODELCUSTOMGEOSETCALLBACK callback, void* user,
                          uint32_t* custGeosetId) {
  BRASK_VALIDATE(custGeosetId, "custGeosetId");
  BRASK_VALIDATE(position, "position");
  BRASK_VALIDATE(callback, "callback");
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) return;
  uint32_t id;
  CCustomGeoset* entry = NewEntry(unique, &id);
  entry->position = *position;
  entry->callback = callback;
  entry->user = user;
  *custGeosetId = id;
}

void ModelSetCustomGeosetPosition(HMODEL model, uint32_t custGeosetId, const C3Vector* position) {
  BRASK_VALIDATE(position, "position");
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) return;
  CUSTOMGEOSETS e = Entries(unique);
  BRASK_VALIDATE(custGeosetId < e.count, "custGeosetId < unique->m_custGeosets.Count()");
  e.entries[custGeosetId].position = *position;
}

void ModelRemoveCustomGeoset(HMODEL model, uint32_t custGeosetId) {
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) return;
  CUSTOMGEOSETS e = Entries(unique);
  BRASK_VALIDATE(custGeosetId < e.count, "custGeosetId < unique->m_custGeosets.Count()");
  e.entries[custGeosetId] = CCustomGeoset();
}

CCustomGeoset* ModelCustomGeosets(CModelUnique* unique, uint32_t* count) {
  CUSTOMGEOSETS e = Entries(unique);
  *count = e.count;
  return e.entries;
}
