// The file unit over a stdio stream.
#include "IOUnit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "SErr.h"

namespace {

enum : uint32_t { OP_READ = 0, OP_WRITE = 1 };

class IOStdioFileUnit : public IOUnit {
public:
  explicit IOStdioFileUnit(FILE* file) : m_file(file) {}

  ~IOStdioFileUnit() override {
    BRASK_ASSERT(m_file != nullptr);
    fclose(m_file);
  }

  bool Read(void* buffer, int64_t position, uint32_t length, uint32_t* bytesRead) override {
    if (bytesRead) *bytesRead = 0;
    if (!Position(position, OP_READ)) return false;
    size_t count = fread(buffer, 1, length, m_file);
    bool ok = bytesRead ? count > 0 : count == length;
    if (bytesRead) *bytesRead = static_cast<uint32_t>(count);
    if (ok)
      m_position += static_cast<int64_t>(count);
    else
      m_position = -1;
    return ok;
  }

  bool Write(const void* buffer, int64_t position, uint32_t length) override {
    if (!Position(position, OP_WRITE)) return false;
    if (fwrite(buffer, 1, length, m_file) != length) {
      m_position = -1;
      return false;
    }
    m_position += length;
    return true;
  }

  bool Flush() override {
    m_position = -1;
    // A write that failed earlier fails the flush too: what the stream holds is not
    // the whole of what was written to it.
    return fflush(m_file) == 0 && !ferror(m_file);
  }

  bool GetSize(int64_t* size) override {
    m_position = -1;
    // Buffered writes are not in the file status yet: push them out first, or a
    // size asked right after a write would miss them.
    fflush(m_file);
    struct stat st;
    if (fstat(fileno(m_file), &st) != 0) {
      *size = 0;
      return false;
    }
    *size = st.st_size;
    return true;
  }

  bool SetSize(int64_t size) override {
    m_position = -1;
    // Flush first so buffered data cannot land beyond the new end afterwards.
    fflush(m_file);
    int fd = fileno(m_file);
    struct stat st;
    if (size < 0 || fstat(fd, &st) != 0) return false;
    if (size > st.st_size) {
      // Growing reserves the blocks, so that a disk too small fails here and not
      // on some later write. File systems without reservation only extend.
      int error = posix_fallocate(fd, st.st_size, size - st.st_size);
      if (error == 0) return true;
      if (error != EOPNOTSUPP && error != EINVAL) {
        // Gives back whatever part was reserved; the call has failed either way.
        int restored = ftruncate(fd, st.st_size);
        static_cast<void>(restored);
        return false;
      }
    }
    return ftruncate(fd, size) == 0;
  }

  int32_t Query() override { return 0; }

private:
  // Repositions the stream unless it already stands at position for the same
  // direction. stdio needs a seek between a read and a write, so a change of
  // direction always repositions.
  bool Position(int64_t position, uint32_t op) {
    if (m_position == position && m_lastOp == op) return true;
    m_lastOp = op;
    if (position < 0 || fseeko(m_file, position, SEEK_SET) != 0 || ftello(m_file) != position) {
      m_position = -1;
      return false;
    }
    m_position = position;
    return true;
  }

  FILE* m_file;
  int64_t m_position = 0;  // cached stream position, -1 when unknown
  uint32_t m_lastOp = OP_READ;
};

bool Exists(const char* path) {
  struct stat st;
  return stat(path, &st) == 0;
}

// Copies path with '/' separators and no doubled separators.
void NormalisePath(const char* path, char* out, size_t outChars) {
  size_t n = 0;
  for (const char* p = path; *p && n + 1 < outChars; ++p) {
    char c = *p == '\\' ? '/' : *p;
    if (c == '/' && n > 0 && out[n - 1] == '/') continue;
    out[n++] = c;
  }
  out[n] = '\0';
}

}  // namespace

IOUnit* IOFileUnit::Create(const IOFileUnitParams& params, IOUnit* next) {
  if (next)
    SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__,
                     "IOFileUnit::Create: The File unit should be the last item in the IO chain.", 0, 1);
  BRASK_VALIDATE(params.ioPath, "param.ioPath");
  BRASK_VALIDATE(params.ioDesiredAccess, "param.ioDesiredAccess");

  char path[4096];
  NormalisePath(params.ioPath, path, sizeof(path));
  bool exists = Exists(path);

  uint32_t disposition = params.createDisposition;
  switch (disposition) {
    case IO_CREATE_NEW:
      if (exists) return nullptr;
      disposition = IO_CREATE_ALWAYS;
      break;
    case IO_OPEN_ALWAYS: disposition = exists ? IO_OPEN_EXISTING : IO_CREATE_ALWAYS; break;
    case IO_TRUNCATE_EXISTING:
      if (!exists) return nullptr;
      disposition = IO_CREATE_ALWAYS;
      break;
    default: break;
  }
  BRASK_VALIDATE(disposition == IO_CREATE_ALWAYS || disposition == IO_OPEN_EXISTING,
                 "(createDisposition == IO_CREATE_ALWAYS) || (createDisposition == IO_OPEN_EXISTING)");

  bool wantRead = params.ioDesiredAccess & IO_GENERIC_READ;
  bool wantWrite = params.ioDesiredAccess & IO_GENERIC_WRITE;
  const char* mode;
  if (disposition == IO_CREATE_ALWAYS) {
    mode = wantRead ? "wb+" : "wb";
  } else if (wantWrite) {
    if (!exists) return nullptr;
    mode = "rb+";
  } else {
    mode = "rb";
  }

  FILE* file = fopen(path, mode);
  if (!file) return nullptr;
  // A directory opens for reading but fails every read: it is no file to read.
  struct stat status;
  if (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode)) {
    fclose(file);
    return nullptr;
  }
  return new IOStdioFileUnit(file);
}
