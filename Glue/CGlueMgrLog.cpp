// The connection log: lines from the client services and the login layer (any
// thread) go to "Logs\connection.log" at once and wait in a queue for the idle
// poll, which echoes them to the console on the main thread. The log is the
// network layer's own "connection.log", so both write one file in one order.
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

#include "BTPLList.h"
#include "CGlueMgrInternal.h"
#include "ConsoleOutput.h"
#include "Login/Login.h"
#include "Net/NetClient.h"
#include "SLock.h"
#include "SLog.h"
#include "SMem.h"

namespace {

struct ConsoleString {
  TSLink<ConsoleString> link;
  char text[256];
};

CCritSect s_consoleLock;
TSExplicitList<ConsoleString, offsetof(ConsoleString, link)> s_consoleStrings;
// The flag that lets lines in: read and written only under s_consoleLock, so that a
// line racing Destroy is either queued before the queue is freed or not at all.
int32_t s_logOpen = 0;

const char* const kStateNames[] = {
    "LOGIN_STATE_INITIALIZED",   "LOGIN_STATE_CONNECTING",   "LOGIN_STATE_HANDSHAKING",    "LOGIN_STATE_AUTHENTICATING",
    "LOGIN_STATE_AUTHENTICATED", "LOGIN_STATE_FAILED",       "LOGIN_STATE_PATCH_REQUIRED", "LOGIN_STATE_CHECKSUM",
    "LOGIN_STATE_CONNECTED",     "LOGIN_STATE_DISCONNECTED", "REALM_LIST_CONNECTED",       "REALM_LIST_DISCONNECTED",
    "REALM_LIST_CANTCONNECT",
};

const char* const kResultNames[] = {
    "LOGIN_OK",
    "LOGIN_INVALID_CHALLENGE_MESSAGE",
    "LOGIN_SRP_ERROR",
    "LOGIN_INVALID_PROOF_MESSAGE",
    "LOGIN_BAD_SERVER_PROOF",
    "LOGIN_INVALID_RECODE_MESSAGE",
    "LOGIN_BAD_SERVER_RECODE_PROOF",
    "LOGIN_UNKNOWN_ACCOUNT",
    "LOGIN_INCORRECT_PASSWORD",
    "LOGIN_FAILED",
    "LOGIN_SERVER_DOWN",
    "LOGIN_BANNED",
    "LOGIN_BADVERSION",
    "LOGIN_ALREADYONLINE",
    "LOGIN_NOTIME",
    "LOGIN_DBBUSY",
    "LOGIN_SUSPENDED",
};
const uint32_t kResultCount = sizeof(kResultNames) / sizeof(kResultNames[0]);

void Name(const char* const* names, uint32_t count, int32_t value, char* out, uint32_t chars) {
  if (value >= 0 && uint32_t(value) < count)
    snprintf(out, chars, "%s", names[value]);
  else
    snprintf(out, chars, "%d", value);
}

}  // namespace

void GlueLoginStateName(int32_t state, char* out, uint32_t chars) {
  Name(kStateNames, sizeof(kStateNames) / sizeof(kStateNames[0]), state, out, chars);
}

// The log names the results up to LOGIN_DBBUSY; a suspension is logged as its number.
void GlueLoginResultName(int32_t result, char* out, uint32_t chars) {
  Name(kResultNames, kResultCount - 1, result, out, chars);
}

const char* GlueLoginResultKey(int32_t result) {
  return result >= 0 && uint32_t(result) < kResultCount ? kResultNames[result] : nullptr;
}

void GlueOpenConnectionLog() {
  s_consoleLock.Enter();
  s_logOpen = 1;
  s_consoleLock.Leave();
}

void CGlueMgr::ConnectionLogPrintf(const char* format, ...) {
  if (!format || !*format) return;
  s_consoleLock.Enter();
  if (!s_logOpen) {
    s_consoleLock.Leave();
    return;
  }
  void* memory = SMemAlloc(sizeof(ConsoleString), __FILE__, __LINE__, 0);
  ConsoleString* node = new (memory) ConsoleString;
  va_list args;
  va_start(args, format);
  vsnprintf(node->text, sizeof(node->text), format, args);
  va_end(args);
  s_consoleStrings.LinkNode(node, BTPL_LINK_BEFORE);  // at the end
  SLogWrite(NetConnectionLog(), "%s", node->text);
  s_consoleLock.Leave();
}

void GlueFlushConsoleStrings() {
  s_consoleLock.Enter();
  bool echoed = false;
  while (ConsoleString* node = s_consoleStrings.Head()) {
    ConsoleWrite(node->text, DEFAULT_COLOR);
    s_consoleStrings.UnlinkNode(node);
    node->~ConsoleString();
    SMemFree(node, __FILE__, __LINE__, 0);
    echoed = true;
  }
  s_consoleLock.Leave();
  // The log buffers its lines: the ones just echoed reach the file now, so that the
  // log can be read while the program runs (and keeps them if it dies).
  if (echoed) SLogFlush(NetConnectionLog());
}

void GlueFreeConsoleStrings() {
  s_consoleLock.Enter();
  s_logOpen = 0;
  while (ConsoleString* node = s_consoleStrings.Head()) {
    s_consoleStrings.UnlinkNode(node);
    node->~ConsoleString();
    SMemFree(node, __FILE__, __LINE__, 0);
  }
  s_consoleLock.Leave();
  SLogFlush(NetConnectionLog());
}
