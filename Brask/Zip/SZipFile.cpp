// Zip archives: entry handles, streaming reads and seeks.
#include "SZip.h"

#include <zlib.h>

#include <cstring>

#include "SErr.h"
#include "SMem.h"
#include "SZipInternal.h"

#define ZIPFCB_ERROR 0x1u      // every later read and seek fails
#define ZIPFCB_INFLATING 0x4u  // the inflater is set up (deflated entries until their stream ends)

#define ZIP_INPUT_BYTES 4096u

struct ZipFileControlBlock {
  ZipFileDirEntry* dirEntry;
  uint32_t flags;
  uint32_t position;        // read position in the uncompressed data
  uint32_t compressedRead;  // compressed bytes taken from the archive so far
  uint32_t produced;        // uncompressed bytes the inflater has produced
  z_stream zstream;         // raw inflate state
  uint8_t inBuffer[ZIP_INPUT_BYTES];
};

namespace {

bool StartInflate(ZipFileControlBlock* fcb) {
  memset(&fcb->zstream, 0, sizeof(fcb->zstream));
  fcb->zstream.zalloc = SZipZAlloc;
  fcb->zstream.zfree = SZipZFree;
  if (inflateInit2(&fcb->zstream, -MAX_WBITS) != Z_OK) return false;
  fcb->flags |= ZIPFCB_INFLATING;
  return true;
}

void EndInflate(ZipFileControlBlock* fcb) {
  if (!(fcb->flags & ZIPFCB_INFLATING)) return;
  inflateEnd(&fcb->zstream);
  fcb->flags &= ~ZIPFCB_INFLATING;
}

void SetError(ZipFileControlBlock* fcb) {
  EndInflate(fcb);
  fcb->flags |= ZIPFCB_ERROR;
}

// Inflates up to bytes bytes into out; *got receives the count. Fewer than bytes
// means the stream ended or its data ran out. False on damaged data or a failed
// archive read.
bool Inflate(ZipFileControlBlock* fcb, void* out, uint32_t bytes, uint32_t* got) {
  const ZipFileDirEntry* entry = fcb->dirEntry;
  z_stream* strm = &fcb->zstream;
  strm->next_out = static_cast<Bytef*>(out);
  strm->avail_out = bytes;
  while (strm->avail_out && (fcb->flags & ZIPFCB_INFLATING)) {
    // Refilled whenever the input is empty, also after a read that filled its
    // output with the last input byte.
    if (!strm->avail_in && fcb->compressedRead < entry->compressedSize) {
      uint32_t left = entry->compressedSize - fcb->compressedRead;
      uint32_t piece = left < ZIP_INPUT_BYTES ? left : ZIP_INPUT_BYTES;
      if (!SZipReadAt(entry->archive, entry->dataOffset + fcb->compressedRead, fcb->inBuffer, piece)) return false;
      fcb->compressedRead += piece;
      strm->next_in = fcb->inBuffer;
      strm->avail_in = piece;
    }
    uint32_t room = strm->avail_out;
    int ret = inflate(strm, Z_SYNC_FLUSH);
    fcb->produced += room - strm->avail_out;
    if (ret == Z_STREAM_END) {
      EndInflate(fcb);
    } else if (ret == Z_BUF_ERROR && !strm->avail_in && fcb->compressedRead == entry->compressedSize) {
      break;  // the data ends before the stream does
    } else if (ret != Z_OK) {
      return false;
    }
  }
  *got = bytes - strm->avail_out;
  return true;
}

// Inflates exactly bytes bytes, first discarding what a forward seek skipped.
bool ReadDeflated(ZipFileControlBlock* fcb, void* buffer, uint32_t bytes) {
  uint32_t got = 0;
  while (fcb->produced < fcb->position) {
    uint32_t skip = fcb->position - fcb->produced;
    uint32_t piece = skip < bytes ? skip : bytes;
    if (!Inflate(fcb, buffer, piece, &got) || got != piece) return false;
  }
  return Inflate(fcb, buffer, bytes, &got) && got == bytes;
}

}  // namespace

ZipFileControlBlock* SZipOpenFile(const char* filename, ZipFileArchive* archive) {
  BRASK_VALIDATE(filename, "filename");
  SZipLock().Enter();
  ZipFileDirEntry* entry = SZipFindEntry(filename, archive);
  ZipFileControlBlock* fcb = nullptr;
  if (entry) {
    fcb = static_cast<ZipFileControlBlock*>(SMemAlloc(sizeof(ZipFileControlBlock), __FILE__, __LINE__, SMEM_FLAG_ZERO));
    fcb->dirEntry = entry;
    if (entry->compressionMethod == DEFLATED && !StartInflate(fcb)) {
      SMemFree(fcb, __FILE__, __LINE__);
      fcb = nullptr;
    } else {
      ++entry->archive->openFileCount;
    }
  }
  SZipLock().Leave();
  return fcb;
}

int32_t SZipCloseFile(ZipFileControlBlock* fcb) {
  BRASK_VALIDATE(fcb, "fcb");
  SZipLock().Enter();
  --fcb->dirEntry->archive->openFileCount;
  SZipLock().Leave();
  EndInflate(fcb);
  SMemFree(fcb, __FILE__, __LINE__);
  return 1;
}

int32_t SZipReadFile(ZipFileControlBlock* fcb, void* buffer, uint32_t bytes, uint32_t* bytesRead) {
  BRASK_VALIDATE(fcb, "fcb");
  BRASK_VALIDATE(buffer, "buffer");
  if (bytesRead) *bytesRead = 0;
  if (fcb->flags & ZIPFCB_ERROR) return 0;
  const ZipFileDirEntry* entry = fcb->dirEntry;
  uint32_t left = entry->uncompressedSize > fcb->position ? entry->uncompressedSize - fcb->position : 0;
  uint32_t want = bytes < left ? bytes : left;

  if (entry->compressionMethod == ZIP_STORED) {
    if (want && !SZipReadAt(entry->archive, entry->dataOffset + fcb->position, buffer, want)) {
      SetError(fcb);
      return 0;
    }
  } else {
    BRASK_VALIDATE(entry->compressionMethod == DEFLATED, "fcb->dirEntry->compressionMethod == DEFLATED");
    // Data that ends before the entry's size counts as damaged.
    if (want && !ReadDeflated(fcb, buffer, want)) {
      SetError(fcb);
      return 0;
    }
  }
  fcb->position += want;
  if (bytesRead) *bytesRead = want;
  return 1;
}

int32_t SZipSetFilePointer(ZipFileControlBlock* fcb, int32_t offset, int32_t origin) {
  BRASK_VALIDATE(fcb, "fcb");
  BRASK_VALIDATE(origin >= 0 && origin <= 2, "origin >= 0 && origin <= 2");
  if (fcb->flags & ZIPFCB_ERROR) return 0;
  const ZipFileDirEntry* entry = fcb->dirEntry;
  int64_t base = origin == 0 ? 0 : origin == 1 ? int64_t(fcb->position) : int64_t(entry->uncompressedSize);
  int64_t target = base + offset;
  if (target < 0 || target > int64_t(entry->uncompressedSize)) {
    SetError(fcb);
    return 0;
  }
  if (entry->compressionMethod != ZIP_STORED) {
    BRASK_VALIDATE(entry->compressionMethod == DEFLATED, "fcb->dirEntry->compressionMethod == DEFLATED");
    // Ahead of what the inflater produced: the next read skips there. Behind it: start over.
    if (target < int64_t(fcb->produced)) {
      EndInflate(fcb);
      fcb->compressedRead = 0;
      fcb->produced = 0;
      if (!StartInflate(fcb)) {
        fcb->flags |= ZIPFCB_ERROR;
        return 0;
      }
    }
  }
  fcb->position = static_cast<uint32_t>(target);
  return 1;
}

uint32_t SZipGetFilePointer(ZipFileControlBlock* fcb) {
  BRASK_VALIDATE(fcb, "fcb");
  return fcb->position;
}

uint32_t SZipGetFileSize(ZipFileControlBlock* fcb) {
  BRASK_VALIDATE(fcb, "fcb");
  return fcb->dirEntry->uncompressedSize;
}
