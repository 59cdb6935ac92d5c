// Adaptive Huffman coder over bytes. The stream starts with the Huffman type (0-8),
// which picks the starting weights; bytes absent from the tree enter through an
// escape symbol, and an end symbol closes the data. Bits are packed least
// significant first. Pure functions; thread-safe.
#pragma once

#include <cstdint>

// Encodes length bytes with the given type (0-8; anything else is a fatal assertion).
// Returns the bytes stored: at most capacity; when the encoding does not fit the
// result is exactly capacity and the stored data is incomplete.
uint32_t SCompHuffmanEncode(void* out, uint32_t capacity, const void* data, uint32_t length, uint32_t type);

// Decodes into at most capacity bytes and returns the bytes written. Decoding stops
// at the end symbol or when the output is full. Corrupt input (an unknown type, an
// escape of a byte already in the tree, or input that runs out before the end symbol
// and before the output is full) yields 0. Never reads past inbytes.
uint32_t SCompHuffmanDecode(void* out, uint32_t capacity, const void* in, uint32_t inbytes);
