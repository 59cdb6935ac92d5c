/*
 * Shows the ten latest system messages as lines that fade out by age. ErrorDisplayOnSysMsg, the
 * message service's callback, only stores text, colour and time in a ring of slots, and only while
 * capturing is on; ErrorDisplayPaint later makes the font strings, ages them and draws them in one
 * batch. Initialization must come before ErrorDisplayEnable, which otherwise does nothing. Hiding
 * stops the drawing but neither the capturing nor the ageing.
 */
#include "ErrorDisplay.h"

#include "Base/Handle.h"
#include "Gx/Font/GxuFont.h"
#include "Os/OsTime.h"
#include "SStr.h"
#include "Services/STOCK/ScrnStock.h"
#include "Services/Screen/Screen.h"
#include "Services/SysMsg/SysMsg.h"

using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {

#define ERROR_LINES 10u
#define ERROR_TEXT_CHARS 256u
#define ERROR_SHOW_MS 10000u
#define ERROR_GONE_MS 13000u
#define ERROR_LINE_STEP 0.025f
#define ERROR_FIRST_LINE 12
#define ERROR_STRING_FLAGS 0xF44u

struct ERRORLINE {
  uint32_t time;
  char text[ERROR_TEXT_CHARS];
  CGxString* string;
  CImVector color;
};

bool s_initialized = false;
bool s_capturing = false;
bool s_hidden = false;
// Set when a new message advances s_next, which moves the older lines up a row.
bool s_layoutChanged = false;
HLAYER s_layer = nullptr;
CGxStringBatch* s_batch = nullptr;
CGxFont* s_font = nullptr;
float s_fontHeight = 0.0f;
uint32_t s_next = 0;
ERRORLINE s_lines[ERROR_LINES] = {};
uint32_t (*s_clock)() = OsGetTickCount;

int32_t Paint(void* param, const RECTF* rect, const RECTF* visible, float elapsed) {
  ErrorDisplayPaint(visible);
  return 1;
}

// Without a batch, a font or a height the display stays off. The font is borrowed:
// ErrorDisplayDestroy does not release it.
void Start(CGxFont* font, float height) {
  if (s_initialized) return;
  s_batch = GxuFontCreateBatch();
  s_font = font;
  s_fontHeight = height;
  if (!s_batch || !s_font || s_fontHeight == 0.0f) {
    if (s_batch) GxuFontDestroyBatch(s_batch);
    s_batch = nullptr;
    return;
  }
  RECTF rect = {0.0f, 0.0f, 1.0f, 1.0f};
  ScrnLayerCreate(&rect, 10.0f, SCRNLAYER_NOOCCLUDE | SCRNLAYER_ORTHO | SCRNLAYER_FULLVIEWPORT, nullptr, Paint,
                  &s_layer);
  if (!s_layer) return;
  SysMsgSetCallback(ErrorDisplayOnSysMsg);
  s_initialized = true;
}

}  // namespace

void ErrorDisplayInitialize() {
  HTEXTFONT stock = ScrnStockGet(1);
  Start(stock ? TextBlockGetFontPtr(stock) : nullptr, ScrnStockGetHeight(1));
}

void ErrorDisplayInitializeWithFont(CGxFont* font, float fontHeight) { Start(font, fontHeight); }

void ErrorDisplayDestroy() {
  if (!s_initialized) return;
  s_initialized = false;
  s_capturing = false;
  // Cut off first, so no message lands in a slot being freed.
  SysMsgSetCallback(nullptr);
  for (ERRORLINE& line : s_lines) {
    if (line.string) GxuFontDestroyString(&line.string);
    line = ERRORLINE{};
  }
  s_next = 0;
  GxuFontDestroyBatch(s_batch);
  s_batch = nullptr;
  HandleRelease(s_layer);
  s_layer = nullptr;
}

void ErrorDisplayEnable() {
  if (!s_capturing && s_initialized && s_layer) s_capturing = true;
}

void ErrorDisplayDisable() { s_capturing = false; }

void ErrorDisplayShow() { s_hidden = false; }

void ErrorDisplayHide() { s_hidden = true; }

void ErrorDisplaySetClock(uint32_t (*clock)()) { s_clock = clock ? clock : OsGetTickCount; }

void ErrorDisplayOnSysMsg(const char* text, uint32_t severity) {
  if (!s_capturing) return;
  // s_next is the oldest slot, so the eleventh message replaces the first, whose string may still
  // be showing.
  ERRORLINE& line = s_lines[s_next];
  if (line.string) GxuFontDestroyString(&line.string);
  line.time = s_clock();
  SStrCopy(line.text, text ? text : "", sizeof(line.text));
  float r = 0.0f, g = 0.0f, b = 0.0f;
  SysMsgGetSeverityColor(severity, &r, &g, &b);
  line.color = CImVector(uint8_t(b * 255.0f), uint8_t(g * 255.0f), uint8_t(r * 255.0f), 255);
  s_next = (s_next + 1) % ERROR_LINES;
  s_layoutChanged = true;
}

void ErrorDisplayPaint(const RECTF* rect) {
  if (s_hidden || !s_initialized) return;
  uint32_t now = s_clock();
  for (uint32_t i = 0; i < ERROR_LINES; ++i) {
    // i runs from the oldest slot to the newest: row 0 lies 12 * 0.025 = 0.3 below the top, row 9
    // at 0.525. An empty slot still keeps its row.
    ERRORLINE& line = s_lines[(s_next + i) % ERROR_LINES];
    C3Vector position(rect->minx, rect->maxy - float(int32_t(i) + ERROR_FIRST_LINE) * ERROR_LINE_STEP, 0.0f);
    bool created = false;
    if (line.text[0]) {
      if (line.string) GxuFontDestroyString(&line.string);
      GxuFontCreateString(s_font, line.text, 0.0f, &position, 1.0f, s_fontHeight, 0.0f, &line.string, GxVJ_Top,
                          GxHJ_Center, ERROR_STRING_FLAGS, &line.color);
      // Emptied text marks the string as made, so the next paint does not make it again.
      line.text[0] = '\0';
      created = true;
    }
    if (!line.string) continue;
    // Unsigned subtraction stays right when the tick count wraps to 0.
    uint32_t age = now - line.time;
    if (age > ERROR_GONE_MS) {
      GxuFontDestroyString(&line.string);
      continue;
    }
    if (age > ERROR_SHOW_MS) {
      CImVector faded = line.color;
      // Falls from 2999 / 12 = 249 at 10001 ms to 0 at 13000, so the value fits a byte.
      faded.a = uint8_t((ERROR_GONE_MS - age) / 12);
      GxuFontSetStringColor(line.string, &faded);
    }
    if (s_layoutChanged && !created) GxuFontSetStringPosition(line.string, &position);
    GxuFontAddToBatch(s_batch, line.string);
  }
  GxuFontRenderBatch(s_batch);
  GxuFontClearBatch(s_batch);
  s_layoutChanged = false;
}

// 0 is the oldest slot and 9 the newest, as in the painting; null before a message's first paint
// and after it has expired.
CGxString* ErrorDisplayLine(uint32_t i) { return s_lines[(s_next + i) % ERROR_LINES].string; }
