// IPv4 addresses and name resolution.
#include "Os/OsNet.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "BTPLArray.h"
#include "SErr.h"
#include "SStr.h"

namespace {

// gethostbyname_r: the plain call shares one result among all threads.
bool LookUp(const char* name, hostent* host, char* scratch, size_t scratchBytes) {
  // The address list in host points into scratch, so scratch must live as long as the list is
  // read. The length test lets callers copy 4 bytes from each entry.
  hostent* result = nullptr;
  int error = 0;
  return gethostbyname_r(name, host, scratch, scratchBytes, &result, &error) == 0 && result &&
         host->h_addrtype == AF_INET && host->h_length == 4;
}

}  // namespace

void OsNetAddrFromIp(uint32_t address, uint16_t port, NETADDR* out) {
  BRASK_VALIDATE(out, "out");
  memset(out, 0, sizeof(*out));
  out->family = AF_INET;
  out->port = htons(port);
  out->address = address;
}

uint32_t OsNetAddrGetAddress(const NETADDR* addr, uint16_t* port) {
  BRASK_VALIDATE(addr, "addr");
  if (port) *port = ntohs(addr->port);
  return addr->address;
}

char* OsNetAddrToString(const NETADDR* addr, char* buffer, uint32_t size) {
  BRASK_VALIDATE(addr && buffer, "addr && buffer");
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&addr->address);
  SStrPrintf(buffer, size, "%d.%d.%d.%d:%u", b[0], b[1], b[2], b[3], unsigned(ntohs(addr->port)));
  return buffer;
}

bool OsNetAddrFromString(const char* text, NETADDR* out) {
  BRASK_VALIDATE(text && out, "text && out");
  char host[33];
  const char* colon = SStrChr(text, ':');
  uint32_t hostChars = colon ? uint32_t(colon - text) : SStrLen(text);
  SStrCopy(host, text, (hostChars < 32 ? hostChars : 32) + 1);
  uint32_t port = 0;
  if (colon) {
    char* end = nullptr;
    unsigned long value = strtoul(colon + 1, &end, 10);
    if (end == colon + 1 || *end || value > 0xFFFF) return false;
    port = uint32_t(value);
  }
  // inet_aton, unlike inet_addr, tells 255.255.255.255 from a parse failure.
  in_addr address;
  if (!inet_aton(host, &address)) return false;
  OsNetAddrFromIp(address.s_addr, uint16_t(port), out);
  return true;
}

// Reports the first difference in the order family, port, address; addresses that differ in both
// port and address give OS_NET_ADDR_PORT.
bool OsNetAddrCompare(const NETADDR* a, const NETADDR* b, int32_t* result) {
  BRASK_VALIDATE(a && b, "a && b");
  int32_t r = OS_NET_ADDR_EQUAL;
  if (a->family != b->family)
    r = OS_NET_ADDR_FAMILY;
  else if (a->port != b->port)
    r = OS_NET_ADDR_PORT;
  else if (a->address != b->address)
    r = OS_NET_ADDR_ADDRESS;
  if (result) *result = r;
  return r == OS_NET_ADDR_EQUAL;
}

uint32_t OsNetByteSwap32(uint32_t value) { return __builtin_bswap32(value); }

void OsNetAddrBroadcast(uint16_t port, NETADDR* out) { OsNetAddrFromIp(0xFFFFFFFFu, port, out); }

// The lookup blocks and the callback runs before this returns. Failure shows only as a null list
// with count 0, as the result is true either way. The list is destroyed on return, so the callback
// must copy what it wants to keep.
bool OsNetResolveHost(const char* name, uint16_t port, OSNETRESOLVECALLBACK callback, void* parameter) {
  BRASK_VALIDATE(callback, "callback");
  hostent host;
  char scratch[8192];
  if (!name || !*name || !LookUp(name, &host, scratch, sizeof(scratch))) {
    callback(nullptr, 0, parameter, port);
    return true;
  }
  TSGrowableArray<NETADDR> addresses;
  for (char** entry = host.h_addr_list; *entry; ++entry) {
    uint32_t address;
    memcpy(&address, *entry, 4);
    OsNetAddrFromIp(address, port, addresses.New());
  }
  callback(addresses.Count() ? addresses.Ptr() : nullptr, addresses.Count(), parameter, port);
  return true;
}

// A null name means this machine's own host name. Returns the first address in network byte order,
// or 0 on failure.
uint32_t OsNetGetHostAddress(const char* name) {
  char own[256];
  if (!name) {
    if (gethostname(own, sizeof(own)) != 0) return 0;
    own[sizeof(own) - 1] = 0;
    name = own;
  }
  hostent host;
  char scratch[8192];
  if (!*name || !LookUp(name, &host, scratch, sizeof(scratch)) || !host.h_addr_list[0]) return 0;
  uint32_t address;
  memcpy(&address, host.h_addr_list[0], 4);
  return address;
}
