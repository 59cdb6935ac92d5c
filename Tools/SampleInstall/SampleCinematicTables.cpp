#include "SampleCinematicTables.h"

#include <cstdint>
#include <string>

#include "SampleCinematic.h"

namespace {

std::string Id(uint32_t id) { return std::to_string(id); }
std::string Real(float value) { return std::to_string(value); }

}  // namespace

// Neither the sequence nor its camera plays music (column 1, and 2 of the camera).
std::vector<SampleRow> SampleCinematicSequences() {
  return {{{0, Id(SAMPLE_CINEMATIC_SEQUENCE)}, {2, Id(SAMPLE_CINEMATIC_CAMERA)}}};
}

std::vector<SampleRow> SampleCinematicCamera() {
  return {{{0, Id(SAMPLE_CINEMATIC_CAMERA)},
           {1, SAMPLE_CINEMATIC_MODEL},
           {3, Real(SAMPLE_CINEMATIC_X)},
           {4, Real(SAMPLE_CINEMATIC_Y)},
           {5, Real(SAMPLE_CINEMATIC_Z)},
           {6, Real(SAMPLE_CINEMATIC_FACING)}}};
}
