// The map-object readers: a file image held in memory becomes the fields of CMapObj or
// CMapObjGroup, every field a pointer into the image (nothing is copied).
//
// Images are outside data: every chunk's header and data must lie inside the image,
// every name offset inside its name chunk and before a terminator, every index inside
// the table it indexes, and a root may have at most 384 groups. An image that breaks
// any of these is refused: the reader writes one line naming the file and the fault
// (to status with severity 2 when one is given, else to World.log), leaves the object
// as it was (nothing loaded, no group made or linked) and returns false. Refusal is
// never a fatal report.
//
// Main thread only (the completion routines of the reads call them).
#pragma once

#include "MapObj.h"

class CStatus;

// Reads mapObj's root image (m_image, m_imageSize; m_fileName names it in messages):
// fills the chunk pointers and counts, clears the materials' run-time handles, copies
// the ambient colour and the box, makes one empty group per group record and marks the
// object loaded. The object must not be loaded and must have no groups (fatal
// otherwise). Returns false when the image is refused.
bool ReadMapObjRoot(CMapObj* mapObj, CStatus* status);

// How a group image is prepared: the map's options, sampled when the map was loaded.
struct MAPOBJREADOPTIONS {
  // The overbright shader is in use: vertex colours stay as stored; otherwise the
  // colours of faces without face flag 0x1 become opaque.
  bool overbright;
  // Triangle strips are in use: batches take their strip batch's first index and count.
  bool triangleStrips;
};

// Reads group's image (m_image, m_imageSize); the group's parent must be set, loaded,
// and must not list the group as loaded yet (fatal otherwise). Fills the group's
// fields, creates its batches' material textures, links it at the tail of the
// parent's loaded groups and marks it loaded. Returns false when the image is refused.
bool ReadMapObjGroup(CMapObjGroup* group, const MAPOBJREADOPTIONS& options, CStatus* status);
