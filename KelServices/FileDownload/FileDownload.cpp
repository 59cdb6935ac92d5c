/*
 * Downloads a named file piece by piece into a partial file whose trailer records the offered MD5,
 * the size and the bytes received. Begin first tries to resume a partial file, then accepts a
 * finished file that matches, and only then reserves a new one. Write appends at the received
 * count and checks the MD5 when the last byte is in; after that, Complete cuts the trailer and
 * renames. m_trailer is both the progress in memory and the record written to disk, so the write
 * offset, the progress and the resume point come from the same numbers.
 */
#include "FileDownload/FileDownload.h"

#include <cstring>

#include "IOUnit.h"
#include "Os/OsFile.h"
#include "SLock.h"
#include "SMem.h"
#include "SRP/Digest/Md5.h"
#include "SStr.h"

namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the trailer is stored as it lies in memory");

constexpr uint32_t HASH_PIECE = 32768;
constexpr uint32_t TRAILER_EVERY = 1048575;  // unsaved bytes after which every piece rewrites the trailer
// Leaves room for the trailer, so that size plus 40 still fits the signed 64-bit offsets of the
// file layer.
constexpr uint64_t SIZE_MAX_STORED = uint64_t(INT64_MAX) - sizeof(FILE_DOWNLOAD_TRAILER);

IOUnit* OpenWithFileLayer(const IOFileUnitParams& params) { return IOFileUnit::Create(params, nullptr); }

FILEDOWNLOADOPEN s_open = OpenWithFileLayer;

// One lock serves all FileDownload objects; it is constructed on first use.
CDebugSCritSect& DownloadLock() {
  static CDebugSCritSect s_lock;
  return s_lock;
}

struct Hold {
  Hold() { DownloadLock().Enter(__FILE__, __LINE__); }
  ~Hold() { DownloadLock().Leave(__FILE__, __LINE__); }
};

// The game name of a download's file ("Downloads\<name>[.partial]").
void GameName(const char* name, bool partial, char* out, uint32_t size) {
  SStrPrintf(out, size, FILE_DOWNLOAD_FOLDER "\\%s%s", name, partial ? ".partial" : "");
}

// Opens a download's file in the per-user folder for reading and writing.
IOUnit* Open(const char* name, bool partial, bool create) {
  char game[FILE_DOWNLOAD_NAME_MAX + 32];
  GameName(name, partial, game, sizeof(game));
  char path[4096];
  if (!OsFileResolvePath(game, "w", path, sizeof(path))) return nullptr;
  IOFileUnitParams params = {path, IO_GENERIC_READ | IO_GENERIC_WRITE, 0, create ? IO_CREATE_ALWAYS : IO_OPEN_EXISTING,
                             0};
  return s_open(params);
}

void Release(IOUnit*& file) {
  if (file) IOUnit::ReleaseChain(file);
  file = nullptr;
}

// The bound on received matters after a resume: Write uses it as its offset and subtracts it from
// size, which would wrap if it were larger.
bool SameTrailer(const FILE_DOWNLOAD_TRAILER& stored, const FILE_DOWNLOAD_TRAILER& expected) {
  return stored.magic == FILE_DOWNLOAD_MAGIC && stored.zero == 0 && !memcmp(stored.md5, expected.md5, 16) &&
         stored.size == expected.size && stored.received <= stored.size;
}

}  // namespace

void FileDownloadSetOpenFunction(FILEDOWNLOADOPEN open) { s_open = open ? open : OpenWithFileLayer; }

FileDownload::FileDownload() {
  memset(&m_trailer, 0, sizeof(m_trailer));
  m_trailer.magic = FILE_DOWNLOAD_MAGIC;
  m_fileName[0] = 0;
}

FileDownload::~FileDownload() { Close(false, false); }

float FileDownload::GetProgress() const {
  return m_trailer.size ? float(double(m_trailer.received) / double(m_trailer.size)) : 0.0f;
}

void FileDownload::Fail(uint32_t error) {
  m_status = FILE_DOWNLOAD_FAILED;
  m_error = error;
}

// Hashes the first bytes of the open file in pieces: 70000 bytes are read as 32768, 32768 and
// 4464. md5 is filled even when a read fails, so the return value has to be tested before the
// digest.
bool FileDownload::Md5Of(uint64_t bytes, uint8_t md5[16]) {
  uint8_t* piece = static_cast<uint8_t*>(SMemAlloc(HASH_PIECE, __FILE__, __LINE__, 0));
  bool read = true;
  MD5_CONTEXT context;
  Md5Init(&context);
  for (uint64_t at = 0; at < bytes;) {
    uint32_t n = bytes - at < HASH_PIECE ? uint32_t(bytes - at) : HASH_PIECE;
    // A failed read fails the check rather than hashing what was never read.
    if (!m_file->Read(piece, int64_t(at), n, nullptr)) {
      read = false;
      break;
    }
    Md5Update(&context, piece, n);
    at += n;
  }
  SMemFree(piece, __FILE__, __LINE__, 0);
  Md5Final(md5, &context);
  return read;
}

bool FileDownload::WriteTrailer() {
  return m_file && m_file->Write(&m_trailer, int64_t(m_trailer.size), sizeof(m_trailer));
}

// Expects m_trailer to hold the offered MD5 and size, and judges the partial file by its length.
// For a size of 1000, 1040 bytes means data with a trailer, and 1000 means the trailer was cut but
// the rename did not follow. With any other length, the file is released and Begin carries on.
bool FileDownload::ResumePartial(const char* name, int32_t* result, uint64_t* offset) {
  m_file = Open(name, true, false);
  if (!m_file) return false;
  int64_t length = 0;
  bool pass = false;
  bool complete = false;
  uint8_t md5[16];
  if (!m_file->GetSize(&length)) {
    pass = false;
  } else if (uint64_t(length) == m_trailer.size + sizeof(FILE_DOWNLOAD_TRAILER)) {
    FILE_DOWNLOAD_TRAILER stored;
    if (m_file->Read(&stored, int64_t(m_trailer.size), sizeof(stored), nullptr) && SameTrailer(stored, m_trailer)) {
      complete = stored.received == m_trailer.size;
      // Incomplete data is resumed on the trailer's word; its hash can only be checked once the
      // last byte has arrived.
      pass = !complete || (Md5Of(m_trailer.size, md5) && !memcmp(md5, m_trailer.md5, 16));
      if (pass) m_trailer = stored;
    }
  } else if (uint64_t(length) == m_trailer.size) {
    pass = complete = Md5Of(m_trailer.size, md5) && !memcmp(md5, m_trailer.md5, 16);
    if (pass) m_trailer.received = m_trailer.size;
  }
  if (!pass) {
    Release(m_file);
    return false;
  }
  m_partial = 1;
  if (complete) m_status = FILE_DOWNLOAD_COMPLETE;
  *result = complete ? 0 : 1;
  *offset = m_trailer.received;
  return true;
}

int32_t FileDownload::Begin(const char* name, const uint8_t md5[16], uint64_t size, uint64_t* offset) {
  Close(false, false);
  m_status = FILE_DOWNLOAD_RUNNING;
  m_partial = 0;
  m_unsaved = 0;
  memset(&m_trailer, 0, sizeof(m_trailer));
  m_trailer.magic = FILE_DOWNLOAD_MAGIC;
  m_trailer.size = size;
  memcpy(m_trailer.md5, md5, 16);
  *offset = 0;
  // While the name is empty, Close only releases the file, so a refused name never reaches a
  // delete or a rename.
  m_fileName[0] = 0;
  // The server names the file: only a bare name in the downloads folder is stored.
  if (!OsPathIsBareFileName(name)) {
    Fail(FILE_DOWNLOAD_ERROR_FILE);
    return 0;
  }
  SStrCopy(m_fileName, name, sizeof(m_fileName));
  if (size > SIZE_MAX_STORED) {
    Fail(FILE_DOWNLOAD_ERROR_DISK_SPACE);
    m_megabytesNeeded = UINT32_MAX;
    return 0;
  }

  int32_t result = 0;
  if (ResumePartial(name, &result, offset)) return result;

  if ((m_file = Open(name, false, false))) {
    int64_t length = 0;
    uint8_t have[16];
    // The length is compared first, which spares hashing a file of another size. A file that
    // differs stays in place until the finished download replaces it.
    bool same = m_file->GetSize(&length) && uint64_t(length) == size && Md5Of(size, have) && !memcmp(have, md5, 16);
    Release(m_file);
    if (same) {
      m_status = FILE_DOWNLOAD_COMPLETE;
      return 0;
    }
  }

  OsCreateDirectory(FILE_DOWNLOAD_FOLDER, true);
  m_file = Open(name, true, true);
  m_partial = 1;
  if (!m_file) {
    Fail(FILE_DOWNLOAD_ERROR_FILE);
    return 0;
  }
  uint64_t total = size + sizeof(FILE_DOWNLOAD_TRAILER);
  if (!m_file->SetSize(int64_t(total))) {
    Fail(FILE_DOWNLOAD_ERROR_DISK_SPACE);
    // Rounds up past the whole megabytes: a total of 5242920 bytes (5 MiB and the trailer) shifts
    // to 5 and is reported as 6.
    uint64_t megabytes = (total >> 20) + 1;
    m_megabytesNeeded = megabytes > UINT32_MAX ? UINT32_MAX : uint32_t(megabytes);
    return 0;
  }
  if (size > 0) return 1;
  // An empty file has nothing to transfer: it completes here, with its trailer.
  if (!WriteTrailer()) {
    Fail(FILE_DOWNLOAD_ERROR_FILE);
    return 0;
  }
  uint8_t empty[16];
  // With zero bytes nothing is read, and the result is the MD5 of empty input.
  Md5Of(0, empty);
  if (!memcmp(empty, md5, 16))
    m_status = FILE_DOWNLOAD_COMPLETE;
  else
    m_status = FILE_DOWNLOAD_FAILED;
  return 0;
}

bool FileDownload::Write(const void* bytes, uint32_t count) {
  Hold hold;
  if (!m_file) {
    m_status = FILE_DOWNLOAD_FAILED;
    return false;
  }
  // Checked before writing, so that no peer writes past the data into the trailer.
  if (count > m_trailer.size - m_trailer.received) {
    Fail(FILE_DOWNLOAD_ERROR_FILE);
    return false;
  }
  if (count && !m_file->Write(bytes, int64_t(m_trailer.received), count)) {
    Fail(FILE_DOWNLOAD_ERROR_FILE);
    return false;
  }
  // Sticks at the maximum rather than wrapping to a small number, which would stop the regular
  // trailer writes.
  m_unsaved = m_unsaved + count < m_unsaved ? UINT32_MAX : m_unsaved + count;
  // Advanced only after the data was written, so that the trailer never counts a piece whose write
  // failed.
  m_trailer.received += count;
  bool done = m_trailer.received == m_trailer.size;
  if ((m_unsaved > TRAILER_EVERY || done) && !WriteTrailer()) Fail(FILE_DOWNLOAD_ERROR_FILE);
  if (done && m_status != FILE_DOWNLOAD_FAILED) {
    uint8_t md5[16];
    m_status =
        Md5Of(m_trailer.size, md5) && !memcmp(md5, m_trailer.md5, 16) ? FILE_DOWNLOAD_COMPLETE : FILE_DOWNLOAD_FAILED;
  }
  // True says that the piece was stored; a failed trailer write or an MD5 mismatch shows only in
  // the status.
  return true;
}

// Cuts the trailer while the file is still open, then releases and renames it. If the cut fails,
// the partial file keeps its name.
void FileDownload::Complete() {
  if (!m_file) return;
  if (m_file->SetSize(int64_t(m_trailer.size))) {
    Close(false, m_partial != 0);
  } else {
    Fail(FILE_DOWNLOAD_ERROR_FILE);
    Close(false, false);
  }
}

void FileDownload::Cancel() {
  Hold hold;
  Fail(FILE_DOWNLOAD_ERROR_CANCELLED);
  // The trailer needs the open file, so it is written before the release.
  if (m_partial) WriteTrailer();
  Release(m_file);
}

// The file is released before it is deleted or renamed. had remembers whether one was open, since
// remove applies only to a file held at entry.
void FileDownload::Close(bool remove, bool finish) {
  Hold hold;
  bool had = m_file != nullptr;
  Release(m_file);
  if (!m_fileName[0]) return;
  if (remove) {
    if (!had) return;
    char game[FILE_DOWNLOAD_NAME_MAX + 32];
    GameName(m_fileName, m_partial != 0, game, sizeof(game));
    OsDeleteFile(game);
  } else if (finish) {
    Finish();
  }
}

// m_partial is cleared only once the rename has worked, so a second call after success does
// nothing.
void FileDownload::Finish() {
  if (!m_partial) return;
  char from[FILE_DOWNLOAD_NAME_MAX + 32];
  char to[FILE_DOWNLOAD_NAME_MAX + 32];
  GameName(m_fileName, true, from, sizeof(from));
  GameName(m_fileName, false, to, sizeof(to));
  // rename replaces an old file of the name in one step: it is never deleted first.
  if (!OsMoveFile(from, to))
    Fail(FILE_DOWNLOAD_ERROR_FILE);
  else
    m_partial = 0;
}
