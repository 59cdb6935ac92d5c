#include "SFileCompressed.h"

#include <zlib.h>

#include <cstring>

#include "SErr.h"
#include "SMem.h"

namespace {

voidpf ZAlloc(voidpf, uInt items, uInt size) {
  uint64_t bytes = uint64_t(items) * size;
  if (bytes > 0xFFFFFFFFu) return Z_NULL;
  return SMemAlloc(static_cast<uint32_t>(bytes), __FILE__, __LINE__);
}

void ZFree(voidpf, voidpf block) { SMemFree(block, __FILE__, __LINE__); }

// Restarts decompression at the first byte of the contents.
bool Restart(SFILECOMPRESSED* file) {
  z_stream* strm = file->m_zstream;
  int err = inflateReset(strm);
  BRASK_VALIDATE(err == 0, "err == 0");
  strm->next_in = file->m_inBuffer;
  strm->avail_in = 0;
  file->m_position = 0;
  clearerr(file->m_file);
  return fseek(file->m_file, SFILECOMPRESSED_HEADER_SIZE, SEEK_SET) == 0;
}

// Reads and discards bytes uncompressed bytes.
bool Skip(SFILECOMPRESSED* file, uint32_t bytes) {
  uint8_t discard[SFILECOMPRESSED_BUFFER_SIZE];
  while (bytes) {
    uint32_t piece = bytes < sizeof(discard) ? bytes : uint32_t(sizeof(discard));
    uint32_t got = 0;
    if (!SFileCompressedRead(file, discard, piece, &got)) return false;
    bytes -= got;
  }
  return true;
}

}  // namespace

int32_t SFileCompressedOpen(SFILECOMPRESSED* file, const char* path) {
  BRASK_VALIDATE(file, "file");
  BRASK_VALIDATE(path, "path");
  BRASK_VALIDATE(!file->m_zstream, "!(*file)->m_zstream");

  FILE* stream = fopen(path, "rb");
  if (!stream) return 0;
  SFILECOMPRESSEDHEADER header;
  if (fread(&header, 1, sizeof(header), stream) != sizeof(header) || memcmp(header.magic, "BZ00", 4) != 0) {
    fclose(stream);
    return 0;
  }

  file->m_file = stream;
  file->m_size = header.size;
  memcpy(file->m_md5, header.digest, sizeof(file->m_md5));
  file->m_hasMd5 = 1;
  file->m_position = 0;
  file->m_inBuffer = static_cast<uint8_t*>(SMemAlloc(SFILECOMPRESSED_BUFFER_SIZE, __FILE__, __LINE__));
  z_stream* strm = static_cast<z_stream*>(SMemAlloc(sizeof(z_stream), __FILE__, __LINE__, SMEM_FLAG_ZERO));
  strm->zalloc = ZAlloc;
  strm->zfree = ZFree;
  strm->next_in = file->m_inBuffer;
  strm->avail_in = 0;
  int err = inflateInit(strm);
  BRASK_VALIDATE(err == 0, "err == 0");
  file->m_zstream = strm;
  return 1;
}

void SFileCompressedClose(SFILECOMPRESSED* file) {
  BRASK_VALIDATE(file, "file");
  if (file->m_zstream) {
    inflateEnd(file->m_zstream);
    SMemFree(file->m_zstream, __FILE__, __LINE__);
  }
  if (file->m_inBuffer) SMemFree(file->m_inBuffer, __FILE__, __LINE__);
  if (file->m_file) fclose(file->m_file);
  memset(file, 0, sizeof(*file));
}

int32_t SFileCompressedRead(SFILECOMPRESSED* file, void* buffer, uint32_t bytes, uint32_t* bytesRead) {
  BRASK_VALIDATE(file && file->m_zstream, "file");
  BRASK_VALIDATE(buffer || !bytes, "buffer");
  if (bytesRead) *bytesRead = 0;
  // An empty output would make the inflater report no progress.
  if (!bytes) return 1;

  z_stream* strm = file->m_zstream;
  strm->next_out = static_cast<Bytef*>(buffer);
  strm->avail_out = bytes;
  for (;;) {
    if (!strm->avail_in) {
      // A read error counts as the end of the file: the inflater then fails on
      // the missing input instead of using stale bytes.
      size_t got = fread(file->m_inBuffer, 1, SFILECOMPRESSED_BUFFER_SIZE, file->m_file);
      strm->next_in = file->m_inBuffer;
      strm->avail_in = static_cast<uInt>(got);
    }
    int ret = inflate(strm, Z_SYNC_FLUSH);
    if (!strm->avail_out) {
      file->m_position += bytes;
      if (bytesRead) *bytesRead = bytes;
      return 1;
    }
    if (ret == Z_STREAM_END) {
      uint32_t delivered = bytes - strm->avail_out;
      file->m_position += delivered;
      if (bytesRead) *bytesRead = delivered;
      return delivered != 0;
    }
    // Corrupt data, or input that ran out before the end of the stream.
    if (ret != Z_OK) return 0;
  }
}

uint32_t SFileCompressedSetFilePointer(SFILECOMPRESSED* file, int32_t offset, uint32_t method) {
  BRASK_VALIDATE(file && file->m_zstream, "file");
  BRASK_VALIDATE(method <= 2, "method <= 2");
  int64_t base = method == 0 ? 0 : method == 1 ? int64_t(file->m_position) : int64_t(file->m_size);
  int64_t target = base + offset;
  if (target < 0 || target > int64_t(0xFFFFFFFFu)) return 0;

  if (target < int64_t(file->m_position) && !Restart(file)) return 0;
  if (!Skip(file, static_cast<uint32_t>(target) - file->m_position)) return 0;
  return file->m_position;
}

int32_t SFileCompressedReadAt(SFILECOMPRESSED* file, void* buffer, uint32_t bytes, uint32_t offset,
                              uint32_t* bytesRead) {
  BRASK_VALIDATE(file && file->m_zstream, "file");
  if (bytesRead) *bytesRead = 0;
  uint32_t saved = file->m_position;
  int32_t result = 0;
  if (offset == 0 || SFileCompressedSetFilePointer(file, static_cast<int32_t>(offset), 0) == offset) {
    result = SFileCompressedRead(file, buffer, bytes, bytesRead);
  }
  SFileCompressedSetFilePointer(file, static_cast<int32_t>(saved), 0);
  return result;
}

uint32_t SFileCompressedGetFileSize(const SFILECOMPRESSED* file) {
  BRASK_VALIDATE(file, "file");
  return file->m_size;
}
