#include "NetClientDouble.h"

#include "Net/NetClient.h"

namespace {

NETCLIENTDOUBLE s_double = {};

}  // namespace

void NetClientDoubleSet(const NETCLIENTDOUBLE* calls) { s_double = calls ? *calls : NETCLIENTDOUBLE{}; }

// The linker's names of the wrapped function (see CMakeLists.txt); __real_ is the
// program's own.
extern "C" {

void __real__Z13NetClientSendP9NetClientP10CDataStore(NetClient* client, CDataStore* msg);

void __wrap__Z13NetClientSendP9NetClientP10CDataStore(NetClient* client, CDataStore* msg) {
  if (s_double.send)
    s_double.send(msg);
  else
    __real__Z13NetClientSendP9NetClientP10CDataStore(client, msg);
}

}  // extern "C"
