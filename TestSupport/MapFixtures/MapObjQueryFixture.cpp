/*
 * Feeds map object images from memory to the readers, in place of files. The root has to be read
 * before a group, because a group is looked up in the object's group list; the two-room helper
 * keeps that order and stops at the first image refused.
 */
#include "MapObjQueryFixture.h"

#include <cstring>

#include "Base/Status.h"
#include "MapObjRead.h"
#include "SMem.h"

namespace {

uint8_t* Image(const MapObjBytes& bytes) {
  auto* image = static_cast<uint8_t*>(SMemAlloc(uint32_t(bytes.size()), __FILE__, __LINE__));
  // An empty vector may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!bytes.empty()) {
    memcpy(image, bytes.data(), bytes.size());
  }
  return image;
}

}  // namespace

bool MapObjTestReadRoot(CMapObj* o, const MapObjBytes& bytes) {
  CStatus status;
  o->m_image = Image(bytes);
  o->m_imageSize = uint32_t(bytes.size());
  return ReadMapObjRoot(o, &status);
}

bool MapObjTestReadGroup(CMapObj* o, uint32_t index, const MapObjBytes& bytes) {
  CStatus status;
  CMapObjGroup* group = o->m_groupPtrList[index];
  group->m_image = Image(bytes);
  group->m_imageSize = uint32_t(bytes.size());
  return ReadMapObjGroup(group, {false, true}, &status);
}

bool MapObjTestReadTwoRooms(CMapObj* o) {
  WmoRootRec root = MapTwoRoomRoot();
  return MapObjTestReadRoot(o, MapWriteWmoRoot(root)) &&
         MapObjTestReadGroup(o, TwoRoomWmo::kWest, MapWriteWmoGroup(MapTwoRoomGroup(root, TwoRoomWmo::kWest))) &&
         MapObjTestReadGroup(o, TwoRoomWmo::kEast, MapWriteWmoGroup(MapTwoRoomGroup(root, TwoRoomWmo::kEast)));
}
