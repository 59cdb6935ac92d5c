// Shared fixtures of the record-cache tests: a temporary per-user root for the cache
// files, a recording stand-in for the message layer, and the console lines written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DBCacheNet.h"

// Sets up the OS layer's roots once per process (temporary HOME and install tree).
void DBCacheTestInitOs();
// The real path of a file below the per-user root ("KDB/questcache.kdb").
std::string DBCacheTestPrefPath(const std::string& name);

struct DBCACHETESTHANDLER {
  uint32_t opcode;
  DBCACHEMSGHANDLER handler;  // null: a removal
  void* param;
};

// Installs recording net functions and a console writer; every list starts empty.
void DBCacheTestInstallNet();
// Each message sent, as its bytes.
std::vector<std::vector<uint8_t>>& DBCacheTestSent();
// Each registration and removal, in order.
std::vector<DBCACHETESTHANDLER>& DBCacheTestHandlers();
// Console lines written since the install.
std::vector<std::string>& DBCacheTestConsole();
