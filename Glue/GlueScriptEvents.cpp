#include "GlueScriptEvents.h"

#include <cstdio>

#include "FrameScriptEvents.h"

namespace {

const char* const kNames[NUM_GLUE_EVENTS] = {
    "SET_GLUE_SCREEN",        "START_GLUE_MUSIC",      "DISCONNECTED_FROM_SERVER", "OPEN_STATUS_DIALOG",
    "UPDATE_STATUS_DIALOG",   "CLOSE_STATUS_DIALOG",   "CHARACTER_LIST_UPDATE",    "UPDATE_SELECTED_CHARACTER",
    "OPEN_REALM_LIST",        "UPDATE_SELECTED_RACE",  "SELECT_LAST_CHARACTER",    "GLUE_SCREENSHOT_SUCCEEDED",
    "GLUE_SCREENSHOT_FAILED", "PATCH_UPDATE_PROGRESS", "PATCH_DOWNLOADED",
};

const char* s_table[NUM_GLUE_EVENTS] = {};
bool s_installed = false;
GLUEEVENTRECORDER s_recorder = nullptr;

}  // namespace

void GlueScriptEventsInitialize() {
  for (uint32_t i = 0; i < NUM_GLUE_EVENTS; ++i) s_table[i] = kNames[i];
}

const char* GlueScriptEventName(uint32_t id) { return id < NUM_GLUE_EVENTS ? kNames[id] : nullptr; }

void GlueScriptEventsInstall() {
  if (!s_table[0]) GlueScriptEventsInitialize();
  FrameScript_SetEventNames(s_table, NUM_GLUE_EVENTS);
  s_installed = true;
}

void GlueScriptEventsUninstall() { s_installed = false; }

void GlueSignal(uint32_t id) {
  if (s_recorder) s_recorder(id, nullptr, nullptr);
  if (s_installed && id < NUM_GLUE_EVENTS) FrameScript_SignalEvent(id);
}

void GlueSignalText(uint32_t id, const char* arg1, const char* arg2) {
  if (s_recorder) s_recorder(id, arg1, arg1 ? arg2 : nullptr);
  if (!s_installed || id >= NUM_GLUE_EVENTS) return;
  if (!arg1)
    FrameScript_SignalEvent(id);
  else if (!arg2)
    FrameScript_SignalEventArgs(id, "%s", arg1);
  else
    FrameScript_SignalEventArgs(id, "%s%s", arg1, arg2);
}

void GlueSignalNumber(uint32_t id, int32_t arg1) {
  if (s_recorder) {
    char text[16];
    snprintf(text, sizeof(text), "%d", arg1);
    s_recorder(id, text, nullptr);
  }
  if (s_installed && id < NUM_GLUE_EVENTS) FrameScript_SignalEventArgs(id, "%d", arg1);
}

void GlueScriptEventsSetRecorder(GLUEEVENTRECORDER recorder) { s_recorder = recorder; }
