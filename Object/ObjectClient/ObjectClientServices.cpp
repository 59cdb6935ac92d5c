#include "ObjectClientServices.h"

#include <cstdarg>
#include <cstdio>

#include "Net/NetClient.h"
#include "SLog.h"

static OBJECTCLIENTSERVICES s_services;

void ObjectClientSetServices(const OBJECTCLIENTSERVICES* services) {
  s_services = services ? *services : OBJECTCLIENTSERVICES{};
}

const OBJECTCLIENTSERVICES& ObjectClientServices() { return s_services; }

void ObjectClientLogProtocol(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  SLogWrite(NetConnectionLog(), "%s", line);
}
