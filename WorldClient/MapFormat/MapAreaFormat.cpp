/*
 * Finds the chunks of a terrain tile by offset instead of scanning, handing back pointers into the
 * caller's buffer, so a layout lives only as long as the tile's bytes. MapAreaLocateChunks steps
 * from MVER to MHDR, then takes MHDR's eight offsets through one table, with LocateChunk checking
 * each tag and extent. MapAreaNameAt later resolves entries of the offset tables in that layout,
 * checking them at that point because the locating pass does not look inside them.
 * MapAreaSpecularName is separate and works on a plain string.
 */
#include "MapAreaFormat.h"

#include <cstddef>

#include "MapGrid.h"

namespace {

// The data of the chunk whose tag sits at offset at, checked to lie in the tile with
// at least minSize bytes. Offsets are summed in 64 bits: a file's words can reach any
// value and must not wrap into the tile.
bool LocateChunk(const uint8_t* data, uint32_t size, uint64_t at, uint32_t token, uint32_t minSize,
                 const uint8_t** chunkData, uint32_t* chunkSize) {
  // The header must fit before it is read. Equality passes, so a chunk with no data may end
  // exactly at the tile's end.
  if (at + sizeof(SIffChunk) > size) return false;
  SIffChunk header = MapRead<SIffChunk>(data + at);
  if (header.token != token) return false;
  uint64_t begin = at + sizeof(SIffChunk);
  if (header.size < minSize || begin + header.size > size) return false;
  *chunkData = data + begin;
  *chunkSize = header.size;
  return true;
}

// Ties a tag to the MHDR field that leads to it and to the static text returned when the check
// fails.
struct AreaChunk {
  uint32_t token;
  size_t offsetField;  // within SMAreaHeader
  const char* failure;
};

// The order in which the tags are checked.
const AreaChunk s_areaChunks[] = {
    {MAP_TAG('M', 'C', 'I', 'N'), offsetof(SMAreaHeader, offsMCIN), "MCIN missing or outside the tile"},
    {MAP_TAG('M', 'T', 'E', 'X'), offsetof(SMAreaHeader, offsMTEX), "MTEX missing or outside the tile"},
    {MAP_TAG('M', 'M', 'D', 'X'), offsetof(SMAreaHeader, offsMMDX), "MMDX missing or outside the tile"},
    {MAP_TAG('M', 'M', 'I', 'D'), offsetof(SMAreaHeader, offsMMID), "MMID missing or outside the tile"},
    {MAP_TAG('M', 'W', 'M', 'O'), offsetof(SMAreaHeader, offsMWMO), "MWMO missing or outside the tile"},
    {MAP_TAG('M', 'W', 'I', 'D'), offsetof(SMAreaHeader, offsMWID), "MWID missing or outside the tile"},
    {MAP_TAG('M', 'D', 'D', 'F'), offsetof(SMAreaHeader, offsMDDF), "MDDF missing or outside the tile"},
    {MAP_TAG('M', 'O', 'D', 'F'), offsetof(SMAreaHeader, offsMODF), "MODF missing or outside the tile"},
};

}  // namespace

bool MapAreaLocateChunks(const uint8_t* data, uint32_t size, SMAreaLayout* layout, const char** failure) {
  memset(layout, 0, sizeof(*layout));
  const uint8_t* mver;
  uint32_t mverSize;
  // A minimum of 0 accepts an MVER of any length; its contents are not read here.
  if (!data || !LocateChunk(data, size, 0, MAP_TAG('M', 'V', 'E', 'R'), 0, &mver, &mverSize)) {
    *failure = "no MVER at the start";
    return false;
  }
  const uint8_t* mhdr;
  uint32_t mhdrSize;
  // MVER's size decides where MHDR starts: with 4 data bytes, MHDR's tag is at 8 + 4 = 12.
  uint64_t mhdrAt = sizeof(SIffChunk) + uint64_t(mverSize);
  if (!LocateChunk(data, size, mhdrAt, MAP_TAG('M', 'H', 'D', 'R'), sizeof(SMAreaHeader), &mhdr, &mhdrSize)) {
    *failure = "no MHDR after MVER";
    return false;
  }
  SMAreaHeader header = MapRead<SMAreaHeader>(mhdr);
  uint64_t base = uint64_t(mhdr - data);
  const uint8_t* found[8];
  uint32_t sizes[8];
  for (size_t i = 0; i < 8; ++i) {
    const AreaChunk& chunk = s_areaChunks[i];
    uint32_t offset = MapRead<uint32_t>(reinterpret_cast<const uint8_t*>(&header) + chunk.offsetField);
    // Only MCIN has a fixed length, one 16-byte entry per chunk of the tile; the other chunks may
    // be empty.
    uint32_t minSize = i == 0 ? MAP_CHUNKS_PER_AREA * sizeof(SMChunkInfo) : 0;
    if (!LocateChunk(data, size, base + offset, chunk.token, minSize, &found[i], &sizes[i])) {
      *failure = chunk.failure;
      return false;
    }
  }
  // The indices follow the rows of s_areaChunks, so reordering that table means changing these
  // assignments too.
  layout->mcin = found[0];
  layout->mtex = reinterpret_cast<const char*>(found[1]);
  layout->mtexSize = sizes[1];
  layout->mmdx = reinterpret_cast<const char*>(found[2]);
  layout->mmdxSize = sizes[2];
  layout->mmid = found[3];
  layout->mmidCount = sizes[3] / 4;
  layout->mwmo = reinterpret_cast<const char*>(found[4]);
  layout->mwmoSize = sizes[4];
  layout->mwid = found[5];
  layout->mwidCount = sizes[5] / 4;
  layout->mddf = found[6];
  layout->mddfCount = sizes[6] / sizeof(SMDoodadDef);
  layout->modf = found[7];
  // The shift divides by 64, the size of SMMapObjDef, and drops a partial record: 100 bytes give
  // 1.
  layout->modfCount = sizes[7] >> 6;
  return true;
}

const char* MapAreaNameAt(const char* names, uint32_t namesSize, const uint8_t* offsets, uint32_t count,
                          uint32_t index) {
  if (!names || !offsets || index >= count) return nullptr;
  uint32_t offset = MapRead<uint32_t>(offsets + 4 * size_t(index));
  if (offset >= namesSize) return nullptr;
  // The search stops at the chunk's end, so callers can treat the result as an ordinary C string.
  if (!memchr(names + offset, 0, namesSize - offset)) return nullptr;
  return names + offset;
}

bool MapAreaSpecularName(const char* name, char* out, size_t size) {
  const char* dot = strrchr(name, '.');
  size_t length = strlen(name);
  // Two characters for "_s" and one for the zero: "a.b" needs 3 + 3 = 6.
  if (!dot || length + 3 > size) return false;
  size_t stem = size_t(dot - name);
  memcpy(out, name, stem);
  memcpy(out + stem, "_s", 2);
  // The count runs from the dot through the terminating zero, so out needs no separate
  // termination.
  memcpy(out + stem + 2, dot, length - stem + 1);
  return true;
}
