// Reading stored sectors of an archive file.
#pragma once

#include <cstdint>

#include "Linux/SFile2Internal.h"

namespace Brask {
namespace SFile {

// Reads bytes of contents at location (a multiple of the sector size) of a sectored
// file into dest, with the sector offset table CheckClaimedSize loaded. Returns false
// with a last-error code for a damaged sector; otherwise true with the bytes delivered
// (fewer than asked after a short read of the archive).
bool ReadSectors(FILEREC* file, uint32_t location, uint8_t* dest, uint32_t bytes, uint32_t* delivered);

// Checks the size a file's block claims before anything is allocated for it: its
// stored data must lie within the archive, a plain file must have its size stored, a
// compressed single unit must be able to expand to it by its method (a tiny read of
// the mask byte), and a compressed sectored file's sector table (loaded here) must fit
// its stored size. Returns null when the claim holds, else why it does not.
const char* CheckClaimedSize(FILEREC* file);

// Reads a single unit whole into a new block of its size (at least 1 byte) in
// *contents; its claimed size has passed CheckClaimedSize. Returns false with a
// last-error code for a damaged unit.
bool ReadSingleUnit(FILEREC* file, uint8_t** contents);

}  // namespace SFile
}  // namespace Brask
