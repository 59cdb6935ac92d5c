/*
 * Each paint of a screen layer collects the activity counters of the current period, passes them
 * to the sender unless paused and, while the display is on, turns them into averages, peaks and
 * lines of text. Values run from PerfGather to PerfSendSample and PerfAccumulate, and
 * PerfBuildLines then formats the stored statistics. Gathering ends the profiling period, so a
 * second gather sees only the activity since the first. The state is held in file-level variables
 * without a lock, so these functions belong on one thread. PerfInitialize has to come before the
 * first paint, since it creates both the layer and the text batch.
 */
#include "Services/PERF/Perf.h"

#include <cstring>

#include "Base/Activity.h"
#include "Gx/Font/GxuFont.h"
#include "Gx/GxApi/GxApi.h"
#include "Os/W32/OsSound.h"
#include "SErr.h"
#include "SStr.h"
#include "Services/STOCK/ScrnStock.h"
#include "Services/Screen/Screen.h"

using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {

struct PERFINFO {
  uint32_t perfId;
  const char* longName;
  const char* shortName;
};

// Indexed directly by counter id, so the order must match the ids. Short names are padded to four
// characters to keep the columns in line.
const PERFINFO s_perfInfo[PERF_COUNTERS] = {
    {0, "Events", "evnt"},
    {1, "Event Poll", "poll"},
    {2, "Event Net", "net "},
    {3, "Event Idle", "idle"},
    {4, "Event Paint", "pnt "},
    {5, "Animate", "anim"},
    {6, "Animation Event Handlers", "aevt"},
    {7, "Animation Done Handlers", "aseq"},
    {8, "Model", "modl"},
    {9, "Particle", "part"},
    {10, "Lighting", "lght"},
    {11, "Render", "rndr"},
    {12, "Object Manager", "omgr"},
    {13, "Frame Manager", "fmgr"},
    {14, "World", "wrld"},
    {15, "Sound", "snd "},
    {16, "Anim Sounds", "asnd"},
    {17, "Model Load", "mlod"},
    {18, "Texture Load", "tlod"},
    {19, "World Load", "wlod"},
    {20, "Midi Load", "midi"},
    {21, "Footprints", "foot"},
    {22, "Spells", "spel"},
    {23, "Perf Display", "perf"},
    {24, "Custom 0", "p0  "},
    {25, "Custom 1", "p1  "},
    {26, "Custom 2", "p2  "},
    {27, "Custom 3", "p3  "},
    {28, "Other", "othr"},
};

struct Mode {
  float (*get)(ACTIVITY);
  const char* name;
};
// PerfNextMode wraps after index 2, so a new mode needs its bound changed as well as this array.
const Mode s_modes[3] = {
    {ActivityGetMilliseconds, "ms per frame"},
    {ActivityGetPercent, "percentage CPU"},
    {ActivityGetRuns, "calls per frame"},
};

int32_t s_display = 0;
uint32_t s_mode = 0;
float s_average[PERF_COUNTERS];
float s_peak[PERF_COUNTERS];
// Frames left for which a peak is held before it starts to fall.
uint32_t s_hold[PERF_COUNTERS];
// The last eight values of each counter, as a ring; the mask 7 in PerfAccumulate relies on this
// length.
float s_history[PERF_COUNTERS][8];
uint32_t s_historyIndex = 0;
float s_totalAverage = 0.0f, s_totalPeak = 0.0f;
CGxStringBatch* s_batch = nullptr;
HLAYER s_layer = nullptr;
float s_fontHeight = 0.0f;
uint32_t s_paused = 0;
PERFCUSTOMLINEPROC s_customLine = nullptr;
void* s_customUser = nullptr;

int32_t PerfDisplayPaint(void*, const RECTF*, const RECTF* visible, float) {
  if (!s_display) {
    // With the display off the counters still go to the sender. While paused this path gathers
    // nothing, so the period runs on.
    if (!s_paused) {
      float v[PERF_COUNTERS];
      PerfGather(v);
      PerfSendSample(v);
    }
    return 1;
  }
  ActivityPush(ACTIVITY_PERF_DISPLAY);
  ActivityPop(ACTIVITY_PERF_DISPLAY);
  float v[PERF_COUNTERS];
  PerfGather(v);
  // Opened only after the gather has reset the period, so the cost of building and drawing the
  // text counts towards the next period's figures.
  ActivityPush(ACTIVITY_PERF_DISPLAY);
  // Pausing stops the sending only; the statistics on screen keep moving.
  if (!s_paused) PerfSendSample(v);
  PerfAccumulate(v);
  static char lines[PERF_LINES][512];
  PerfBuildLines(lines);
  HTEXTFONT stock = ScrnStockGet(1);
  // Without its font (a missing file was reported at start-up) the display draws nothing.
  CGxFont* font = stock ? TextBlockGetFontPtr(stock) : nullptr;
  if (font && s_batch) {
    CGxString* strings[PERF_LINES] = {};
    const CImVector yellow(0x00, 0xFF, 0xFF, 0xFF);
    for (uint32_t n = 0; n < PERF_LINES; ++n) {
      if (!lines[n][0]) continue;
      C3Vector pos(visible->minx, visible->maxy - float(n + 2) * 0.025f, 0.0f);
      GxuFontCreateString(font, lines[n], 0.0f, &pos, 1.0f, s_fontHeight, 0.0f, &strings[n], GxVJ_Middle, GxHJ_Left,
                          0x54, &yellow);
      GxuFontAddToBatch(s_batch, strings[n]);
    }
    GxuFontRenderBatch(s_batch);
    // The strings are destroyed only after the batch that refers to them has been rendered.
    for (CGxString*& s : strings) GxuFontDestroyString(&s);
  }
  ActivityPop(ACTIVITY_PERF_DISPLAY);
  return 1;
}

}  // namespace

void PerfInitialize() {
  // Catches a table entry out of place, which would put the wrong name beside a value.
  for (uint32_t i = 0; i < PERF_COUNTERS; ++i) BRASK_ASSERT(s_perfInfo[i].perfId == i);
  if (s_batch) GxuFontDestroyBatch(s_batch);
  s_batch = GxuFontCreateBatch();
  ScrnLayerCreate(nullptr, 2.0f, 0x3, nullptr, PerfDisplayPaint, &s_layer);
  s_fontHeight = ScrnStockGetHeight(1);
}

void PerfDestroy() {
  if (s_batch) GxuFontDestroyBatch(s_batch);
  // Cleared so that a second call does not destroy the batch again and a later paint skips the
  // text.
  s_batch = nullptr;
  if (s_layer) HandleRelease(s_layer);
  s_layer = nullptr;
}

void PerfSetDisplay(int32_t on) { s_display = on; }
int32_t PerfGetDisplay() { return s_display; }
uint32_t PerfGetMode() { return s_mode; }
const char* PerfGetModeName() { return s_modes[s_mode].name; }

void PerfNextMode() {
  s_mode = s_mode < 2 ? s_mode + 1 : 0;
  // The modes have different units, so averages must not mix milliseconds with percentages or call
  // counts.
  PerfResetValues();
}

void PerfResetValues() {
  memset(s_average, 0, sizeof(s_average));
  memset(s_history, 0, sizeof(s_history));
  s_historyIndex = 0;
}

void PerfResetValuesNow() { PerfResetValues(); }
// Only 0 and 1 are kept; a value of 2 or more counts as not paused.
void PerfSetPaused(uint32_t paused) { s_paused = paused >= 2 ? 0 : paused; }
uint32_t PerfGetPaused() { return s_paused; }

void PerfSetCustomLineCallback(PERFCUSTOMLINEPROC callback, void* user) {
  s_customLine = callback;
  s_customUser = user;
}

// Activity numbers follow a different order from the display's counters, so each is mapped by
// hand, and counter 0 is the sum of activities 3, 5 and 6. Together the assignments and the loop
// fill all 29 entries.
void PerfGather(float v[PERF_COUNTERS]) {
  auto g = [](int32_t a) { return s_modes[s_mode].get(ACTIVITY(a)); };
  v[5] = g(0), v[6] = g(1), v[7] = g(2);
  v[8] = g(13), v[9] = g(14), v[10] = g(12), v[11] = g(15);
  v[0] = (g(3) + g(5)) + g(6);
  v[1] = g(9), v[2] = g(7), v[3] = g(4), v[4] = g(8);
  v[12] = g(11), v[13] = g(10), v[15] = g(16), v[14] = g(17);
  // From here on the two orders run in step, two apart: activity 18 goes to counter 16 and
  // activity 30 to counter 28.
  for (int k = 0; k <= 12; ++k) v[16 + k] = g(18 + k);
  // Must follow the last read, as it starts a new period.
  ActivityResetPeriod();
}

void PerfSample() {
  float v[PERF_COUNTERS];
  PerfGather(v);
  PerfSendSample(v);
}

void PerfRenderBegin() { ActivityPush(ACTIVITY_RENDER); }
void PerfRenderEnd() { ActivityPop(ACTIVITY_RENDER); }
const char* PerfGetLongName(uint32_t id) { return id < PERF_COUNTERS ? s_perfInfo[id].longName : nullptr; }
const char* PerfGetShortName(uint32_t id) { return id < PERF_COUNTERS ? s_perfInfo[id].shortName : nullptr; }

void PerfAccumulate(const float v[PERF_COUNTERS]) {
  s_historyIndex = (s_historyIndex + 1) & 7;
  // The totals are rebuilt every frame. The total peak adds up the single peaks, which may come
  // from different frames.
  s_totalAverage = s_totalPeak = 0.0f;
  for (uint32_t i = 0; i < PERF_COUNTERS; ++i) {
    float x = v[i];
    if (x > s_peak[i]) {
      s_peak[i] = x;
      s_hold[i] = 64;
    } else if (s_hold[i]) {
      --s_hold[i];
    } else {
      // After the hold the peak drifts towards the current value: from 100 with a value of 0 it
      // falls to 90, then 81.
      s_peak[i] = 0.1f * x + 0.9f * s_peak[i];
    }
    s_history[i][s_historyIndex] = x;
    float sum = s_average[i];
    for (float h : s_history[i]) sum += h;
    s_average[i] = sum * 0.125f;
    s_totalAverage += s_average[i];
    s_totalPeak += s_peak[i];
  }
}

void PerfGetStats(uint32_t id, float* average, float* peak) {
  BRASK_ASSERT(id < PERF_COUNTERS);
  if (average) *average = s_average[id];
  if (peak) *peak = s_peak[id];
}

void PerfBuildLines(char lines[PERF_LINES][512]) {
  uint32_t c[15];
  // Counter 1 is not queried, and no line below uses it.
  for (uint32_t i = 0; i < 15; ++i) c[i] = i == 1 ? 0 : GxPerfCounterGet(i);
  uint32_t api = GxDevApi();
  const char* apiName = api == 0 ? "OpenGL" : api == 1 ? "Direct3D" : "<unknown 3D API>";
  // The heap enumeration reports no heaps on this platform: both memory figures are 0.
  double used = 0.0, reserved = 0.0;
  SStrPrintf(lines[0], 512, "%3u FPS, %5.1f/%5.1fMB mem,  Displaying: %s", c[0], used, reserved, PerfGetModeName());
  SStrPrintf(lines[1], 512, "%2u batches, %5u verts, %5u prims, %s", c[4], c[2], c[3], apiName);
  SStrPrintf(lines[2], 512, "%6u VB, %6u IB, %6u AGP, %6u BUS", c[11], c[12], c[13], c[14]);
  SStrPrintf(lines[3], 512, "tex:%3u, %4.2fMB   ren:%3u, %3.3fMB   upd:%3u, %2.4fMB", c[5], c[6] / 1048576.0, c[9],
             c[10] / 1048576.0, c[7], c[8] / 1048576.0);
  SStrPrintf(lines[4], 512, "sound CPU %d%%", OsSoundGetCPUUsage());
  for (uint32_t line = 0; line < 8; ++line) {
    char* out = lines[5 + line];
    out[0] = 0;
    for (uint32_t k = 0; k < 4; ++k) {
      uint32_t i = line * 4 + k;
      // Eight lines of four make 32 places for 29 counters, so the last line stops after counter
      // 28.
      if (i >= PERF_COUNTERS) break;
      char entry[96];
      // A peak above 100 puts the name in red through colour codes in the text. Both formats take
      // the same arguments in the same order.
      SStrPrintf(entry, sizeof(entry), s_peak[i] > 100.0f ? "%4.1f |cffff0000%s @%4.0f|r, " : "%4.1f %s @%4.0f, ",
                 double(s_average[i]), s_perfInfo[i].shortName, double(s_peak[i]));
      SStrAppend(out, entry, 512);
    }
  }
  SStrPrintf(lines[13], 512, "%4.1f totl @%4.0f,", double(s_totalAverage), double(s_totalPeak));
  // Emptied first, so without a callback the paint finds an empty line and skips it.
  lines[14][0] = 0;
  if (s_customLine) s_customLine(lines[14], 512, s_customUser);
}
