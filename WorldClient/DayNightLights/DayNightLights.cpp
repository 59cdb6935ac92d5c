// The light table file: a version, a count, every light's 64-byte header, then four
// 5,456-byte blocks per light. Read whole; any doubt about it leaves the table empty.
#include <cstring>

#include "DayNightLights.h"
#include "SFile.h"
#include "SMem.h"

namespace {

// Offsets within a block.
constexpr uint32_t kMarkersAt = 4u * DN_NUM_TRACKS;
// Each slot takes 8 bytes, a time and a colour. All slots are stored whether used or not, which
// keeps the offsets fixed: 72 bytes of counts and 18 tracks of 256 bytes end at 0x1248, where the
// fog ends begin.
constexpr uint32_t kTrackBytes = 8u * LIGHT_MARKERS_PER_TRACK;
constexpr uint32_t kFogEndsAt = 0x1248;
constexpr uint32_t kFogScalesAt = 0x12C8;
constexpr uint32_t kGlowAt = 0x1348;
constexpr uint32_t kSkyAt = 0x134C;
constexpr uint32_t kReservedAt = 0x154C;
// The fog and sky arrays carry no counts of their own; they have as many entries as these tracks
// have markers.
constexpr uint32_t kFogTrack = 7;
constexpr uint32_t kSkyTrack = 9;
// 64 bits wide, so that multiplying by a count from the file cannot overflow: 64 + 4 x 5456 =
// 21888 bytes a light.
constexpr uint64_t kLightBytes = LIGHT_HEADER_BYTES + 4u * LIGHT_PARAMS_BYTES;
// File units are a 36th of the world's.
constexpr float kUnitsPerWorldUnit = 36.0f;

// Assembles the little-endian word byte by byte, so neither the pointer's alignment nor the host's
// byte order matters.
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

float F32(const uint8_t* p) {
  uint32_t bits = U32(p);
  float v;
  // Copies the bits rather than casting the pointer, which would break the aliasing rules.
  memcpy(&v, &bits, 4);
  return v;
}

NQuorrel::CImVector Color(const uint8_t* p) { return NQuorrel::CImVector(p[0], p[1], p[2], p[3]); }

// Position and radii stay in file units here; DayNightConvertLights changes them later.
void ReadHeader(const uint8_t* p, LightData* light) {
  for (uint32_t i = 0; i < 3; ++i) light->words[i] = U32(p + 4 * i);
  light->position = NQuorrel::C3Vector(F32(p + 12), F32(p + 16), F32(p + 20));
  light->innerRadius = F32(p + 24);
  light->outerRadius = F32(p + 28);
  memcpy(light->name, p + 32, sizeof(light->name));
  // The file's name may fill the whole field without a terminator.
  light->name[sizeof(light->name) - 1] = '\0';
}

}  // namespace

// The one table shared by its callers, empty until something is read into it.
TSFixedArray<LightData>& DayNightGetLights() {
  static TSFixedArray<LightData> s_lights;
  return s_lights;
}

// Reads one block, for which the caller must supply all LIGHT_PARAMS_BYTES. The counts are checked
// before anything is written, so a refused block leaves params as they were.
bool LightParamsRead(const uint8_t* bytes, LightParams* params) {
  // A track has 32 slots: a larger count cannot be honoured.
  for (uint32_t k = 0; k < DN_NUM_TRACKS; ++k)
    if (U32(bytes + 4 * k) > LIGHT_MARKERS_PER_TRACK) return false;
  for (uint32_t k = 0; k < DN_NUM_TRACKS; ++k) {
    const uint32_t n = U32(bytes + 4 * k);
    const uint8_t* slots = bytes + kMarkersAt + k * kTrackBytes;
    TSFixedArray<LightMarker>& track = params->tracks[k];
    track.SetCount(n);
    for (uint32_t i = 0; i < n; ++i) {
      track[i].time = U32(slots + 8 * i);
      track[i].color = Color(slots + 8 * i + 4);
    }
    if (k == kFogTrack) {
      // Sized by the marker count, so that every fog entry has the marker that gives its time.
      params->fog.SetCount(n);
      for (uint32_t i = 0; i < n; ++i) {
        params->fog[i].fogEnd = F32(bytes + kFogEndsAt + 4 * i);
        params->fog[i].fogStartScale = F32(bytes + kFogScalesAt + 4 * i);
      }
    } else if (k == kSkyTrack) {
      params->sky.SetCount(n);
      for (uint32_t i = 0; i < n; ++i) {
        // The four sky values lie in four arrays of 32 floats, one after another, so the values of
        // one entry are 128 bytes apart.
        const uint8_t* sky = bytes + kSkyAt + 4 * i;
        params->sky[i].sky0 = F32(sky);
        params->sky[i].cloudDensity = F32(sky + 4 * LIGHT_MARKERS_PER_TRACK);
        params->sky[i].sky2 = F32(sky + 8 * LIGHT_MARKERS_PER_TRACK);
        params->sky[i].sky3 = F32(sky + 12 * LIGHT_MARKERS_PER_TRACK);
      }
    }
  }
  params->glow = int32_t(U32(bytes + kGlowAt));
  params->reserved = U32(bytes + kReservedAt);
  return true;
}

// Replaces the table with the one in the image. A count of 0 or less is a valid, empty table and
// returns true; a wrong version, size or block returns false, also with an empty table.
bool DayNightParseLights(const uint8_t* image, uint64_t size, TSFixedArray<LightData>& lights) {
  lights.SetCount(0);
  if (size < 8 || U32(image) != LIGHT_FILE_VERSION) return false;
  const int32_t count = int32_t(U32(image + 4));
  if (count < 1) return true;
  // The size must be what the count promises before anything is made for it.
  if (size != 8u + uint64_t(count) * kLightBytes) return false;
  lights.SetCount(uint32_t(count));
  const uint8_t* headers = image + 8;
  const uint8_t* blocks = headers + uint64_t(count) * LIGHT_HEADER_BYTES;
  bool ok = true;
  for (uint32_t i = 0; i < uint32_t(count); ++i) ReadHeader(headers + i * LIGHT_HEADER_BYTES, &lights[i]);
  // Blocks come after all the headers, four in a row for each light: block 2 of light 1 is number
  // 6. One bad block ends both loops.
  for (uint32_t i = 0; ok && i < uint32_t(count); ++i)
    for (uint32_t b = 0; ok && b < 4; ++b)
      ok = LightParamsRead(blocks + (4 * uint64_t(i) + b) * LIGHT_PARAMS_BYTES, &lights[i].params[b]);
  if (!ok) lights.SetCount(0);
  return ok;
}

// Reads the 8-byte head first, so the size can be compared with the count before a buffer is
// allocated. After a successful open, every path reaches the close at the end.
bool DayNightReadLights(const char* path, TSFixedArray<LightData>& lights) {
  lights.SetCount(0);
  SFileObject* file = nullptr;
  if (!path || !SFileOpenFile(path, &file)) return false;
  uint32_t high = 0;
  const uint64_t size = SFileGetFileSize(file, &high) | uint64_t(high) << 32;
  uint8_t head[8];
  uint32_t got = 0;
  // Read lengths are 32 bits wide, hence the upper limit on the size.
  bool ok = size >= 8 && size <= UINT32_MAX && SFileReadFile(file, head, 8, &got, nullptr) && got == 8;
  if (ok) {
    // Nothing is read past the header unless the size is what the count promises.
    const int32_t count = int32_t(U32(head + 4));
    if (U32(head) != LIGHT_FILE_VERSION || (count > 0 && size != 8u + uint64_t(count) * kLightBytes)) {
      ok = false;
    } else if (count < 1) {
      // Only the head is passed on, so bytes after an empty table's count are ignored here.
      ok = DayNightParseLights(head, 8, lights);
    } else {
      const uint32_t bytes = uint32_t(size);
      uint8_t* image = static_cast<uint8_t*>(SMEM_ALLOC(bytes));
      memcpy(image, head, 8);
      // This read continues after the head, which was copied into the buffer, so the parser sees
      // the file from its first byte.
      ok = SFileReadFile(file, image + 8, bytes - 8, &got, nullptr) && got == bytes - 8 &&
           DayNightParseLights(image, size, lights);
      SMemFree(image, __FILE__, __LINE__, 0);
    }
  }
  SFileCloseFile(file);
  if (!ok) lights.SetCount(0);
  return ok;
}

// Must run exactly once on a freshly read table, since a second pass would scale everything again.
// The extent is in world units.
void DayNightConvertLights(TSFixedArray<LightData>& lights, float extent) {
  for (uint32_t i = 0; i < lights.Count(); ++i) {
    LightData& light = lights[i];
    // The global light has no place.
    if (i > 0) {
      // Copied first, since all three new coordinates come from the old ones. With extent 1000,
      // file position (3600, 72, 7200) becomes (800, 900, 2): the file's y is the height, and the
      // other two axes are swapped and reversed.
      const NQuorrel::C3Vector f = light.position;
      light.position = NQuorrel::C3Vector(extent - f.z / kUnitsPerWorldUnit, extent - f.x / kUnitsPerWorldUnit,
                                          f.y / kUnitsPerWorldUnit);
      light.innerRadius /= kUnitsPerWorldUnit;
      light.outerRadius /= kUnitsPerWorldUnit;
    }
    // Done for the global light too. The start scale is a fraction of the end and needs no
    // conversion.
    for (LightParams& params : light.params)
      for (uint32_t k = 0; k < params.fog.Count(); ++k) params.fog[k].fogEnd /= kUnitsPerWorldUnit;
  }
}
