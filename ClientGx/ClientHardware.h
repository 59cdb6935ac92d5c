// Hardware detection and the default video settings chosen from it: the
// processor class, the video card's row in the table of known video cards
// (DBFilesClient\VideoHardware.dbc), the registry record of the last
// classification, and the defaults for the graphics format and the video
// variables. Main thread only; detection runs once, before the graphics device.
#pragma once

#include <cstdint>

#include "Gx/CGxDevice/CGxTypes.h"

struct VideoHardwareRec;

// Columns of a processor class row.
#define HW_NUM_CPU_COLUMNS 6u
// Entries of the recommended-format table.
#define HW_NUM_FORMATS 7u

// The classification of the machine.
struct HWINFO {
  uint16_t m_videoVendorID;
  uint16_t m_videoDeviceID;
  uint32_t m_pciValue0;  // two values of the PCI detection, always 0
  uint32_t m_pciValue1;
  uint32_t m_cpuIdx;                   // processor class, 0 or 1
  uint32_t m_videoIdx;                 // row in the video-card table, 0 when no row matched
  uint32_t m_soundIdx;                 // always 0
  uint32_t m_memIdx;                   // always 0
  const VideoHardwareRec* m_videoRow;  // null when the index lies outside the table
  const int32_t* m_cpuRow;             // HW_NUM_CPU_COLUMNS values
};

// The defaults the tables give for a classification.
struct HWDEFAULTS {
  float m_farclip;
  float m_lodDist;
  int32_t m_terrainMipLevel;
  int32_t m_frillDensity;
  int32_t m_fullAlpha;
  uint8_t m_doodadAnim;
  uint8_t m_trilinear;
  int32_t m_maxLights;
  uint8_t m_specular;
  int32_t m_waterLOD;
  float m_particleDensity;
  float m_unitDrawDist;
  float m_smallCull;
  float m_distCull;
  const CGxFormat* m_format;  // one of the recommended formats, never null once built
  int32_t m_baseMip;
  uint32_t m_unused0;
  uint8_t m_unused1;
};

// The record and defaults of this run.
extern HWINFO g_hardwareInfo;
extern HWDEFAULTS g_hardwareDefaults;

// Identifies the video card: true and its PCI vendor and device ids, or false.
typedef bool (*HWPCIDETECT)(uint16_t* vendorID, uint16_t* deviceID);
// Replaces the identification (null restores the PCI bus scan); returns the previous one.
HWPCIDETECT HardwareSetPciDetect(HWPCIDETECT detect);

// Hands in the rows of the video-card table instead of loading the table file
// (tools and tests; count 0 gives an empty table, null rows restore the file). The rows must outlive the detection's
// record.
void HardwareSetVideoTable(const VideoHardwareRec* rows, int32_t count);

// Loads the video-card table (once), classifies the machine into info, checks the
// registry record and sets *changed when the classification differs from the
// last start (or none was recorded). Marks the detection done.
void DetectHardware(HWINFO* info, bool* changed);
// The same over given table rows (rows in table order; null with count 0 for an
// empty table). The rows must outlive the record, which points into them.
void DetectHardwareRows(const VideoHardwareRec* rows, int32_t count, HWINFO* info, bool* changed);

// Fills every default from the tables; an index from the row is clamped to its
// table. Without a video row the minimum defaults are taken (format 0, the first
// entry of each table, zero for the row's plain values).
void HardwareBuildDefaults(HWDEFAULTS* defaults, const HWINFO* info);
// Only the recommended format (row value clamped; format 0 without a row).
void HardwareSetRecommendedFormat(HWDEFAULTS* defaults, const HWINFO* info);
// The recommended format of an index (clamped to the table).
const CGxFormat& HardwareRecommendedFormat(int32_t index);

// Writes g_hardwareDefaults into the video variables; a variable not registered
// yet is skipped.
void ConsoleApplyHardwareDefaults();

// Copies the record into *info and returns whether detection has run.
bool DetectHardwareGetInfo(HWINFO* info);
// Whether the last detection found no recorded classification (a first start), so
// that its "changed" was not the player's answer to a changed machine.
bool HardwareFirstDetection();

// The device override text of the video row for an interface (0 OpenGL, 1 Direct3D);
// the empty text without a row.
const char* HardwareGetOverrides(const HWINFO* info, uint32_t api);
