// The world protocol's message framing: every message travels as a big-endian
// length prefix followed by the body. Bodies of up to 0x7FFF bytes have a 2-byte
// prefix (top bit clear); longer ones a 3-byte prefix whose first byte has the top
// bit set, which leaves 23 bits for the length. A reader decides the width from that
// top bit alone.
//
// These functions are pure: they look only at the bytes they are given, so the
// connection's reader and a fuzzer drive the same code. Any byte sequence is
// acceptable input; nothing here asserts on received bytes.
#pragma once

#include <cstdint>

// Largest body the 3-byte prefix can carry.
#define NET_FRAME_MAX_BODY 0x7FFFFFu
// Largest body of the 2-byte form.
#define NET_FRAME_SHORT_MAX 0x7FFFu
// Widest prefix.
#define NET_FRAME_MAX_PREFIX 3u

// Width of the prefix for a body of bodyBytes: 2 up to 0x7FFF, else 3.
uint32_t NetFramePrefixSize(uint32_t bodyBytes);

// Writes the prefix for bodyBytes (at most NET_FRAME_MAX_BODY, fatal otherwise) to
// out, which has room for NET_FRAME_MAX_PREFIX bytes. Returns its width.
uint32_t NetFrameWritePrefix(uint8_t* out, uint32_t bodyBytes);

// Reads the prefix at the front of data (count bytes held). True with *prefixBytes
// and *bodyBytes set once the whole prefix is there; false while bytes are missing,
// with *prefixBytes the width known so far (2, or 3 once the first byte is seen).
bool NetFrameReadPrefix(const uint8_t* data, uint32_t count, uint32_t* prefixBytes, uint32_t* bodyBytes);

// Receives one complete body (bodyBytes may be 0). Returning false stops the split
// after this frame.
typedef bool (*NETFRAMEPROC)(void* param, const uint8_t* body, uint32_t bodyBytes);

// Calls proc for every complete frame at the front of data, in order, until the
// bytes run out, a frame is incomplete or proc returns false. Returns the bytes of
// the frames handed to proc; the rest (a partial frame or unvisited frames) is left
// for the caller to keep.
uint32_t NetFrameSplit(const uint8_t* data, uint32_t count, NETFRAMEPROC proc, void* param);
