// A list of peers read from a text file, one per line: "host[:port] [name]". The
// login protocol's server side reloads it when the file changes and picks a peer at
// random; the client's own flows create none.
//
// Threads: one owner at a time.
#pragma once

#include <cstdint>

#include "BTPLArray.h"

namespace NQuorrel {
class CRandom;
}

struct AddressListNode {
  uint32_t address;  // network order; 0 when the host did not resolve
  uint16_t port;     // 0 when the line names none
  char* name;        // "No Name" when the line names none
};

class AddressList {
public:
  // Stores the arguments and loads the file. max is the highest line number read
  // (negative: no limit). With addLocal, a list without this host gets a node for it
  // at localPort, which is listed but never picked.
  AddressList(const char* path, int32_t max, bool addLocal, uint16_t localPort);
  ~AddressList();
  AddressList(const AddressList&) = delete;
  AddressList& operator=(const AddressList&) = delete;

  // Every node in file order, the added local node last.
  const TSGrowableArray<AddressListNode*>& Nodes() const { return m_nodes; }
  // The nodes read from the file (the ones picked from).
  const TSGrowableArray<AddressListNode*>& Peers() const { return m_peers; }

  void Free();

  char* m_path;
  int32_t m_max;
  uint64_t m_modTime = 0;
  uint16_t m_addLocal;
  uint16_t m_localPort;
  TSGrowableArray<AddressListNode*> m_nodes;
  TSGrowableArray<AddressListNode*> m_peers;
};

// Reads the file anew; a file that cannot be opened leaves the list empty.
void AddressListLoad(AddressList* list);
// Loads again when the file's write time differs from the one of the last load.
void AddressListReloadIfChanged(AddressList* list);
// A peer at random (the next value of random modulo the count); null when none.
AddressListNode* AddressListPickRandom(AddressList* list, NQuorrel::CRandom& random);
