// Starting weights of the adaptive Huffman coder's nine types (internal to BraskComp).
#pragma once

#include <cstdint>

#define HUFF_TYPE_COUNT 9

// Weight of each byte value per type; 0 means the byte is not in the starting tree.
extern const uint8_t g_huffWeights[HUFF_TYPE_COUNT][256];
