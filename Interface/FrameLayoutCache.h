// The frame layout cache: frames the player moved or sized keep their place from
// one interface load to the next. It is account-data slot 3 (kept per character):
// a text of one block per frame ("Frame: ", "FrameLevel: ", and "X: ", "Y: " for a
// movable frame, "W: ", "H: " for a resizable one), in layout units, in which the
// screen is 768 high whatever its aspect.
//
// Main thread only. The file is outside data: a damaged, short or oversized one is
// read as far as it makes sense or not at all, never fatally.
#pragma once

#include <cstdint>

#include "Os/OsFile.h"

class CSimpleFrame;
class CSimpleTop;

#define FRAME_LAYOUT_SLOT 3u
// Lines longer than this (with the terminator) are cut.
#define FRAME_LAYOUT_LINE_CHARS 128u
// The account data store holds no larger file.
#define FRAME_LAYOUT_MAX_BYTES (8u << 20)

// The interface load's step: the reader goes to the account data store, which runs
// it at once or when the server's copy arrives.
void FrameLayoutCacheLoad();
// The interface unload's step, before the frames of root are destroyed.
void FrameLayoutCacheSave(CSimpleTop* root);

// The slot's writer (param: the root): a block for every frame that qualifies,
// stratum by stratum from the lowest. Nothing without a root or a file.
void SaveFrameLayoutCache(HOSFILE localFile, HOSFILE cacheFile, void* param);
// Writes one frame's block when it is named, placed by the user, movable or
// resizable and both its rectangle and its layout parent's are known; 1.
int32_t WriteFrameLayoutCache(CSimpleFrame* frame, void* file);
// The slot's reader: the whole cache file through FrameLayoutCacheReadText.
// Nothing for no file, a short read or a file above FRAME_LAYOUT_MAX_BYTES.
void ReadFrameLayoutCache(HOSFILE localFile, HOSFILE cacheFile, void* param);
// Applies a layout text of length bytes (need not be terminated) to the frames of
// the registry that bear its names.
void FrameLayoutCacheReadText(const char* text, uint32_t length);
// One frame's values: a level of 0 or more is set; a movable frame with both x and
// y non-zero is anchored there; a resizable one takes a non-zero w and h. Nothing
// for no frame.
void ApplyFrameLayout(CSimpleFrame* frame, int32_t level, int32_t x, int32_t y, int32_t w, int32_t h);
