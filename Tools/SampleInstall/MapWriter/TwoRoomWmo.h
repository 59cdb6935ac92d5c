// A two-room map object for the tests of map-object loading, queries, portals and
// liquids: room 0 "West" (interior: x -10..0, vertex colours, a point light and a
// lamp doodad) and room 1 "East" (exterior, x 0..10, a water basin). Each room is a
// box 10 wide in y (-5..5) and 4 high, open on its side at x = 0, where one portal
// (plane x = 0) joins the two; floors, ceilings and the three closed walls are two
// faces each, and each room carries a BSP tree split at its middle.
#pragma once

#include "MapObjWriter.h"

namespace TwoRoomWmo {
constexpr int kWest = 0;
constexpr int kEast = 1;
// Faces of each room, in this order, two each.
enum Face : uint32_t { kFloor = 0, kCeiling = 2, kFarWall = 4, kSouthWall = 6, kNorthWall = 8, kFaceCount = 10 };
}  // namespace TwoRoomWmo

WmoRootRec MapTwoRoomRoot();
WmoGroupRec MapTwoRoomGroup(const WmoRootRec& root, int room);
