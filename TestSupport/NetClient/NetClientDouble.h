// A link-time double of the world connection's sending (Net/NetClient.h): a test
// linking NetClientDouble has every message the callers give NetClientSend handed to
// the function it sets, whatever the connection's state (the linker wraps the
// function). A null entry, and every entry while none are set, sends on the connection.
#pragma once

class CDataStore;

struct NETCLIENTDOUBLE {
  void (*send)(const CDataStore* msg);
};
// Copies the table; null puts the connection back.
void NetClientDoubleSet(const NETCLIENTDOUBLE* calls);
