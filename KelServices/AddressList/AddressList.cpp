#include "AddressList/AddressList.h"

#include <cstring>

#include "Os/OsFile.h"
#include "Os/OsNet.h"
#include "Quorrel/CRandom.h"
#include "SMem.h"
#include "SStr.h"

namespace {

constexpr uint32_t LINE_CHARS = 1023;
constexpr uint32_t TOKEN_CHARS = 63;
const char* const SEPARATORS = " \t\r\n";

AddressListNode* NewNode(uint32_t address, uint16_t port, const char* name) {
  AddressListNode* node =
      static_cast<AddressListNode*>(SMemAlloc(sizeof(AddressListNode), __FILE__, __LINE__, SMEM_FLAG_ZERO));
  node->address = address;
  node->port = port;
  node->name = SSTR_DUP(name);
  return node;
}

// Reads the next line (at most LINE_CHARS characters; the rest of a longer line is
// dropped) from the buffer; false at the end.
bool NextLine(const char*& at, const char* end, char* line) {
  if (at >= end) return false;
  uint32_t n = 0;
  while (at < end && *at != '\n') {
    if (n < LINE_CHARS) line[n++] = *at;
    ++at;
  }
  if (at < end) ++at;
  line[n] = 0;
  return true;
}

// The whole file; false when it cannot be opened. A file of several megabytes is
// no peer list: only its first 1 MiB is read.
bool ReadFile(const char* path, char** text, uint32_t* size) {
  HOSFILE file = OsCreateFile(path, OS_GENERIC_READ, 0, OS_OPEN_EXISTING, 0);
  if (file == HOSFILE_INVALID) return false;
  uint64_t length = OsGetFileSize(file);
  uint32_t want = length > (1u << 20) ? (1u << 20) : uint32_t(length);
  *text = static_cast<char*>(SMemAlloc(want + 1, __FILE__, __LINE__, 0));
  uint32_t got = 0;
  if (!OsReadFile(file, *text, want, &got)) got = 0;
  OsCloseFile(file);
  (*text)[got] = 0;
  *size = got;
  return true;
}

}  // namespace

AddressList::AddressList(const char* path, int32_t max, bool addLocal, uint16_t localPort)
    : m_path(SSTR_DUP(path)), m_max(max), m_addLocal(addLocal ? 1 : 0), m_localPort(localPort) {
  AddressListLoad(this);
}

AddressList::~AddressList() {
  Free();
  SMemFree(m_path, __FILE__, __LINE__, 0);
}

void AddressList::Free() {
  for (uint32_t i = 0; i < m_nodes.Count(); ++i) {
    SMemFree(m_nodes[i]->name, __FILE__, __LINE__, 0);
    SMemFree(m_nodes[i], __FILE__, __LINE__, 0);
  }
  m_nodes.SetCount(0);
  m_peers.SetCount(0);
}

void AddressListLoad(AddressList* list) {
  list->Free();
  uint32_t local = OsNetGetHostAddress(nullptr);
  uint64_t modTime = 0;
  if (OsGetFileWriteTime(list->m_path, &modTime)) list->m_modTime = modTime;
  char* text = nullptr;
  uint32_t size = 0;
  if (!ReadFile(list->m_path, &text, &size)) return;

  const char* at = text;
  char line[LINE_CHARS + 1];
  int32_t lineNumber = 0;
  bool haveLocal = false;
  for (; NextLine(at, text + size, line); ++lineNumber) {
    if (list->m_max >= 0 && lineNumber > list->m_max) break;
    const char* cursor = line;
    char host[TOKEN_CHARS + 1];
    SStrTokenize(&cursor, host, sizeof(host), SEPARATORS);
    if (!host[0]) continue;
    uint16_t port = 0;
    if (char* colon = strchr(host, ':')) {
      *colon = 0;
      port = uint16_t(SStrToUnsigned(colon + 1));
    }
    uint32_t address = host[0] ? OsNetGetHostAddress(host) : 0;
    char name[TOKEN_CHARS + 1];
    SStrTokenize(&cursor, name, sizeof(name), SEPARATORS);
    AddressListNode* node = NewNode(address, port, name[0] ? name : "No Name");
    *list->m_nodes.New() = node;
    *list->m_peers.New() = node;
    if (address == local) haveLocal = true;
  }
  SMemFree(text, __FILE__, __LINE__, 0);

  // A list that holds its full count of lines has no room for this host: it gets no
  // local node rather than ending the program.
  bool full = list->m_max >= 0 && lineNumber >= list->m_max;
  if (!haveLocal && list->m_addLocal && !full) *list->m_nodes.New() = NewNode(local, list->m_localPort, "No Name");
}

void AddressListReloadIfChanged(AddressList* list) {
  uint64_t modTime = 0;
  if (OsGetFileWriteTime(list->m_path, &modTime) && modTime != list->m_modTime) AddressListLoad(list);
}

AddressListNode* AddressListPickRandom(AddressList* list, NQuorrel::CRandom& random) {
  uint32_t count = list->m_peers.Count();
  if (count == 0) return nullptr;
  return list->m_peers[NQuorrel::CRandomNextUInt32(random) % count];
}
