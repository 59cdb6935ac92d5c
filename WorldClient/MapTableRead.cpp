/*
 * Reads chunked table images from memory and copies out what the map needs. Each chunk found
 * yields the offset of the following one, so the leading chunks must come in a fixed order; the
 * low-detail table then jumps to its areas by stored offsets. Values are copied with memcpy
 * because nothing guarantees their alignment in the image.
 */
#include "MapTableRead.h"

#include <cmath>
#include <cstring>
#include <new>

#include "MapAreaLow.h"
#include "SMem.h"

using NQuorrel::C3Vector;

namespace {

// Bounds-checked reading of a chunked image.
class CImageReader {
public:
  CImageReader(const uint8_t* data, uint32_t size) : m_data(data), m_size(size) {}

  // The chunk header at offset: false when it does not fit.
  bool Header(uint32_t offset, SIffChunk* chunk) const {
    // The offset is compared first so that the subtraction cannot wrap: offset 120 in a 100-byte
    // image would otherwise leave 4294967276 bytes and pass.
    if (offset > m_size || m_size - offset < sizeof(SIffChunk)) return false;
    std::memcpy(chunk, m_data + offset, sizeof(SIffChunk));
    return true;
  }
  // The chunk at offset with the tag, whose data holds at least need bytes and lies
  // inside the image; *dataOffset is its data's offset, *next the following chunk's.
  bool Chunk(uint32_t offset, uint32_t tag, uint32_t need, uint32_t* dataOffset, uint32_t* size, uint32_t* next) const {
    SIffChunk chunk;
    // need is only a minimum: a longer chunk is accepted, and the next offset follows its stored
    // size.
    if (!Header(offset, &chunk) || chunk.token != tag || chunk.size < need) return false;
    uint32_t start = offset + sizeof(SIffChunk);
    // Header has shown that start lies within the image, so this cannot wrap, whereas start +
    // chunk.size could overflow for a huge stored size.
    if (m_size - start < chunk.size) return false;
    *dataOffset = start;
    *size = chunk.size;
    *next = start + chunk.size;
    return true;
  }
  const uint8_t* At(uint32_t offset) const { return m_data + offset; }
  uint32_t Size() const { return m_size; }

private:
  const uint8_t* m_data;
  uint32_t m_size;
};

void ReadGlobalMapObj(const CImageReader& image, uint32_t offset, SMapWdtImage* out) {
  uint32_t data, size, next;
  if (!image.Chunk(offset, MAP_TAG('M', 'W', 'M', 'O'), 0, &data, &size, &next)) {
    out->globalMapObjSkipped = "no MWMO chunk";
    return;
  }
  // The name buffer holds 256 bytes with the terminator, as the stored maps
  // expect: a name of 255 characters is the longest kept.
  if (size > sizeof(out->globalMapObjName)) {
    out->globalMapObjSkipped = "map-object name of 256 characters or more";
    return;
  }
  // The size test comes first, since an empty chunk may end the image and leave no first byte to
  // read. Finding a zero within size also means the copied name is terminated.
  if (size == 0 || std::memchr(image.At(data), 0, size) == nullptr || image.At(data)[0] == 0) {
    out->globalMapObjSkipped = "map-object name empty or unterminated";
    return;
  }
  // The name stays filled in even if the record below is missing, so hasGlobalMapObj is what tells
  // whether both are usable.
  std::memcpy(out->globalMapObjName, image.At(data), size);
  uint32_t defData, defSize;
  if (!image.Chunk(next, MAP_TAG('M', 'O', 'D', 'F'), sizeof(SMMapObjDef), &defData, &defSize, &next)) {
    out->globalMapObjSkipped = "no MODF record";
    return;
  }
  std::memcpy(&out->globalMapObjDef, image.At(defData), sizeof(SMMapObjDef));
  out->hasGlobalMapObj = true;
}

CMapAreaLow* NewAreaLow(int32_t ax, int32_t ay, const uint8_t* heights) {
  // The record is constructed in an SMem block, so it is released through MapFreeAreaLow and not
  // with delete.
  void* memory = SMemAlloc(sizeof(CMapAreaLow), "CMapAreaLow", -2, 0);
  CMapAreaLow* area = new (memory) CMapAreaLow;
  float lowest = 0.0f, highest = 0.0f;
  for (uint32_t i = 0; i < MAP_AREA_LOW_HEIGHTS; ++i) {
    int16_t value;
    std::memcpy(&value, heights + 2 * i, sizeof(value));
    float height = static_cast<float>(value);
    area->m_heights[i] = height;
    // The first height seeds both extremes. Starting from 0 alone, heights of 50 to 80 would give
    // a lowest of 0.
    if (i == 0 || height < lowest) lowest = height;
    if (i == 0 || height > highest) highest = height;
  }
  // The axes are swapped and reversed: x falls as ay grows, y as ax grows. For ax 1 and ay 2, maxX
  // is MAP_HALF_SIZE less 32 chunk edges and maxY is MAP_HALF_SIZE less 16.
  float maxX = MAP_HALF_SIZE - static_cast<float>(16 * ay) * MAP_CHUNK_EDGE;
  float maxY = MAP_HALF_SIZE - static_cast<float>(16 * ax) * MAP_CHUNK_EDGE;
  area->m_bounds.min = C3Vector(maxX - MAP_AREA_EDGE, maxY - MAP_AREA_EDGE, lowest);
  area->m_bounds.max = C3Vector(maxX, maxY, highest);
  area->m_center = (area->m_bounds.min + area->m_bounds.max) * 0.5f;
  // Half the box's diagonal, so the sphere around the center encloses the whole box.
  area->m_radius = (area->m_bounds.max - area->m_center).Mag();
  area->m_origin = C3Vector(maxX, maxY, 0.0f);
  return area;
}

}  // namespace

bool MapParseWdt(const uint8_t* data, uint32_t size, SMapWdtImage* out, const char** error) {
  CImageReader image(data, size);
  uint32_t at, chunkSize, next;
  if (!image.Chunk(0, MAP_TAG('M', 'V', 'E', 'R'), 4, &at, &chunkSize, &next)) {
    *error = "no MVER chunk";
    return false;
  }
  std::memcpy(&out->version, image.At(at), 4);
  if (!image.Chunk(next, MAP_TAG('M', 'P', 'H', 'D'), sizeof(out->header), &at, &chunkSize, &next)) {
    *error = "no MPHD chunk";
    return false;
  }
  std::memcpy(out->header, image.At(at), sizeof(out->header));
  if (!image.Chunk(next, MAP_TAG('M', 'A', 'I', 'N'), sizeof(out->areaInfo), &at, &chunkSize, &next)) {
    *error = "no MAIN chunk";
    return false;
  }
  std::memcpy(out->areaInfo, image.At(at), sizeof(out->areaInfo));
  // The streaming bit is run-time state: one set in a file would keep its area
  // from ever being prepared.
  for (SMAreaInfo& info : out->areaInfo) info.flags &= ~static_cast<uint32_t>(SMAreaInfo::FLAG_PREPARED);
  if (out->header[0] & 0x1u) ReadGlobalMapObj(image, next, out);
  return true;
}

bool MapParseWdl(const uint8_t* data, uint32_t size, uint32_t offsets[MAP_AREA_COUNT],
                 CMapAreaLow* areas[MAP_AREA_COUNT], uint32_t* leftOut, const char** error) {
  CImageReader image(data, size);
  uint32_t at, chunkSize, next;
  *leftOut = 0;
  if (!image.Chunk(0, MAP_TAG('M', 'V', 'E', 'R'), 4, &at, &chunkSize, &next)) {
    *error = "no MVER chunk";
    return false;
  }
  uint32_t version;
  std::memcpy(&version, image.At(at), 4);
  if (version != MAP_WDL_VERSION) {
    *error = "not version 0x12";
    return false;
  }
  if (!image.Chunk(next, MAP_TAG('M', 'A', 'O', 'F'), MAP_AREA_COUNT * 4, &at, &chunkSize, &next)) {
    *error = "no MAOF chunk";
    return false;
  }
  std::memcpy(offsets, image.At(at), MAP_AREA_COUNT * 4);
  for (uint32_t index = 0; index < MAP_AREA_COUNT; ++index) {
    // Entries are cleared only here, so a false return above leaves the areas array as the caller
    // passed it.
    areas[index] = nullptr;
    // An offset of 0 means the area has no heights, and it is not counted in leftOut.
    if (offsets[index] == 0) continue;
    // Only the heights are read; the chunk's size field is not used.
    SIffChunk chunk;
    uint32_t heights = offsets[index] + sizeof(SIffChunk);
    // Header must be tested first: it rejects an offset so large that heights wrapped, and ensures
    // size - heights cannot wrap. Each height takes two bytes.
    if (!image.Header(offsets[index], &chunk) || chunk.token != MAP_TAG('M', 'A', 'R', 'E') ||
        size - heights < 2 * MAP_AREA_LOW_HEIGHTS) {
      ++*leftOut;
      continue;
    }
    // Undoes index = ay * MAP_AREAS_PER_SIDE + ax: the remainder is ax, the quotient ay.
    areas[index] = NewAreaLow(static_cast<int32_t>(index % MAP_AREAS_PER_SIDE),
                              static_cast<int32_t>(index / MAP_AREAS_PER_SIDE), image.At(heights));
  }
  return true;
}

void MapFreeAreaLow(CMapAreaLow* area) {
  area->~CMapAreaLow();
  SMemFree(area, "CMapAreaLow", -2, 0);
}
