/*
 * Holds its own copy of the hook table and formats protocol log lines, cut at 511 characters.
 */
#include "ObjectClientServices.h"

#include <cstdarg>
#include <cstdio>

#include "Net/NetClient.h"

static OBJECTCLIENTHOOKS s_services;

void ObjectClientSetHooks(const OBJECTCLIENTHOOKS* hooks) { s_services = hooks ? *hooks : OBJECTCLIENTHOOKS{}; }

const OBJECTCLIENTHOOKS& ObjectClientHooks() { return s_services; }

void ObjectClientLogProtocol(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  // Passed as data, so percent signs in the finished text stay literal.
  NetConnectionLogRepeating("%s", line);
}
