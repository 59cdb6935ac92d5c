/*
 * Decides for each type of account data whether the file here or the server's copy is the current
 * one, and moves the content accordingly. AccountDataInitialize makes every type pending and reads
 * the last agreed digests from cache.md5; AccountDataHandleMd5 then compares server, file and
 * agreement and uploads, requests a copy or does nothing. A requested copy arrives in
 * AccountDataHandleUpdate, which ends the wait. Reads made meanwhile are held in s_accountData,
 * one for each type. AccountDataSave replaces the files and starts a timer, whose handler uploads
 * content that differs from the agreement.
 */
#include "AccountData/AccountData.h"

#include <cstring>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "Net/Opcodes.h"
#include "SComp.h"
#include "SLog.h"
#include "SMem.h"
#include "SRP/Digest/Md5.h"
#include "SStr.h"
#include "WDataStore.h"

// The row number is the type number in the messages and the position of the digest in cache.md5,
// so rows must not be reordered. Types 3 and 4 belong to a character, and only type 2 has a local
// file.
ACCOUNT_DATA_TYPE s_accountData[NUM_ACCOUNT_DATA_TYPES] = {
    {1, nullptr, "config-cache.ktf", 1, nullptr, nullptr, 0, {}},
    {1, nullptr, "bindings-cache.ktf", 1, nullptr, nullptr, 0, {}},
    {1, "macros-local.txt", "macros-cache.txt", 1, nullptr, nullptr, 0, {}},
    {0, nullptr, "layout-cache.txt", 1, nullptr, nullptr, 0, {}},
    {0, nullptr, "chat-cache.txt", 1, nullptr, nullptr, 0, {}},
};

namespace {

constexpr uint32_t PATH_CHARS = 600;
const uint8_t ZERO_MD5[16] = {};

ACCOUNTDATATIMERADD s_timerAdd = EventAddTimer;
ACCOUNTDATATIMERKILL s_timerKill = EventKillTimer;

// A format with a single %u uses only the first number; the spare argument is ignored.
void Log(const char* format, uint32_t type, uint32_t value = 0) { SLogWrite(NetConnectionLog(), format, type, value); }

// The folder of a type's files; false when the account or character name is missing
// or could not be a folder name (then no file is opened).
bool Folder(uint32_t type, char* out, uint32_t size) {
  const char* account = ClientServices_GetAccountName();
  if (!OsPathIsBareFileName(account)) return false;
  if (s_accountData[type].accountWide) {
    SStrPrintf(out, size, "KTF\\Account\\%s", account);
    return true;
  }
  const char* character = ClientServices_GetCharacterName();
  if (!OsPathIsBareFileName(character)) return false;
  SStrPrintf(out, size, "KTF\\Account\\%s\\%s", account, character);
  return true;
}

bool AccountFolder(char* out, uint32_t size) {
  const char* account = ClientServices_GetAccountName();
  if (!OsPathIsBareFileName(account)) return false;
  SStrPrintf(out, size, "KTF\\Account\\%s", account);
  return true;
}

void FilePath(const char* folder, const char* file, char* out, uint32_t size) {
  SStrPrintf(out, size, "%s\\%s", folder, file);
}

HOSFILE OpenRead(const char* path) { return OsCreateFile(path, OS_GENERIC_READ, 0, OS_OPEN_EXISTING, 0); }

void CloseFile(HOSFILE file) {
  if (file) OsCloseFile(file);
}

// A file replaced whole (beside and renamed over): a failed or killed write keeps
// the old file.
struct ReplacedFile {
  char path[PATH_CHARS];
  HOSFILE file = nullptr;

  // The folder is created first, so that the first save of a new account or character finds one.
  bool Open(const char* folder, const char* name) {
    FilePath(folder, name, path, sizeof(path));
    OsCreateDirectory(folder, true);
    file = OsReplaceFileOpen(path);
    return file != nullptr;
  }
  // False (old file kept) when any of it failed.
  bool Commit() {
    // The handle is given up before the commit, whatever its result, so that a later Abandon does
    // nothing. AccountDataSave relies on this.
    HOSFILE done = file;
    file = nullptr;
    return OsReplaceFileCommit(done, path);
  }
  void Abandon() {
    // Makes Abandon harmless after a failed Open or after Commit.
    if (!file) return;
    OsReplaceFileAbandon(file, path);
    file = nullptr;
  }
};

// A file that cannot be opened gives zeros, while an empty one gives the MD5 of no bytes, so the
// two stay distinct.
void FileMd5(const char* path, uint8_t md5[16]) {
  HOSFILE file = OpenRead(path);
  if (!file) {
    memset(md5, 0, 16);
    return;
  }
  MD5_CONTEXT context;
  Md5Init(&context);
  uint8_t piece[1024];
  uint32_t got = 0;
  while (OsReadFile(file, piece, sizeof(piece), &got) && got > 0) Md5Update(&context, piece, got);
  OsCloseFile(file);
  Md5Final(md5, &context);
}

// The MD5 of a type's cache file (zeros when there is none).
void CacheMd5(uint32_t type, uint8_t md5[16]) {
  char folder[PATH_CHARS];
  char path[PATH_CHARS];
  if (!Folder(type, folder, sizeof(folder))) {
    memset(md5, 0, 16);
    return;
  }
  FilePath(folder, s_accountData[type].cacheFile, path, sizeof(path));
  FileMd5(path, md5);
}

void ReadCacheMd5s() {
  // Cleared first, so that types the file does not reach have no agreement: from 40 bytes, types 0
  // and 1 get their digests and types 2 to 4 stay zero.
  for (ACCOUNT_DATA_TYPE& entry : s_accountData) memset(entry.cache_md5, 0, 16);
  char folder[PATH_CHARS];
  char path[PATH_CHARS];
  if (!AccountFolder(folder, sizeof(folder))) return;
  FilePath(folder, "cache.md5", path, sizeof(path));
  HOSFILE file = OpenRead(path);
  if (!file) return;
  for (ACCOUNT_DATA_TYPE& entry : s_accountData) {
    uint8_t md5[16];
    uint32_t got = 0;
    if (!OsReadFile(file, md5, sizeof(md5), &got) || got != sizeof(md5)) break;
    memcpy(entry.cache_md5, md5, 16);
  }
  OsCloseFile(file);
}

void WriteCacheMd5s() {
  char folder[PATH_CHARS];
  if (!AccountFolder(folder, sizeof(folder))) return;
  ReplacedFile out;
  bool written = out.Open(folder, "cache.md5");
  // Plain digests in table order, 5 * 16 = 80 bytes, as ReadCacheMd5s expects them.
  for (uint32_t i = 0; written && i < NUM_ACCOUNT_DATA_TYPES; ++i) {
    uint32_t bytes = 0;
    written = OsWriteFile(out.file, s_accountData[i].cache_md5, 16, &bytes) && bytes == 16;
  }
  // Also reached when Open failed; Abandon then has nothing to do. The logged number tells a
  // failed write (0) from a failed commit (1).
  if (!written) {
    out.Abandon();
    Log("cache.md5 could not be written (%u): the old one is kept", 0);
  } else if (!out.Commit()) {
    Log("cache.md5 could not be written (%u): the old one is kept", 1);
  }
}

// Sends the type's cache file; false when it could not be read whole (nothing sent).
bool Upload(uint32_t type) {
  char folder[PATH_CHARS];
  char path[PATH_CHARS];
  if (!Folder(type, folder, sizeof(folder))) return false;
  FilePath(folder, s_accountData[type].cacheFile, path, sizeof(path));
  HOSFILE file = OpenRead(path);
  if (!file) return false;
  uint64_t size = OsGetFileSize(file);
  // Compared in 64 bits, before the size is narrowed to uint32_t.
  if (size > ACCOUNT_DATA_MAX_SIZE) {
    OsCloseFile(file);
    Log("Account data %u is %u bytes, more than a message holds: not uploaded", type, uint32_t(size));
    return false;
  }
  uint32_t fileSize = uint32_t(size);
  // The extra byte keeps the allocation above zero for an empty file, which skips the read and is
  // still uploaded.
  uint8_t* bytes = static_cast<uint8_t*>(SMemAlloc(fileSize + 1, __FILE__, __LINE__, 0));
  uint32_t got = 0;
  bool read = fileSize == 0 || (OsReadFile(file, bytes, fileSize, &got) && got == fileSize);
  OsCloseFile(file);
  if (!read) {
    SMemFree(bytes, __FILE__, __LINE__, 0);
    Log("Account data %u could not be read whole: not uploaded", type);
    return false;
  }
  // zlib's bound for one stream of fileSize bytes.
  uint32_t bound = fileSize + (fileSize >> 12) + (fileSize >> 14) + (fileSize >> 25) + 13;
  uint8_t* packed = static_cast<uint8_t*>(SMemAlloc(bound, __FILE__, __LINE__, 0));
  // Goes in as the room available and comes back as the packed length. For a file of 1 MiB the
  // room is 1048576 + 256 + 64 + 0 + 13 = 1048909 bytes.
  uint32_t packedSize = bound;
  int32_t status = SCompZlibCompress(packed, &packedSize, bytes, fileSize, 1);
  SMemFree(bytes, __FILE__, __LINE__, 0);
  if (status == 0) {
    WDataStore msg;
    // The unpacked size precedes the zlib stream, which runs to the end of the message.
    // AccountDataHandleUpdate reads type, size and stream in the same order.
    msg.Put32(uint32_t(CMSG_UPDATE_ACCOUNT_DATA)).Put32(type).Put32(fileSize);
    msg.PutData(packed, packedSize);
    msg.Finalize();
    ClientServices_SendMessage(&msg);
  }
  SMemFree(packed, __FILE__, __LINE__, 0);
  return status == 0;
}

void Request(uint32_t type) {
  WDataStore msg;
  msg.Put32(uint32_t(CMSG_REQUEST_ACCOUNT_DATA)).Put32(type);
  msg.Finalize();
  ClientServices_SendMessage(&msg);
  // Holds reads and drops saves of this type until AccountDataHandleUpdate has dealt with the
  // answer.
  s_accountData[type].pending = 1;
}

void RunHeldRead(uint32_t type) {
  ACCOUNT_DATA_TYPE& entry = s_accountData[type];
  if (entry.pending || !entry.loadCallback) return;
  ACCOUNTDATALOADPROC callback = entry.loadCallback;
  void* param = entry.loadParam;
  // Emptied before the call, so that a read held anew from within the callback is not wiped out
  // afterwards.
  entry.loadCallback = nullptr;
  entry.loadParam = nullptr;
  AccountDataLoad(type, callback, param);
}

void KillTimer(ACCOUNT_DATA_TYPE& entry) {
  // A saveTimer of 0 means that none is running.
  if (!entry.saveTimer) return;
  s_timerKill(entry.saveTimer, reinterpret_cast<const void*>(SaveTimerHandler), "SaveTimerHandler");
  entry.saveTimer = 0;
}

// Stores a downloaded copy; false (the old file kept) when it could not be.
bool StoreCopy(uint32_t type, const uint8_t* content, uint32_t size) {
  char folder[PATH_CHARS];
  if (!Folder(type, folder, sizeof(folder))) return false;
  ReplacedFile out;
  // Only the cache file is replaced; a type's local file is left as it is.
  if (!out.Open(folder, s_accountData[type].cacheFile)) return false;
  uint32_t written = 0;
  if (!OsWriteFile(out.file, content, size, &written) || written != size) {
    out.Abandon();
    return false;
  }
  return out.Commit();
}

}  // namespace

void AccountDataSetTimerFunctions(ACCOUNTDATATIMERADD add, ACCOUNTDATATIMERKILL kill) {
  s_timerAdd = add ? add : EventAddTimer;
  s_timerKill = kill ? kill : EventKillTimer;
}

void AccountDataInitialize() {
  for (ACCOUNT_DATA_TYPE& entry : s_accountData) {
    // Pending from the start, so that nothing is read or written before the server's digests are
    // in. Reads still held from before are forgotten.
    entry.pending = 1;
    entry.loadCallback = nullptr;
    entry.loadParam = nullptr;
  }
  // Read before the handlers are set, since AccountDataHandleMd5 compares against these digests.
  ReadCacheMd5s();
  ClientServices_SetMessageHandler(SMSG_ACCOUNT_DATA_MD5, AccountDataHandleMd5, nullptr);
  ClientServices_SetMessageHandler(SMSG_UPDATE_ACCOUNT_DATA, AccountDataHandleUpdate, nullptr);
  ClientServices_SetBeforeLogout(AccountDataFlush);
}

void AccountDataShutdown() {
  // A change not yet uploaded is not lost: its file still differs from the agreement, so the next
  // AccountDataHandleMd5 treats it as changed here.
  for (ACCOUNT_DATA_TYPE& entry : s_accountData) KillTimer(entry);
  ClientServices_SetBeforeLogout(nullptr);
  ClientServices_ClearMessageHandler(SMSG_ACCOUNT_DATA_MD5);
  ClientServices_ClearMessageHandler(SMSG_UPDATE_ACCOUNT_DATA);
}

void AccountDataFlush() {
  for (uint32_t type = 0; type < NUM_ACCOUNT_DATA_TYPES; ++type) {
    if (!s_accountData[type].saveTimer) continue;
    // Killed first, because SaveTimerHandler only forgets the id; the timer itself would still
    // fire later.
    KillTimer(s_accountData[type]);
    SaveTimerHandler(nullptr, type);
  }
}

void AccountDataLoad(uint32_t type, ACCOUNTDATALOADPROC callback, void* param) {
  if (type >= NUM_ACCOUNT_DATA_TYPES || !callback) return;
  ACCOUNT_DATA_TYPE& entry = s_accountData[type];
  if (entry.pending) {
    // There is one place for each type, so a second read while pending replaces the first. The
    // param must stay valid until the callback runs.
    entry.loadCallback = callback;
    entry.loadParam = param;
    return;
  }
  HOSFILE local = nullptr;
  HOSFILE cache = nullptr;
  char folder[PATH_CHARS];
  char path[PATH_CHARS];
  if (Folder(type, folder, sizeof(folder))) {
    if (entry.localFile) {
      FilePath(folder, entry.localFile, path, sizeof(path));
      local = OpenRead(path);
    }
    FilePath(folder, entry.cacheFile, path, sizeof(path));
    cache = OpenRead(path);
  }
  // Called even when both files are null. The handles are closed right after, so the callback must
  // not keep them.
  callback(local, cache, param);
  CloseFile(local);
  CloseFile(cache);
}

void AccountDataSave(uint32_t type, ACCOUNTDATASAVEPROC callback, void* param) {
  if (type >= NUM_ACCOUNT_DATA_TYPES || !callback) return;
  ACCOUNT_DATA_TYPE& entry = s_accountData[type];
  char folder[PATH_CHARS];
  // A save while pending is dropped without calling the callback.
  if (entry.pending || !Folder(type, folder, sizeof(folder))) return;
  ReplacedFile local;
  ReplacedFile cache;
  // Both files are opened before the callback writes anything. A file that was not opened has a
  // null handle, so abandoning both is harmless.
  if ((entry.localFile && !local.Open(folder, entry.localFile)) || !cache.Open(folder, entry.cacheFile)) {
    local.Abandon();
    cache.Abandon();
    Log("Account data %u could not be opened for writing: not saved", type);
    return;
  }
  callback(entry.localFile ? local.file : nullptr, cache.file, param);
  // The callback returns no result, so the commits decide. The cache file is committed only after
  // the local one succeeded; otherwise the Abandon below discards it.
  bool saved = (!entry.localFile || local.Commit()) && cache.Commit();
  cache.Abandon();
  if (!saved) {
    Log("Account data %u could not be written: the old files are kept", type);
    return;
  }
  // Each save starts the delay again: saves at 0 s and 20 s lead to one upload at 50 s.
  KillTimer(entry);
  entry.saveTimer = s_timerAdd(ACCOUNT_DATA_SAVE_DELAY_MS, SaveTimerHandler, type);
}

int32_t SaveTimerHandler(const EVENT_DATA_TIMER* data, uintptr_t param) {
  if (param >= NUM_ACCOUNT_DATA_TYPES) return 1;
  uint32_t type = uint32_t(param);
  ACCOUNT_DATA_TYPE& entry = s_accountData[type];
  // This timer has fired, so its id is cleared and neither KillTimer nor AccountDataFlush acts on
  // it again.
  entry.saveTimer = 0;
  uint8_t md5[16];
  CacheMd5(type, md5);
  // Unchanged content sends nothing. After a failed upload the agreement stays as it was, so the
  // next comparison finds the difference again.
  if (memcmp(md5, entry.cache_md5, 16) != 0 && Upload(type)) {
    memcpy(entry.cache_md5, md5, 16);
    WriteCacheMd5s();
  }
  return 1;
}

int32_t AccountDataHandleMd5(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  uint8_t server[NUM_ACCOUNT_DATA_TYPES][16];
  msg->GetData(server, sizeof(server));
  if (!msg->IsRead()) {
    Log("SMSG_ACCOUNT_DATA_MD5 of other than %u bytes: dropped", uint32_t(sizeof(server)));
    msg->m_read = msg->m_size;
    return 1;
  }
  for (uint32_t type = 0; type < NUM_ACCOUNT_DATA_TYPES; ++type) {
    ACCOUNT_DATA_TYPE& entry = s_accountData[type];
    const uint8_t* S = server[type];
    uint8_t L[16];
    CacheMd5(type, L);
    // Must come before Request, which sets it again; RunHeldRead below then leaves the held read
    // waiting for the copy.
    entry.pending = 0;
    // Say the agreement is A and the server has B. A local file still at A is replaced by B; one
    // changed to C is uploaded over B.
    if (memcmp(S, ZERO_MD5, 16) != 0 && memcmp(L, entry.cache_md5, 16) == 0) {
      // Unchanged here since the last agreement: the server's copy wins.
      if (memcmp(S, L, 16) != 0) Request(type);
      // Set before the copy arrives; AccountDataHandleUpdate corrects it when the copy cannot be
      // stored.
      memcpy(entry.cache_md5, S, 16);
    } else {
      // The server has none, or the file changed here: the local file wins. A file
      // that cannot be read is not uploaded and keeps its last agreement.
      if (memcmp(S, L, 16) != 0 && !Upload(type)) continue;
      memcpy(entry.cache_md5, L, 16);
    }
    RunHeldRead(type);
  }
  // One write after the loop covers all types.
  WriteCacheMd5s();
  return 1;
}

int32_t AccountDataHandleUpdate(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  uint32_t type = 0;
  uint32_t size = 0;
  msg->Get32(type).Get32(size);
  // The read position beyond the end means that type or size was not in the message, so neither
  // may be used.
  if (msg->m_read > msg->m_size) {
    Log("SMSG_UPDATE_ACCOUNT_DATA cut short (%u bytes): dropped", msg->m_size);
    return 1;
  }
  uint32_t left = msg->m_size - msg->m_read;
  // Taken before the read position moves to the end, which marks the whole message as consumed.
  const uint8_t* source = msg->m_data + msg->m_read;
  msg->m_read = msg->m_size;
  if (type >= NUM_ACCOUNT_DATA_TYPES) {
    Log("SMSG_UPDATE_ACCOUNT_DATA of unknown type %u: dropped", type);
    return 1;
  }
  ACCOUNT_DATA_TYPE& entry = s_accountData[type];
  bool stored = size == 0;
  // Checked before allocating, so a declared size reserves at most 8 << 20 = 8388608 bytes.
  if (size > ACCOUNT_DATA_MAX_SIZE) {
    Log("SMSG_UPDATE_ACCOUNT_DATA %u declares %u bytes: dropped", type, size);
  } else if (size > 0) {
    uint8_t* content = static_cast<uint8_t*>(SMemAlloc(size, __FILE__, __LINE__, 0));
    uint32_t produced = size;
    // The declared size must be met exactly: a stream that gives 60 bytes where 100 were declared
    // is dropped.
    if (SCompZlibDecompress(content, &produced, source, left) != 0 || produced != size)
      Log("SMSG_UPDATE_ACCOUNT_DATA %u does not inflate to %u bytes: dropped", type, size);
    else if (!(stored = StoreCopy(type, content, size)))
      Log("Account data %u could not be stored: the old file is kept", type);
    SMemFree(content, __FILE__, __LINE__, 0);
  }
  if (!stored) {
    // The agreement is what the kept file holds, so that it is not taken for the
    // server's copy at the next comparison.
    CacheMd5(type, entry.cache_md5);
    WriteCacheMd5s();
  }
  // The wait ends even when the copy was dropped; the held read then gets the file that was kept.
  entry.pending = 0;
  RunHeldRead(type);
  return 1;
}
