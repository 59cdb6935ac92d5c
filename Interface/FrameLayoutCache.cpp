/*
 * Stores the place and size of frames the player moved or sized as text in an account-data slot,
 * and puts them back at the next load. On saving, the frames of each stratum are walked and each
 * one that qualifies is written as a block of lines in layout units. On loading, the whole file is
 * read into memory and cut into lines, which gather in a Block until the next "Frame: " line or
 * the end of the text applies it. Writer and reader share the line prefixes, so a changed prefix
 * must change in both.
 */
#include "FrameLayoutCache.h"

#include <cmath>
#include <cstdarg>

#include "AccountData/AccountData.h"
#include "Base/ScreenUnits.h"
#include "CSimpleFrame.h"
#include "CSimpleTop.h"
#include "GameUIInternal.h"
#include "SMem.h"
#include "SStr.h"
#include "SimpleFrameRegistry.h"

namespace {

constexpr uint32_t kPlaced = CSimpleFrame::FLAG_MOVABLE | CSimpleFrame::FLAG_RESIZABLE;

// Frame units to layout units and back; the scale goes only one way, as the
// stored values are what the player saw.
double ToUnits(float d, float scale) {
  // The negated test also catches NaN, so the division below never meets a zero, negative or NaN
  // scale.
  if (!(scale > 0.0f)) scale = 1.0f;
  return ScreenDiagonalToNormX(d / scale * ScreenGetAspectCompensation() * 1024.0f);
}
float FromUnits(int32_t v) { return ScreenNormToDiagonalX(float(v) / (ScreenGetAspectCompensation() * 1024.0f)); }

int32_t Clamped(double v) {
  // Both tests are negated so that NaN ends here as INT32_MIN; converting NaN or an out-of-range
  // double to int32_t is undefined.
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return int32_t(v);
}
// Positions round half away from zero, sizes by adding a half and cutting.
int32_t RoundPosition(double v) { return Clamped(v < 0.0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }
// A size of 10.5 gives 11 and 10.4 gives 10; the cast cuts toward zero, which matches rounding
// only for values that are not negative.
int32_t RoundSize(double v) { return Clamped(v + 0.5); }

bool WriteLine(HOSFILE file, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool WriteLine(HOSFILE file, const char* format, ...) {
  char line[FRAME_LAYOUT_LINE_CHARS * 4];
  va_list args;
  va_start(args, format);
  uint32_t length = SStrVPrintf(line, sizeof(line), format, args);
  va_end(args);
  uint32_t written = 0;
  // A write that stores only part of the line counts as a failure too.
  return OsWriteFile(file, line, length, &written) && written == length;
}

// UIParent's top edge: the screen's when the interface has none.
float ReferenceTop(CSimpleFrame* frame) {
  CSimpleFrame* uiParent = GameUIState().uiParent;
  if (uiParent) return uiParent->GetTop();
  return frame->m_top ? frame->m_top->GetTop() : 0.0f;
}

// The prefix's integer when the line starts with it (any case).
bool Value(const char* line, const char* prefix, int32_t* out) {
  uint32_t n = SStrLen(prefix);
  // Only the first n characters are compared, so "X: -12" matches "X: " and "-12" is left for the
  // conversion. On a mismatch out keeps its value.
  if (SStrCmpI(line, prefix, n) != 0) return false;
  *out = SStrToInt(line + n);
  return true;
}

// The values gathered for one frame. The defaults mean "not given": ApplyFrameLayout skips a level
// of -1 and a zero position or size.
struct Block {
  CSimpleFrame* frame = nullptr;
  int32_t level = -1;
  int32_t x = 0, y = 0, w = 0, h = 0;
  void Apply() { ApplyFrameLayout(frame, level, x, y, w, h); }
};

}  // namespace

void FrameLayoutCacheLoad() { AccountDataLoad(FRAME_LAYOUT_SLOT, ReadFrameLayoutCache, nullptr); }

void FrameLayoutCacheSave(CSimpleTop* root) {
  if (root) AccountDataSave(FRAME_LAYOUT_SLOT, SaveFrameLayoutCache, root);
}

void SaveFrameLayoutCache(HOSFILE localFile, HOSFILE cacheFile, void* param) {
  CSimpleTop* root = static_cast<CSimpleTop*>(param);
  if (!root || !cacheFile) return;
  for (CFrameStrata* strata : root->m_strata) {
    // WriteFrameLayoutCache returns 1 even for a frame it skips, so one unfit frame does not end
    // the walk.
    if (strata && !strata->EnumerateFrames(WriteFrameLayoutCache, cacheFile)) return;
  }
}

int32_t WriteFrameLayoutCache(CSimpleFrame* frame, void* file) {
  uint32_t flags = frame ? frame->m_frameFlags : 0;
  if (!frame || !file || !frame->m_name || !*frame->m_name || !(flags & CSimpleFrame::FLAG_USER_PLACED) ||
      !(flags & kPlaced))
    return 1;
  CRect rect, parentRect;
  CLayoutFrame* parent = frame->GetLayoutParent();
  if (!frame->GetRect(&rect) || !parent || !parent->GetRect(&parentRect)) return 1;
  HOSFILE out = static_cast<HOSFILE>(file);
  float scale = frame->m_layoutScale;
  // The name must come first, as the reader starts a new block at this line and gives the lines
  // after it to that frame.
  WriteLine(out, "Frame: %s\n", frame->m_name);
  WriteLine(out, "FrameLevel: %d\n", frame->m_level);
  if (flags & CSimpleFrame::FLAG_MOVABLE) {
    WriteLine(out, "X: %d\n", RoundPosition(ToUnits(frame->GetLeft(), scale)));
    WriteLine(out, "Y: %d\n", RoundPosition(ToUnits(frame->GetTop() - ReferenceTop(frame), scale)));
  }
  if (flags & CSimpleFrame::FLAG_RESIZABLE) {
    WriteLine(out, "W: %d\n", RoundSize(ToUnits(rect.maxx - rect.minx, scale)));
    WriteLine(out, "H: %d\n", RoundSize(ToUnits(rect.maxy - rect.miny, scale)));
  }
  return 1;
}

void ReadFrameLayoutCache(HOSFILE localFile, HOSFILE cacheFile, void* param) {
  if (!cacheFile) return;
  uint64_t size = OsGetFileSize(cacheFile);
  if (size == 0 || size > FRAME_LAYOUT_MAX_BYTES) return;
  char* text = static_cast<char*>(SMemAlloc(uint32_t(size), __FILE__, __LINE__, 0));
  uint32_t total = 0, got = 0;
  while (total < size && OsReadFile(cacheFile, text + total, uint32_t(size) - total, &got) && got) total += got;
  // A short read is no layout: half a file would place half the frames.
  if (total == size) FrameLayoutCacheReadText(text, total);
  SMemFree(text, __FILE__, __LINE__, 0);
}

void FrameLayoutCacheReadText(const char* text, uint32_t length) {
  Block block;
  char line[FRAME_LAYOUT_LINE_CHARS];
  uint32_t at = 0;
  while (at < length) {
    while (at < length && (text[at] == '\r' || text[at] == '\n')) ++at;
    if (at >= length) break;
    uint32_t n = 0;
    for (; at < length && text[at] != '\r' && text[at] != '\n'; ++at) {
      // One byte is kept for the terminator, so 127 characters are stored; the rest of a longer
      // line is consumed but dropped, and does not turn up as a line of its own.
      if (n + 1 < sizeof(line)) line[n++] = text[at];
    }
    line[n] = 0;
    if (SStrCmpI(line, "Frame: ", 7) == 0) {
      // A new name closes the block before it. At the first name that block has no frame, and
      // applying it does nothing.
      block.Apply();
      // Without the reset, a value missing from this block would be taken from the frame before.
      block = Block();
      // A block without a name names no frame (the registry takes no empty names).
      block.frame = line[7] ? SimpleFrameRegistry_FindFrame(line + 7, 0) : nullptr;
    } else if (!Value(line, "FrameLevel: ", &block.level) && !Value(line, "X: ", &block.x) &&
               !Value(line, "Y: ", &block.y) && !Value(line, "W: ", &block.w)) {
      Value(line, "H: ", &block.h);
    }
  }
  // No "Frame: " line follows the last block, so it is applied here.
  block.Apply();
}

void ApplyFrameLayout(CSimpleFrame* frame, int32_t level, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!frame) return;
  if (level >= 0) frame->SetFrameLevel(level, true);
  uint32_t flags = frame->m_frameFlags;
  CLayoutFrame* parent = frame->GetLayoutParent();
  // An anchor that would close a cycle is never set (a fatal check in the frame system).
  if ((flags & CSimpleFrame::FLAG_MOVABLE) && x && y && parent && frame->CanAnchorTo(parent)) {
    // The old anchors go first, so that the new top left point alone decides the position.
    frame->ClearAllPoints(false);
    frame->SetPoint(FRAMEPOINT_TOPLEFT, parent, FRAMEPOINT_TOPLEFT, FromUnits(x), FromUnits(y), true);
    // The writer skips frames without this flag, so setting it carries a restored place into the
    // next save.
    frame->SetFrameFlag(CSimpleFrame::FLAG_USER_PLACED, true);
  }
  if (flags & CSimpleFrame::FLAG_RESIZABLE) {
    if (w) frame->SetWidth(FromUnits(w));
    if (h) frame->SetHeight(FromUnits(h));
    if (w || h) frame->SetFrameFlag(CSimpleFrame::FLAG_USER_PLACED, true);
  }
}
