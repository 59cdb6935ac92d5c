// The glue manager's module state, shared by its files. Main thread only, except
// the console-string queue (s_consoleLock).
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "CGlueMgr.h"

class CSimpleTop;
struct CharacterSelectionDisplay;

struct GlueState {
  CSimpleTop* simpleTop = nullptr;
  // The model at the pointer on the glue screens (the root frame holds its own reference).
  HMODEL glueModel = nullptr;
  char currentScreen[GLUE_NAME_CHARS] = {};
  int32_t reloadPending = 0;
  int32_t initialized = 0;
  int32_t uiUnloaded = 1;
  int32_t expectDisconnect = 0;
  int32_t reconnectAfterDisconnect = 0;
  int32_t pendingOp = GLUEOP_NONE;
  int32_t region = 0;
  int32_t localeIndex = 0;
  int32_t queuePosition[3] = {};
  uint32_t queueTicks[3] = {};
  int32_t queueEstimate = 0;
  CharacterSelectionDisplay* enterWorldCharacter = nullptr;
  int32_t tosRead = 0;
  int32_t showTOSNotice = 0;
  int32_t tosAccepted = 0;
  uint8_t loginAuthenticated = 0;
  uint64_t enterWorldGUID = 0;
  int32_t lastWidth = 0;
  int32_t lastHeight = 0;
  float lastAspect = 0.0f;
  char accountName[GLUE_NAME_CHARS] = {};
  int32_t loginState = -1;
  int32_t loginResult = -1;
  int32_t shownLoginState = -1;
  int32_t shownLoginResult = -1;
  int32_t functionsRegistered = 0;
};
extern GlueState g_glue;

// The localised text of a key (the empty text when it has none).
const char* GlueText(const char* key);
// OPEN_STATUS_DIALOG with a button key and a text (null: none).
void GlueOpenStatus(const char* button, const char* text);
// The idle poll's parts: the console echo of queued log lines; the poll of the
// pending operation (GlueMgrOps.cpp).
void GlueFlushConsoleStrings();
void GlueFreeConsoleStrings();
void GluePollOperation();
// The connection log's names of a login state and a login result ("%d" for a value
// without a name).
void GlueLoginStateName(int32_t state, char* out, uint32_t chars);
void GlueLoginResultName(int32_t result, char* out, uint32_t chars);
// The global-string key of a login result's failure text; null out of range.
const char* GlueLoginResultKey(int32_t result);
// Registers and unregisters the glue script-function tables (GlueScript.cpp).
void GlueRegisterScriptFunctions();
void GlueUnregisterScriptFunctions();
// The realm connection's start (nothing pending before).
void GlueStartRealmConnect();
// Empties the character list, detaches the scene and resets the selection.
void GlueResetCharacters();
