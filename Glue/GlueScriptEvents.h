// The 15 glue script events: the only way the glue manager and the character list
// talk to the pre-game screens' scripts. The table replaces the game's event table
// while the glue interface is loaded; events fire by index with at most two text or
// number arguments (arg1, arg2 of every listening frame). Main thread only.
#pragma once

#include <cstdint>

enum GLUE_EVENT : uint32_t {
  GLUE_SET_GLUE_SCREEN = 0,
  GLUE_START_GLUE_MUSIC = 1,
  GLUE_DISCONNECTED_FROM_SERVER = 2,
  GLUE_OPEN_STATUS_DIALOG = 3,
  GLUE_UPDATE_STATUS_DIALOG = 4,
  GLUE_CLOSE_STATUS_DIALOG = 5,
  GLUE_CHARACTER_LIST_UPDATE = 6,
  GLUE_UPDATE_SELECTED_CHARACTER = 7,
  GLUE_OPEN_REALM_LIST = 8,
  GLUE_UPDATE_SELECTED_RACE = 9,
  GLUE_SELECT_LAST_CHARACTER = 10,
  GLUE_SCREENSHOT_SUCCEEDED = 11,
  GLUE_SCREENSHOT_FAILED = 12,
  GLUE_PATCH_UPDATE_PROGRESS = 13,
  GLUE_PATCH_DOWNLOADED = 14,
  NUM_GLUE_EVENTS = 15,
};

// Fills the name table (once at game start; again is harmless).
void GlueScriptEventsInitialize();
// The name of an event, null outside the table.
const char* GlueScriptEventName(uint32_t id);
// Makes the table the interpreter's event table (the glue interface loads), or
// marks it gone (unloads): events fired while it is not installed reach no script.
void GlueScriptEventsInstall();
void GlueScriptEventsUninstall();

// Fires an event without arguments, with one or two texts, or with one number
// ("%d"). A null text is an absent argument.
void GlueSignal(uint32_t id);
void GlueSignalText(uint32_t id, const char* arg1, const char* arg2 = nullptr);
void GlueSignalNumber(uint32_t id, int32_t arg1);

// Sees every event the glue fires, with its arguments as texts (null when absent),
// before the scripts do; null removes it. For tests.
typedef void (*GLUEEVENTRECORDER)(uint32_t id, const char* arg1, const char* arg2);
void GlueScriptEventsSetRecorder(GLUEEVENTRECORDER recorder);
