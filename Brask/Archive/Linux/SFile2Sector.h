// Reading stored sectors of an archive file.
#pragma once

#include <cstdint>

#include "Linux/SFile2Internal.h"

namespace Brask {
namespace SFile {

// Reads bytes of contents at location (a multiple of the sector size; a single unit
// only whole at 0) into dest, loading the sector offset table on first use. Returns
// false with a last-error code for a damaged table or sector; otherwise true with
// the bytes delivered (fewer than asked after a short read of the archive).
bool ReadSectors(FILEREC* file, uint32_t location, uint8_t* dest, uint32_t bytes, uint32_t* delivered);

}  // namespace SFile
}  // namespace Brask
