// The key tables of the placements: doodads under (unique id, second word), map
// objects under their unique id, so that a placement read from several tiles, or a
// building's doodad listed by several groups, exists once.
#include <new>

#include "BTPLHash.h"
#include "MapDoodadDef.h"
#include "MapObjDef.h"
#include "MapPlaceShared.h"

namespace {

struct MAPPLACEKEY : TSHashObject<MAPPLACEKEY, HASHKEY_LONGLONG> {
  CMapBaseObj* placement = nullptr;
};
typedef TSHashTable<MAPPLACEKEY, HASHKEY_LONGLONG> CMapPlaceKeyTable;

// Never destroyed: placements still standing at exit (a map left loaded) forget their
// keys from their destructors, which may run after the tables' own would have.
template <int which>
CMapPlaceKeyTable& KeyTable() {
  alignas(CMapPlaceKeyTable) static unsigned char storage[sizeof(CMapPlaceKeyTable)];
  static CMapPlaceKeyTable* table = new (storage) CMapPlaceKeyTable;
  return *table;
}

CMapPlaceKeyTable& DoodadKeys() { return KeyTable<0>(); }
CMapPlaceKeyTable& MapObjKeys() { return KeyTable<1>(); }

uint64_t Key(uint32_t uniqueId, uint32_t keyWord) { return (uint64_t(keyWord) << 32) | uniqueId; }

CMapPlaceKeyTable& TableOf(const CMapBaseObj* placement) {
  return (placement->m_type & MAPOBJ_TYPE_MAPOBJDEF) ? MapObjKeys() : DoodadKeys();
}

uint64_t KeyOf(const CMapBaseObj* placement) {
  if (placement->m_type & MAPOBJ_TYPE_MAPOBJDEF) return Key(static_cast<const CMapObjDef*>(placement)->m_uniqueId, 0);
  const auto* doodad = static_cast<const CMapDoodadDef*>(placement);
  return Key(doodad->m_uniqueId, doodad->m_keyWord);
}

}  // namespace

void MapPlaceEnterKey(CMapBaseObj* placement, uint32_t uniqueId, uint32_t keyWord) {
  MAPPLACEKEY* entry = TableOf(placement).New(Key(uniqueId, keyWord));
  entry->placement = placement;
}

void MapPlaceForgetKey(CMapBaseObj* placement) {
  CMapPlaceKeyTable& table = TableOf(placement);
  MAPPLACEKEY* entry = table.Ptr(KeyOf(placement));
  if (entry && entry->placement == placement) table.Delete(entry);
}

CMapDoodadDef* FindDoodadDef(uint32_t uniqueId, uint32_t keyWord) {
  MAPPLACEKEY* entry = DoodadKeys().Ptr(Key(uniqueId, keyWord));
  return entry ? static_cast<CMapDoodadDef*>(entry->placement) : nullptr;
}

CMapObjDef* FindMapObjDef(uint32_t uniqueId) {
  MAPPLACEKEY* entry = MapObjKeys().Ptr(Key(uniqueId, 0));
  return entry ? static_cast<CMapObjDef*>(entry->placement) : nullptr;
}

void MapPlaceClearKeys() {
  DoodadKeys().Clear();
  MapObjKeys().Clear();
}
