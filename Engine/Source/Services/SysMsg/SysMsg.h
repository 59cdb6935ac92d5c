// System messages: problems worth telling the player or a tester. A message has a
// severity and category bits; it passes when the module is on, its severity lies in the
// range and a category bit is in the filter. A passing message becomes one line of the
// numbered log file (when one is open) and goes to the one callback.
//
// Main thread only. Null texts and formats and severities above 3 are fatal.
#pragma once

#include <cstdarg>
#include <cstdint>

class CStatus;

enum : uint32_t {
  SYSMSG_INFO = 0,
  SYSMSG_WARNING = 1,
  SYSMSG_ERROR = 2,
  SYSMSG_FATAL = 3,
  SYSMSG_NUMTYPES = 4,
};

// Category bits: general, world, ui, animation, models, objects, S, movement.
enum : uint32_t {
  SYSMSG_CAT_GENERAL = 0x01,
  SYSMSG_CAT_WORLD = 0x02,
  SYSMSG_CAT_UI = 0x04,
  SYSMSG_CAT_ANIMATION = 0x08,
  SYSMSG_CAT_MODELS = 0x10,
  SYSMSG_CAT_OBJECTS = 0x20,
  SYSMSG_CAT_S = 0x40,
  SYSMSG_CAT_MOVEMENT = 0x80,
};

typedef void (*SYSMSGCALLBACK)(const char* text, uint32_t severity);

// Always 1.
int32_t SysMsgAdd(const char* text, uint32_t severity, uint32_t categories);
int32_t SysMsgPrintf(uint32_t severity, uint32_t categories, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int32_t SysMsgVPrintf(uint32_t severity, uint32_t categories, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
// Sends every message of a status as one text with its highest severity; nothing for an
// empty status.
int32_t SysMsgAddStatus(const CStatus& status, uint32_t categories);

void SysMsgSetEnabled(int32_t on);
int32_t SysMsgGetEnabled();
// Moving one end of the range past the other moves the other with it.
void SysMsgSetMinSeverity(uint32_t minSeverity);
void SysMsgSetMaxSeverity(uint32_t maxSeverity);
uint32_t SysMsgGetMinSeverity();
uint32_t SysMsgGetMaxSeverity();
void SysMsgSetFilter(uint32_t mask);
uint32_t SysMsgGetFilter();
void SysMsgSetCallback(SYSMSGCALLBACK callback);
void SysMsgGetSeverityColor(uint32_t severity, float* red, float* green, float* blue);
float SysMsgGetSeverityValue(uint32_t severity);

// Defaults: on, severities 0 to 3, every category.
void SysMsgInitialize();
// Opens the next free "SysMsgLog%03d.txt" (000-999) in directory (made when missing).
void SysMsgOpenLog(const char* directory);
void SysMsgCloseLog();
// Off, and the log closed.
void SysMsgDestroy();
