/*
 * Classifies the machine and turns the result into default video settings. Detection picks a
 * processor class and a row of the video-card table, compares both with the indexes kept in the
 * registry, and leaves a record that points into the tables. The defaults are then built from that
 * record: the row gives a coarse level, and for some settings the processor class refines it.
 * Console variables are written last, from g_hardwareDefaults, so detecting, building and applying
 * must run in that order. The file-level state holds the table source, the card detector and the
 * outcome of the last detection.
 */
#include "ClientHardware.h"

#include <cstdio>

#include "ClientDBRecords.h"
#include "ClientHardwarePci.h"
#include "ConsoleVar.h"
#include "Gx/GxApi/GxApi.h"
#include "KelClientDB.h"
#include "Os/OsSystem.h"
#include "Os/OsTime.h"
#include "SReg.h"
#include "SStr.h"

HWINFO g_hardwareInfo;
HWDEFAULTS g_hardwareDefaults;

namespace {

const char s_regKey[] = "Kelvoran\\Client";

// One row for each processor class. The slower class adds 0 and the faster adds 1 to an index,
// which selects the lower or upper entry of a pair in the tables below.
const int32_t s_cpuRows[2][HW_NUM_CPU_COLUMNS] = {{0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}};

// Eight entries are four row levels with two processor classes each. A row level of 2 on the
// faster class gives 1 + 2 * 2 = 5, so a far clip of 400.
const float s_farclip[8] = {200, 250, 300, 350, 350, 400, 450, 500};
const float s_lodDist[4] = {80, 80, 100, 100};
const int32_t s_frillDensity[4] = {8, 12, 16, 24};
const uint8_t s_doodadAnim[4] = {0, 0, 0, 1};
const int32_t s_waterLOD[4] = {0, 0, 0, 1};
const float s_particleDensity[8] = {0.3f, 0.4f, 0.5f, 0.6f, 0.9f, 1.0f, 1.0f, 1.0f};
const float s_unitDrawDist[8] = {35, 50, 50, 75, 75, 300, 300, 300};
const float s_smallCull[8] = {0.08f, 0.08f, 0.07f, 0.07f, 0.07f, 0.07f, 0.04f, 0.04f};
const float s_distCull[8] = {350, 350, 400, 400, 450, 450, 500, 500};

// Entry 0 is also the format used when there is no video row, so it has to stay the most modest
// one.
const CGxFormat s_formats[HW_NUM_FORMATS] = {
    {false, {640, 480}, CGxFormat::Fmt_Rgb565, CGxFormat::Fmt_Ds160, 60, true, true, false},
    {false, {800, 600}, CGxFormat::Fmt_Rgb565, CGxFormat::Fmt_Ds160, 60, true, true, false},
    {false, {640, 480}, CGxFormat::Fmt_ArgbX888, CGxFormat::Fmt_Ds24X, 60, true, true, false},
    {false, {800, 600}, CGxFormat::Fmt_ArgbX888, CGxFormat::Fmt_Ds24X, 60, true, true, false},
    {false, {1024, 768}, CGxFormat::Fmt_ArgbX888, CGxFormat::Fmt_Ds24X, 60, true, true, false},
    {false, {1280, 1024}, CGxFormat::Fmt_ArgbX888, CGxFormat::Fmt_Ds24X, 60, true, true, false},
    {false, {1600, 1200}, CGxFormat::Fmt_ArgbX888, CGxFormat::Fmt_Ds24X, 60, true, true, false},
};

// The table stays loaded for the whole run; the record points into it.
KelClientDB<VideoHardwareRec> s_videoHardwareDB;
// Set before the load, so a table that fails to load is not tried again on a later detection.
bool s_tableLoadTried = false;
const VideoHardwareRec* s_givenRows = nullptr;
int32_t s_givenCount = 0;
bool s_detected = false;
bool s_firstDetection = false;
HWPCIDETECT s_pciDetect = OsPciFindDisplay;

// The row values come from outside data: an index is clamped to its table rather
// than trusted, and computed wide so that no value can overflow.
template <class T, uint32_t N>
const T& Pick(const T (&table)[N], int64_t index) {
  // In an eight-entry table an index of 11 becomes 7 and one of -3 becomes 0. The reference
  // returned points into the table itself, which lets m_format keep the address of an entry.
  if (index < 0) index = 0;
  if (index >= int64_t(N)) index = N - 1;
  return table[index];
}

// Combined index cN + 2 * V[k] of the eight-entry tables.
int64_t Level(int32_t cpuValue, int32_t rowValue) { return int64_t(cpuValue) + 2 * int64_t(rowValue); }

// The first matching row wins, so the order of the table decides between duplicates. With a count
// of 0 or 1 nothing is compared and the result is 0.
int32_t FindRow(const VideoHardwareRec* rows, int32_t count, uint32_t vendor, uint32_t device) {
  // Row 0 is never matched: its position means "not found".
  for (int32_t i = 1; i < count; ++i)
    if (uint32_t(rows[i].m_vendorID) == vendor && uint32_t(rows[i].m_deviceID) == device) return i;
  return 0;
}

// True when the classification differs from the recorded one; the current one is
// recorded either way.
bool RegistryCheck(const HWINFO& info) {
  const char* const names[4] = {"HWCpuIdx", "HWMemIdx", "HWVideoIdx", "HWSoundIdx"};
  const int32_t current[4] = {int32_t(info.m_cpuIdx), int32_t(info.m_memIdx), int32_t(info.m_videoIdx),
                              int32_t(info.m_soundIdx)};
  bool changed = false;
  bool differs = false;
  s_firstDetection = false;
  for (uint32_t i = 0; i < 4; ++i) {
    int32_t stored = 0;
    // One missing value is enough to count as a first start: the defaults are due without a
    // question, and the remaining values need no reading.
    if (!SRegLoadValue(s_regKey, names[i], 0, &stored)) {
      changed = true;
      s_firstDetection = true;
      break;
    }
    if (stored != current[i]) differs = true;
  }
  // The player is asked only when all four values were recorded and at least one differs.
  // Declining leaves changed false.
  if (!changed && differs) {
    // A result of 0 is "yes".
    changed = OsMessageBox(nullptr, OsMessageBoxStyle(1), "Hardware changed.  Reload default settings?", "") == 0;
  }
  // Saved even when the player declines, so the same hardware does not raise the question again at
  // the next start.
  for (uint32_t i = 0; i < 4; ++i) SRegSaveValue(s_regKey, names[i], 0, current[i]);
  return changed;
}

void SetVar(const char* name, const char* value) {
  if (CVar* var = CVar_LookupRegistered(name)) CVar_Set(var, value, true, false, false);
}

void SetVarInt(const char* name, int32_t value) {
  char text[32];
  SStrPrintf(text, sizeof(text), "%d", value);
  SetVar(name, text);
}

// Six decimals are written, so 0.08 becomes "0.080000" and 350 becomes "350.000000".
void SetVarFloat(const char* name, float value) {
  char text[32];
  SStrPrintf(text, sizeof(text), "%f", double(value));
  SetVar(name, text);
}

}  // namespace

// The previous detector is returned so that a caller can put it back. It is never null, because
// null is replaced by the bus scan here.
HWPCIDETECT HardwareSetPciDetect(HWPCIDETECT detect) {
  HWPCIDETECT previous = s_pciDetect;
  s_pciDetect = detect ? detect : OsPciFindDisplay;
  return previous;
}

void HardwareSetVideoTable(const VideoHardwareRec* rows, int32_t count) {
  s_givenRows = rows;
  s_givenCount = rows ? count : 0;
}

// Rows handed in take precedence over the table file, which is then not loaded at all.
void DetectHardware(HWINFO* info, bool* changed) {
  if (s_givenRows) {
    DetectHardwareRows(s_givenRows, s_givenCount, info, changed);
    return;
  }
  if (!s_tableLoadTried) {
    s_tableLoadTried = true;
    s_videoHardwareDB.Load();
  }
  // The address of record 0 serves as the start of an array, which DetectHardwareRows indexes up
  // to the record count.
  DetectHardwareRows(s_videoHardwareDB.GetRecordByIndex(0), s_videoHardwareDB.GetNumRecords(), info, changed);
}

void DetectHardwareRows(const VideoHardwareRec* rows, int32_t count, HWINFO* info, bool* changed) {
  BRASK_VALIDATE(info, "info");
  BRASK_VALIDATE(changed, "changed");
  if (!rows) count = 0;
  *info = HWINFO{};
  // A frequency of 2,400,000,000 ticks a second scales to 2400 and gives class 1; one of
  // 1,000,000,000 gives class 0.
  info->m_cpuIdx = double(OsGetTimeFrequency()) * 0.000001 > 1500.0 ? 1 : 0;

  uint16_t vendor = 0, device = 0;
  if (s_pciDetect(&vendor, &device)) {
    info->m_videoIdx = uint32_t(FindRow(rows, count, vendor, device));
    // Index 0 means that no row matched. The report needs both ids, so a card with a zero id goes
    // straight to the fallback.
    if (info->m_videoIdx == 0 && vendor != 0 && device != 0) HardwareReportUnlistedCard(vendor, device);
  }
  // An unlisted or undetected card is looked up again as vendor 0xFFFF and device 0, the latter
  // set by the fallback. The real vendor id is kept aside for the warning, since vendor is
  // overwritten first.
  if (info->m_videoIdx == 0) {
    uint16_t cardVendor = vendor;
    vendor = 0xFFFF;
    HardwarePciDetectFallback(cardVendor, &device);
    info->m_videoIdx = uint32_t(FindRow(rows, count, vendor, device));
  }
  // After the fallback these are the substitute ids 0xFFFF and 0, not those of the card.
  info->m_videoVendorID = vendor;
  info->m_videoDeviceID = device;
  info->m_soundIdx = 0;
  info->m_cpuRow = s_cpuRows[info->m_cpuIdx];
  // If both lookups fail, the index is 0 and a table with rows still supplies row 0; an empty
  // table gives null, which the builders below handle.
  info->m_videoRow = int32_t(info->m_videoIdx) < count ? &rows[info->m_videoIdx] : nullptr;

  *changed = RegistryCheck(*info);
  s_detected = true;

  GxLog("DetectHardware():");
  GxLog("\tcpuIdx: %d", int32_t(info->m_cpuIdx));
  GxLog("\tvideoIdx: %d", int32_t(info->m_videoIdx));
  GxLog("\tsoundIdx: %d", int32_t(info->m_soundIdx));
  GxLog("\tmemIdx: %d", int32_t(info->m_memIdx));
}

const CGxFormat& HardwareRecommendedFormat(int32_t index) { return Pick(s_formats, index); }

// Sets the format and leaves the other defaults alone. ConsoleDeviceInitialize takes this path
// when no defaults are to be applied, because device creation reads m_format in either case.
void HardwareSetRecommendedFormat(HWDEFAULTS* defaults, const HWINFO* info) {
  BRASK_VALIDATE(defaults, "defaults");
  BRASK_VALIDATE(info, "info");
  defaults->m_format = &HardwareRecommendedFormat(info->m_videoRow ? info->m_videoRow->m_formatIdx : 0);
}

void HardwareBuildDefaults(HWDEFAULTS* defaults, const HWINFO* info) {
  BRASK_VALIDATE(defaults, "defaults");
  BRASK_VALIDATE(info, "info");
  // Without a row (an empty or short table) every level is the lowest one.
  VideoHardwareRec none{};
  const VideoHardwareRec& v = info->m_videoRow ? *info->m_videoRow : none;
  const int32_t* c = info->m_cpuRow ? info->m_cpuRow : s_cpuRows[0];
  *defaults = HWDEFAULTS{};
  defaults->m_farclip = Pick(s_farclip, Level(c[0], v.m_farclipIdx));
  defaults->m_lodDist = Pick(s_lodDist, v.m_lodDistIdx);
  defaults->m_terrainMipLevel = v.m_terrainMipLevel;
  defaults->m_frillDensity = Pick(s_frillDensity, v.m_frillIdx);
  defaults->m_fullAlpha = v.m_fullAlpha;
  // Only the last entry is 1. A row index of 1 reaches it with the faster class (2 + 1 = 3) but
  // not with the slower (2); from a row index of 2 on, clamping reaches it with both.
  defaults->m_doodadAnim = Pick(s_doodadAnim, 2 * int64_t(v.m_doodadAnimIdx) + c[1]);
  defaults->m_trilinear = v.m_trilinear != 0;
  defaults->m_maxLights = v.m_maxLights;
  defaults->m_specular = v.m_specular != 0;
  defaults->m_waterLOD = Pick(s_waterLOD, Level(c[2], v.m_waterLodIdx));
  defaults->m_particleDensity = Pick(s_particleDensity, Level(c[3], v.m_particleIdx));
  defaults->m_unitDrawDist = Pick(s_unitDrawDist, Level(c[5], v.m_unitDrawDistIdx));
  // Both culling values share one processor column and one row index, so they move together: level
  // 3 on the faster class gives 0.04 and 500.
  defaults->m_smallCull = Pick(s_smallCull, Level(c[4], v.m_cullIdx));
  defaults->m_distCull = Pick(s_distCull, Level(c[4], v.m_cullIdx));
  defaults->m_format = &HardwareRecommendedFormat(v.m_formatIdx);
  defaults->m_baseMip = v.m_baseMipLevel;
}

// Runs after the video variables are registered, since SetVar passes over unknown names. The
// format is not written here; the device start sets its variables separately.
void ConsoleApplyHardwareDefaults() {
  const HWDEFAULTS& d = g_hardwareDefaults;
  SetVarFloat("farclip", d.m_farclip);
  SetVarFloat("lodDist", d.m_lodDist);
  // One table value drives both the shadow and the alpha level, as the specular flag below also
  // decides pixelShaders.
  SetVarInt("shadowLevel", d.m_terrainMipLevel);
  SetVarInt("alphaLevel", d.m_terrainMipLevel);
  SetVarInt("frillDensity", d.m_frillDensity);
  SetVarInt("fullAlpha", d.m_fullAlpha);
  SetVar("doodadAnim", d.m_doodadAnim ? "1" : "0");
  SetVar("trilinear", d.m_trilinear ? "1" : "0");
  SetVarInt("MaxLights", d.m_maxLights);
  SetVar("pixelShaders", d.m_specular ? "1" : "0");
  SetVar("specular", d.m_specular ? "1" : "0");
  SetVarInt("waterLOD", d.m_waterLOD);
  SetVarFloat("particleDensity", d.m_particleDensity);
  SetVarFloat("unitDrawDist", d.m_unitDrawDist);
  SetVarFloat("SmallCull", d.m_smallCull);
  SetVarFloat("DistCull", d.m_distCull);
  SetVarInt("baseMip", d.m_baseMip);
}

bool HardwareFirstDetection() { return s_firstDetection; }

// The record is copied even when the result is false; before any detection it is all zeros.
bool DetectHardwareGetInfo(HWINFO* info) {
  BRASK_VALIDATE(info, "info");
  *info = g_hardwareInfo;
  return s_detected;
}

// Never returns null, so the text can go straight to the override parser. It belongs to the video
// row and lives as long as the table. Any interface other than OpenGL gets the Direct3D text.
const char* HardwareGetOverrides(const HWINFO* info, uint32_t api) {
  if (!info || !info->m_videoRow) return "";
  const char* text = api == GxApi_OpenGl ? info->m_videoRow->m_oglOverrides : info->m_videoRow->m_d3dOverrides;
  return text ? text : "";
}
