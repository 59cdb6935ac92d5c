// FileDownload: stores a file the login server offers (a patch) in the per-user
// "Downloads" folder. It writes into "<name>.partial", reserves the whole size up
// front, keeps a 40-byte trailer behind the data recording how much has arrived (so
// an interrupted download resumes where it stopped), checks the MD5 once the last
// byte is in, then cuts the trailer off and renames the file to its name. Nothing
// downloaded is ever opened, extracted or run: the files get no execute bits.
//
// Threads: Write runs on the login link's thread or the main thread; Begin,
// Complete and the status queries on the main thread. One download lock serialises
// Write, Cancel and Close; the status fields are read without it.
#pragma once

#include <cstdint>

struct IOFileUnitParams;
class IOUnit;

// Behind the data of a partial file, little-endian.
struct FILE_DOWNLOAD_TRAILER {
  uint32_t magic;  // "fnID"
  uint32_t zero;
  uint8_t md5[16];    // of the whole file
  uint64_t received;  // bytes so far
  uint64_t size;      // of the whole file
};
static_assert(sizeof(FILE_DOWNLOAD_TRAILER) == 40, "the trailer is 40 bytes on disk");

#define FILE_DOWNLOAD_MAGIC 0x44496E66u
#define FILE_DOWNLOAD_NAME_MAX 259u
#define FILE_DOWNLOAD_FOLDER "Downloads"

enum : uint32_t {
  FILE_DOWNLOAD_RUNNING = 0,
  FILE_DOWNLOAD_COMPLETE = 2,
  FILE_DOWNLOAD_FAILED = 3,
};
enum : uint32_t {
  FILE_DOWNLOAD_ERROR_FILE = 1,
  FILE_DOWNLOAD_ERROR_DISK_SPACE = 2,
  FILE_DOWNLOAD_ERROR_CANCELLED = 3,
};

class FileDownload {
public:
  FileDownload();
  ~FileDownload();
  FileDownload(const FileDownload&) = delete;
  FileDownload& operator=(const FileDownload&) = delete;

  // Prepares the download of name (a bare file name) with its MD5 and size: 1 when
  // data must be transferred from *offset, 0 when nothing more will come (the file
  // is complete, or the start failed: see GetStatus and m_error).
  int32_t Begin(const char* name, const uint8_t md5[16], uint64_t size, uint64_t* offset);
  // Stores one piece; false when it could not be (status 3). A piece reaching past
  // the file size is refused before anything is written.
  bool Write(const void* bytes, uint32_t count);
  // After status 2: cuts the trailer off and gives the file its name.
  void Complete();
  // Status 3, error 3; the trailer is written, so that a later Begin resumes.
  void Cancel();
  // Releases the file; remove deletes the open file (the partial file when it is
  // one), finish renames the partial file to its name.
  void Close(bool remove, bool finish);

  uint32_t GetStatus() const { return m_status; }
  float GetProgress() const;

  IOUnit* m_file = nullptr;
  FILE_DOWNLOAD_TRAILER m_trailer;
  char m_fileName[FILE_DOWNLOAD_NAME_MAX + 1];
  uint8_t m_partial = 0;
  uint32_t m_status = FILE_DOWNLOAD_RUNNING;
  uint32_t m_error = 0;
  uint8_t m_cancelFlag = 0;  // its owner's; never set here
  uint32_t m_unsaved = 0;
  uint32_t m_megabytesNeeded = 0;

private:
  void Finish();
  void Fail(uint32_t error);
  bool WriteTrailer();
  bool Md5Of(uint64_t bytes, uint8_t md5[16]);
  // Opens the partial file when it holds a usable part of this file.
  bool ResumePartial(const char* path, int32_t* result, uint64_t* offset);
};

// Opens the files of downloads; tests replace it to make a unit fail. Null restores
// the file layer's own.
typedef IOUnit* (*FILEDOWNLOADOPEN)(const IOFileUnitParams& params);
void FileDownloadSetOpenFunction(FILEDOWNLOADOPEN open);
