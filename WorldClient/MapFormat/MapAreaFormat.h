// Terrain tile files (".adt"): the records as stored and the checked way to find them.
//
// A tile is a sequence of chunks, each a tag word and a byte count followed by the
// data; the tag is compared as one little-endian word, so the bytes in the file are
// the letters reversed. The reader does not walk the sequence: MVER sits at offset 0,
// MHDR right after it, and MHDR's offsets lead to every other chunk.
//
// Nothing in a tile is trusted: every offset and size is checked against the tile's
// bytes before anything is read through it, and fields are read by copy (offsets in
// a file need not be aligned). A tile that fails is refused with a reason; the caller
// logs it and leaves the area without terrain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "MapDefs.h"

// Reads a field that may sit at any address in a file image.
template <class T>
inline T MapRead(const void* at) {
  T value;
  memcpy(&value, at, sizeof(T));
  return value;
}

// MHDR data: the eight offsets count from MHDR's first data byte and point at the tag
// of their chunk.
struct SMAreaHeader {
  uint32_t flags;
  uint32_t offsMCIN;
  uint32_t offsMTEX;
  uint32_t offsMMDX;
  uint32_t offsMMID;
  uint32_t offsMWMO;
  uint32_t offsMWID;
  uint32_t offsMDDF;
  uint32_t offsMODF;
};
static_assert(sizeof(SMAreaHeader) == 36, "MHDR");

// Where a tile's chunks lie once checked: each pointer is inside the tile and each
// count or size covers only bytes of the tile.
struct SMAreaLayout {
  const uint8_t* mcin;  // MAP_CHUNKS_PER_AREA SMChunkInfo
  const char* mtex;
  uint32_t mtexSize;
  const char* mmdx;
  uint32_t mmdxSize;
  const uint8_t* mmid;  // u32 offsets into mmdx
  uint32_t mmidCount;
  const char* mwmo;
  uint32_t mwmoSize;
  const uint8_t* mwid;  // u32 offsets into mwmo
  uint32_t mwidCount;
  const uint8_t* mddf;  // SMDoodadDef records
  uint32_t mddfCount;
  const uint8_t* modf;  // SMMapObjDef records
  uint32_t modfCount;
};

// Finds MVER, MHDR and the eight chunks MHDR names in the tile's size bytes. False,
// with *failure naming what is wrong (a static text), when a tag does not match or a
// header or data reaches past the tile; layout is then unspecified.
bool MapAreaLocateChunks(const uint8_t* data, uint32_t size, SMAreaLayout* layout, const char** failure);

// The name that entry index of an offset table (MMID, MWID) points at in its name
// chunk (MMDX, MWMO), or null when the index is past the table, the offset past the
// names or the name runs to the end of the chunk without its zero.
const char* MapAreaNameAt(const char* names, uint32_t namesSize, const uint8_t* offsets, uint32_t count,
                          uint32_t index);

// The specular texture's name: name with "_s" before its last '.' (which may lie in a
// folder's name), into out. False when name has no '.' or the result would not fit
// in size characters with its zero.
bool MapAreaSpecularName(const char* name, char* out, size_t size);
