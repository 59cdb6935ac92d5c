/*
 * Serialises light records in two passes, because the file keeps the headers of all lights
 * together ahead of the first block. Lists of varying length become fixed arrays of 32 slots
 * padded with zeros.
 */
#include "LightTableWriter.h"

#include "MapBytes.h"

namespace {

constexpr size_t kSlots = 32;

void WriteSlots(MapBytes& out, const std::vector<std::array<float, 2>>& values, size_t which) {
  for (size_t i = 0; i < kSlots; ++i) out.F32(i < values.size() ? values[i][which] : 0.0f);
}

// The size is the same for any input: 72 bytes of counts, 4,608 of markers, 256 of fogs, 4 of
// glow, 512 of skies and 4 reserved make the 5,456 of kLightBlockBytes.
void WriteBlock(MapBytes& out, const LightBlockRec& block) {
  for (const auto& track : block.tracks) out.U32(uint32_t(track.size()));
  for (const auto& track : block.tracks)
    for (size_t i = 0; i < kSlots; ++i) {
      out.U32(i < track.size() ? track[i].time : 0);
      out.U32(i < track.size() ? track[i].bgra : 0);
    }
  WriteSlots(out, block.fogs, 0);
  WriteSlots(out, block.fogs, 1);
  out.U32(uint32_t(block.glow));
  for (size_t k = 0; k < 4; ++k)
    for (size_t i = 0; i < kSlots; ++i) out.F32(i < block.skies.size() ? block.skies[i][k] : 0.0f);
  out.U32(block.reserved);
}

}  // namespace

std::vector<uint8_t> MapWriteLights(const std::vector<LightRec>& lights) {
  MapBytes out;
  out.U32(kLightFileVersion);
  out.U32(uint32_t(lights.size()));
  for (const LightRec& light : lights) {
    for (uint32_t word : light.words) out.U32(word);
    for (float v : light.position) out.F32(v);
    out.F32(light.innerRadius);
    out.F32(light.outerRadius);
    char name[32] = {};
    // Stops at 31 characters, so the last zero of the cleared array remains as terminator.
    light.name.copy(name, sizeof(name) - 1);
    out.Raw(name, sizeof(name));
  }
  for (const LightRec& light : lights)
    for (const LightBlockRec& block : light.blocks) WriteBlock(out, block);
  return out.Take();
}
