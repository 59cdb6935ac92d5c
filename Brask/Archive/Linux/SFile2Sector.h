// Reading stored sectors of an archive file.
#pragma once

#include <cstdint>

#include "Linux/SFile2Internal.h"

namespace Brask {
namespace SFile {

// Reads bytes of contents at location (a multiple of the sector size) of a sectored
// file into dest, loading the sector offset table on first use. Returns false with a
// last-error code for a damaged table or sector; otherwise true with the bytes
// delivered (fewer than asked after a short read of the archive).
bool ReadSectors(FILEREC* file, uint32_t location, uint8_t* dest, uint32_t bytes, uint32_t* delivered);

// Loads the sector offset table of a compressed sectored file once; false with a
// last-error code for a damaged or missing table.
bool LoadSectorTableOnce(FILEREC* file);

// Reads a single unit whole into a new block of its size (at least 1 byte) in
// *contents. Returns false with a last-error code for a damaged unit, allocating
// nothing for a claimed size its stored bytes cannot expand to.
bool ReadSingleUnit(FILEREC* file, uint8_t** contents);

}  // namespace SFile
}  // namespace Brask
