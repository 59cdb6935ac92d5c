/*
 * Slides the console panel in and out and turns input into console edits, resizing and selection.
 * g_console.bottom is the panel's lower edge in screen heights, 1.0 being off the top; OnIdle
 * moves it towards a target set by the open state and g_console.height. Key and character handlers
 * hand what they take to ConsoleText, mouse handlers resize the panel or mark a line, and the two
 * paint callbacks draw from the same state. A handler returns 0 to keep an event and 1 to pass it
 * on. ConsoleInitialize must run on the thread that handles the events, as it makes that thread
 * the text's main thread.
 */
#include "ConsoleWindow.h"

#include "Base/Handle.h"
#include "Base/ScreenUnits.h"
#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "ConsoleText.h"
#include "ConsoleWindowInternal.h"
#include "Evt/EvtApi.h"
#include "Evt/EvtInput.h"
#include "Gx/Font/GxuFont.h"
#include "Gx/GxApi/GxApi.h"
#include "SStr.h"
#include "Services/PERF/Perf.h"
#include "Services/Screen/Screen.h"

using NQuorrel::C3Vector;
using NQuorrel::CImVector;

CONSOLESETTINGS g_console;

namespace {

// In screen heights per second: a panel 0.2 high opens in 0.2 / 5 = 0.04 s.
#define SLIDE_SPEED 5.0f
// Fraction of a font height above the bottom edge: PaintText leaves this strip free under the
// input line, and OnMouseDown takes a press in it as the start of a resize.
#define DRAG_BAND 0.75f
#define CONSOLE_PRIORITY 7.0f

HLAYER s_background = nullptr;
HLAYER s_text = nullptr;

// Looked up on each use, since the font commands can swap the handle between calls; null when no
// font could be made.
CGxFont* Font() { return g_console.font ? TextBlockGetFontPtr(g_console.font) : nullptr; }

// The position is a placeholder that PaintText replaces before drawing. Height, flags and colour
// are read from g_console now, so a later change to them needs the string rebuilt or recoloured.
// The modulo keeps the index in the table: class 11 uses entry 11 % 9 = 2.
void* CreateString(const char* text, uint32_t colorClass) {
  CGxFont* font = Font();
  if (!font) return nullptr;
  C3Vector position(0.0f, 0.0f, 0.0f);
  CGxString* string = nullptr;
  GxuFontCreateString(font, text, g_console.fontHeight, &position, 1.0f, g_console.fontHeight, 0.0f, &string,
                      GxVJ_Bottom, GxHJ_Left, g_console.fontFlags, &g_console.colors[colorClass % CONSOLE_COLORS]);
  return string;
}

void DestroyString(void* string) {
  CGxString* s = static_cast<CGxString*>(string);
  GxuFontDestroyString(&s);
}

// The corners go in strip order, not around the edge. Blending and lighting are up to the caller.
void Quad(float x0, float y0, float x1, float y1, CImVector color) {
  GxPrimBegin(GxPrim_TriangleStrip);
  GxPrimColor(color);
  GxPrimVertex(C3Vector(x0, y0, 0.0f));
  GxPrimVertex(C3Vector(x1, y0, 0.0f));
  GxPrimVertex(C3Vector(x0, y1, 0.0f));
  GxPrimVertex(C3Vector(x1, y1, 0.0f));
  GxPrimEnd();
}

RECTF Rect() { return RECTF{0.0f, g_console.bottom, 1.0f, 1.0f}; }

int32_t PaintBackground(void* param, const RECTF* rect, const RECTF* visible, float elapsed) {
  if (g_console.bottom >= 1.0f) return 1;
  GxRsPush();
  GxRsSet(GxRs_Lighting, 0);
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
  Quad(0.0f, g_console.bottom, 1.0f, 1.0f, g_console.colors[BACKGROUND_COLOR]);
  if (ConsoleTextSelection()->state != 0)
    Quad(g_console.highlight[0], g_console.highlight[1], g_console.highlight[2], g_console.highlight[3],
         g_console.colors[HIGHLIGHT_COLOR]);
  GxRsPop();
  return 1;
}

int32_t PaintText(void* param, const RECTF* rect, const RECTF* visible, float elapsed) {
  if (g_console.bottom >= 1.0f) return 1;
  ConsoleTextFlush();
  CGxFont* font = Font();
  // Creates the input line if a clear removed it, so input is not null below and the view has a
  // line to start from.
  CONSOLELINE* input = ConsoleTextInput();
  float h = g_console.fontHeight;
  float y = g_console.bottom + DRAG_BAND * h;
  if (font) {
    C3Vector position(0.0f, y, 0.0f);
    GxuFontRenderText(font, input->text.c_str(), h, &position, &g_console.colors[INPUT_COLOR], 1.0f, h, GxVJ_Bottom,
                      GxHJ_Left, g_console.fontFlags, 0.0f);
    float extent = 0.0f;
    // Measuring just the characters before the cursor gives the caret's x; the caret itself is two
    // pixels wide.
    GxuFontGetTextExtent(font, input->text.c_str(), input->cursor, h, &extent, 0.0f, g_console.fontFlags);
    GxRsPush();
    GxRsSet(GxRs_Lighting, 0);
    Quad(extent, y, extent + 2.0f * g_console.pixelX, y + h, g_console.colors[INPUT_COLOR]);
    GxRsPop();
  }
  y += h;
  for (CONSOLELINE* line = ConsoleTextView(); line && y < 1.0f; line = line->next) {
    // The input line was already drawn in its fixed place, so it takes no row here, even when the
    // view starts at it.
    if (line == input) continue;
    // A line without a prepared string (its font could not be made) is skipped.
    if (line->fontString) {
      C3Vector position(0.0f, y, 0.0f);
      CGxString* string = static_cast<CGxString*>(line->fontString);
      GxuFontSetStringPosition(string, &position);
      GxuFontAddToGlobalBatch(string);
    }
    y += h;
  }
  GxuFontRenderGlobalBatch();
  return 1;
}

bool KeyHeld() { return EventIsKeyDown(g_console.key); }

// The console key types a character of its own right after its key-down (and after
// each repeat); it belongs to the console, not to the text box with the focus.
// Another key's key-down, or the console key's key-up, ends the wait, so a console
// key that types nothing never swallows a later key's character.
bool s_swallowChar = false;

int32_t OnKeyDown(const void* data, void* param) {
  const EVENT_DATA_KEY* key = static_cast<const EVENT_DATA_KEY*>(data);
  s_swallowChar = key->key == g_console.key;
  if (s_swallowChar) {
    ConsoleTextSetOpen(!ConsoleTextIsOpen());
    return 0;
  }
  if (KeyHeld() || !ConsoleTextIsOpen()) return 1;
  ConsoleTextKey(key->key, key->metaKeyState, false);
  ConsoleTextAfterKey(key->key, key->metaKeyState);
  return 0;
}

int32_t OnKeyRepeat(const void* data, void* param) {
  const EVENT_DATA_KEY* key = static_cast<const EVENT_DATA_KEY*>(data);
  s_swallowChar = key->key == g_console.key;
  if (s_swallowChar) {
    ConsoleTextSetOpen(!ConsoleTextIsOpen());
    return 0;
  }
  if (KeyHeld() || !ConsoleTextIsOpen()) return 1;
  ConsoleTextKey(key->key, key->metaKeyState, true);
  ConsoleTextAfterKey(key->key, key->metaKeyState);
  return 0;
}

// The console key's key-up follows its key-down to the console, open or closed.
int32_t OnKeyUp(const void* data, void* param) {
  if (static_cast<const EVENT_DATA_KEY*>(data)->key == g_console.key) {
    s_swallowChar = false;
    return 0;
  }
  return ConsoleTextIsOpen() ? 0 : 1;
}

int32_t OnChar(const void* data, void* param) {
  if (s_swallowChar) {
    s_swallowChar = false;
    return 0;
  }
  if (KeyHeld() || !ConsoleTextIsOpen()) return 1;
  ConsoleTextChar(static_cast<const EVENT_DATA_CHAR*>(data)->ch);
  return 0;
}

// Characters of the selected text within [lo, hi] of the screen width.
void Extents() {
  CONSOLESELECTION* selection = ConsoleTextSelection();
  float lo = g_console.selectStartX, hi = g_console.selectEndX;
  // A drag to the left ends below its start. Only the local copies are swapped, so the press point
  // stays put if the drag turns back.
  if (lo > hi) lo = g_console.selectEndX, hi = g_console.selectStartX;
  if (lo < 0.0f) lo = 0.0f;
  if (hi > 1.0f) hi = 1.0f;
  CGxFont* font = Font();
  if (!font) return;
  uint32_t length = SStrLen(selection->text);
  float width = 0.0f;
  uint32_t count = GxuFontGetMaxCharsWithinWidth(font, selection->text, g_console.fontHeight, lo, length, &width, 0.0f,
                                                 g_console.fontFlags);
  // The last character that fits before lo is taken in as well: 5 that fit give start 4. None give
  // 0, where count - 1 would wrap.
  selection->start = count ? count - 1 : 0;
  g_console.highlight[0] = width < 0.015f ? 0.0f : width;
  selection->end = GxuFontGetMaxCharsWithinWidth(font, selection->text, g_console.fontHeight, hi, length, &width, 0.0f,
                                                 g_console.fontFlags);
  g_console.highlight[2] = width;
}

int32_t OnMouseDown(const void* data, void* param) {
  const EVENT_DATA_MOUSE* mouse = static_cast<const EVENT_DATA_MOUSE*>(data);
  if (KeyHeld() || !ConsoleTextIsOpen() || mouse->y < 1.0f - g_console.height) return 1;
  ConsoleTextFlush();
  ConsoleTextClearSelection();
  float h = g_console.fontHeight;
  if (mouse->y < g_console.bottom + DRAG_BAND * h) {
    g_console.dragging = true;
    return 0;
  }
  // Bands of one font height from the bottom edge: the input line, then the view on.
  int32_t band = int32_t((mouse->y - g_console.bottom) / h);
  // Must precede ConsoleTextView: a newly created input line becomes the view line.
  CONSOLELINE* input = ConsoleTextInput();
  CONSOLELINE* line = input;
  if (band > 0) {
    line = ConsoleTextView();
    if (line == input) line = line->next;
    // With bottom 0.8 and font height 0.02, a press at y 0.85 gives band int(2.5) = 2: one step
    // past the first finished line in view, highlighted from 0.84 to 0.86. Above the oldest line
    // the walk ends at null and no selection starts.
    for (int32_t i = 1; line && i < band; ++i) line = line->next;
  }
  CONSOLESELECTION* selection = ConsoleTextSelection();
  if (!line) return 0;
  // A copy, so the selection does not depend on the line staying alive; text beyond 127 characters
  // is cut.
  SStrCopy(selection->text, line->text.c_str(), sizeof(selection->text));
  g_console.highlight[1] = g_console.bottom + band * h;
  g_console.highlight[3] = g_console.highlight[1] + h;
  g_console.selectStartX = g_console.selectEndX = mouse->x;
  selection->state = 1;
  Extents();
  return 0;
}

int32_t OnMouseMove(const void* data, void* param) {
  const EVENT_DATA_MOUSE* mouse = static_cast<const EVENT_DATA_MOUSE*>(data);
  if (KeyHeld() || !ConsoleTextIsOpen()) return 1;
  if (g_console.dragging) {
    // Only the target changes here; OnIdle then puts the edge there at once instead of sliding.
    // One font height is the least, so the panel keeps an edge to grab.
    float height = 1.0f - mouse->y;
    g_console.height = height < g_console.fontHeight ? g_console.fontHeight : height;
    return 1;
  }
  if (mouse->y < 1.0f - g_console.height) return 1;
  g_console.selectEndX = mouse->x;
  if (ConsoleTextSelection()->state == 1) Extents();
  return 1;
}

int32_t OnMouseUp(const void* data, void* param) {
  if (KeyHeld() || !ConsoleTextIsOpen()) return 1;
  if (ConsoleTextSelection()->state == 1) ConsoleTextSelection()->state = 2;
  g_console.dragging = false;
  return 1;
}

int32_t OnIdle(const void* data, void* param) {
  float elapsed = static_cast<const EVENT_DATA_IDLE*>(data)->elapsedSec;
  ConsoleTextFlush();
  float target = ConsoleTextIsOpen() ? 1.0f - g_console.height : 1.0f;
  // A console taller than the screen, such as 60 lines of 0.02, would put the edge at -0.2; it
  // stops at 0.
  if (target < 0.0f) target = 0.0f;
  if (target > 1.0f) target = 1.0f;
  if (g_console.repeatCount > 0 && g_console.repeat[0]) {
    // Counted down before the call, because the command may itself set or end the repetition. A
    // panel height set by the command counts from the next idle event, as target is already
    // computed.
    --g_console.repeatCount;
    ConsoleCommandExecute(g_console.repeat, false);
  }
  if (g_console.bottom == target) return 1;
  if (g_console.dragging) {
    g_console.bottom = target;
  } else if (g_console.bottom < target) {
    g_console.bottom += elapsed * SLIDE_SPEED;
    if (g_console.bottom > target) g_console.bottom = target;
  } else {
    g_console.bottom -= elapsed * SLIDE_SPEED;
    if (g_console.bottom < target) g_console.bottom = target;
  }
  RECTF rect = Rect();
  ScrnLayerSetRect(s_background, &rect);
  ScrnLayerSetRect(s_text, &rect);
  return 1;
}

int32_t OnCloseRequest(uintptr_t param) {
  EventPostCloseCurrent();
  return 1;
}

struct HANDLER {
  int32_t id;
  EVENTHANDLERFUNC handler;
};

const HANDLER s_handlers[] = {
    {EVENT_ID_CHAR, OnChar},
    {EVENT_ID_IDLE, OnIdle},
    {EVENT_ID_KEYDOWN, OnKeyDown},
    {EVENT_ID_KEYUP, OnKeyUp},
    {EVENT_ID_KEYDOWN_REPEATING, OnKeyRepeat},
    {EVENT_ID_MOUSEDOWN, OnMouseDown},
    {EVENT_ID_MOUSEMOVE, OnMouseMove},
    {EVENT_ID_MOUSEUP, OnMouseUp},
};

void WriteLine(const char* text, uint32_t colorClass) { ConsoleTextWrite(text, colorClass); }

}  // namespace

HTEXTFONT ConsoleMakeFont(const char* name, float height) {
  return TextBlockGenerateFont(name, 0, ScreenNormToDiagonalY(height));
}

void ConsoleDefaultColors() {
  const uint32_t argb[CONSOLE_COLORS] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFF808080, 0xFFFF0000, 0xFFFFFF00,
                                         0xFFFFFFFF, 0xFFFFFFFF, 0x80FFFFFF, 0xC0000000};
  // Entries are 0xAARRGGBB while CImVector takes blue, green, red, alpha: 0xFFFF0000 becomes (0,
  // 0, 255, 255), opaque red.
  for (uint32_t i = 0; i < CONSOLE_COLORS; ++i)
    g_console.colors[i] =
        CImVector(uint8_t(argb[i]), uint8_t(argb[i] >> 8), uint8_t(argb[i] >> 16), uint8_t(argb[i] >> 24));
}

// Recolours in place, without rebuilding strings. Lines that have none are skipped, since
// CreateString reads the colour table when it makes theirs.
void ConsoleRecolor(uint32_t colorClass) {
  for (CONSOLELINE* line = ConsoleTextNewest(); line; line = line->next)
    if (line->colorClass == colorClass && line->fontString)
      GxuFontSetStringColor(static_cast<CGxString*>(line->fontString), &g_console.colors[colorClass]);
}

const CONSOLETEXTHOOKS* ConsoleWindowTextHooks() {
  static const CONSOLETEXTHOOKS s_procs = {CreateString, DestroyString};
  return &s_procs;
}

// Order matters: the settings and font come first because prepared lines need them, the text
// before the layers and handlers that read it, and the write handler before "ver", so that what
// the command writes lands in the console.
void ConsoleInitialize() {
  g_console = CONSOLESETTINGS{};
  SStrCopy(g_console.fontName, CONSOLE_DEFAULT_FONT, sizeof(g_console.fontName));
  g_console.fontHeight = CONSOLE_DEFAULT_HEIGHT;
  g_console.lines = CONSOLE_DEFAULT_LINES;
  g_console.height = CONSOLE_DEFAULT_LINES * CONSOLE_DEFAULT_HEIGHT;
  g_console.fontFlags = 8;
  g_console.key = 256;
  s_swallowChar = false;
  g_console.highlight[2] = g_console.highlight[3] = 1.0f;
  ConsoleDefaultColors();
  CGxRect window;
  GxDevWindowRect(&window);
  float width = window.maxX - window.minX, height = window.maxY - window.minY;
  g_console.pixelX = width > 0.0f ? 1.0f / width : 1.0f;
  g_console.pixelY = height > 0.0f ? 1.0f / height : 1.0f;
  g_console.font = ConsoleMakeFont(g_console.fontName, g_console.fontHeight);

  ConsoleTextInitialize();
  RECTF rect = Rect();
  ScrnLayerCreate(&rect, 6.0f, SCRNLAYER_NOOCCLUDE | SCRNLAYER_ORTHO, nullptr, PaintBackground, &s_background);
  ScrnLayerCreate(&rect, 7.0f, SCRNLAYER_NOOCCLUDE | SCRNLAYER_ORTHO, nullptr, PaintText, &s_text);
  PerfSetDisplay(0);
  for (const HANDLER& h : s_handlers) EventRegisterEx(h.id, h.handler, nullptr, CONSOLE_PRIORITY);
  ConsoleRegisterWindowCommands();
  EvtInputSetCloseHook(OnCloseRequest, 0);
  ConsoleSetWriteHandler(WriteLine);
  ConsoleCommandExecute("ver", true);
}

// Writing and input are cut off before the lines go, and the lines go before the font their
// strings were made with. Handles are nulled so that they are not released twice.
void ConsoleDestroy() {
  ConsoleSetWriteHandler(nullptr);
  EvtInputSetCloseHook(nullptr, 0);
  for (const HANDLER& h : s_handlers) EventUnregister(h.id, h.handler);
  ConsoleUnregisterWindowCommands();
  ConsoleTextDestroy();
  if (g_console.font) HandleRelease(g_console.font);
  g_console.font = nullptr;
  if (s_background) HandleRelease(s_background);
  if (s_text) HandleRelease(s_text);
  s_background = s_text = nullptr;
}

void ConsoleSetKey(uint32_t key) { g_console.key = key; }

// Input text, background and highlight follow at the next paint, since they read the table while
// drawing.
void ConsoleSetColor(uint32_t colorClass, CImVector color) {
  if (colorClass < CONSOLE_COLORS) g_console.colors[colorClass] = color;
}

float ConsoleGetFontHeight() { return g_console.fontHeight; }
float ConsoleGetHeight() { return g_console.height; }
float ConsoleGetBottom() { return g_console.bottom; }
const char* ConsoleGetFontName() { return g_console.fontName; }
bool ConsoleIsOpen() { return ConsoleTextIsOpen(); }
