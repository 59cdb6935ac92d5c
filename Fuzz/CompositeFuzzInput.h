// The input form of the body-texture compositing fuzzer, shared with its seed writer:
// a list of eight-byte operations. Byte 0 picks the operation, the rest are its values:
//   COMPOSITE_LAYER   slot (variation kind k layer i = k * 7 + i, section n layer i =
//                     35 + n * 7 + i), side exponents of width and height, alpha bits
//                     (0, 1, 4, 8 by value mod 4), levels in the file, layout (bit 0:
//                     layer form, else 5-6-5), colour
//   COMPOSITE_UPDATE  flags (bit 0 all dirty, bit 1 variation textures dirty, bit 2
//                     wait), then the dirty sections (32 bits)
//   COMPOSITE_RELEASE slot
//   COMPOSITE_LOCK    (the device asks for the whole texture)
//   COMPOSITE_ITEM    component slot, region, geoset values (bits 0-2), add, bare feet, sex
#pragma once

#include <cstdint>

namespace compositefuzz {

enum : uint8_t { COMPOSITE_LAYER, COMPOSITE_UPDATE, COMPOSITE_RELEASE, COMPOSITE_LOCK, COMPOSITE_ITEM, COMPOSITE_OPS };

const uint32_t kOpBytes = 8;
const uint32_t kSlots = 35 + 70;
// The texture name of every region's item texture the installation holds.
const char* const kItemTexture = "Fuzz";

}  // namespace compositefuzz
