// Compressed loose files: a data file kept on disk as "<name>.bz" and read as if
// it were the plain file.
//
// Layout (little-endian): the uncompressed size (u32), the magic "BZ00", a
// 16-byte MD5 digest of the contents, then the contents as one zlib stream
// (header, deflate data, Adler-32 trailer). The name has nothing to do with
// bzip2. These files are read only.
//
// Reads stream: memory use is one 4,096-byte input buffer and the inflater,
// whatever the file size. Forward seeks decompress and discard; backward seeks
// start the stream over. The file is outside data: a damaged header fails the
// open and a damaged stream fails the read; neither is ever fatal.
//
// The record is not locked; the file system holds the file's lock around every
// call.
#pragma once

#include <cstdint>
#include <cstdio>

struct z_stream_s;

// The header in front of the compressed contents.
struct SFILECOMPRESSEDHEADER {
  uint32_t size;       // uncompressed size of the contents
  char magic[4];       // "BZ00"
  uint8_t digest[16];  // MD5 digest of the contents
};
static_assert(sizeof(SFILECOMPRESSEDHEADER) == 24, "compressed file header is 24 bytes");

#define SFILECOMPRESSED_HEADER_SIZE 24u
#define SFILECOMPRESSED_BUFFER_SIZE 4096u

// One open compressed file. Zero-initialise before SFileCompressedOpen; every
// pointer is null while the file is closed.
struct SFILECOMPRESSED {
  FILE* m_file;           // the open stream ("rb")
  uint32_t m_size;        // uncompressed size from the header
  uint8_t m_md5[16];      // digest from the header
  uint32_t m_hasMd5;      // 1 once the header was read
  uint8_t* m_inBuffer;    // SFILECOMPRESSED_BUFFER_SIZE bytes of compressed input
  z_stream_s* m_zstream;  // the inflater
  uint32_t m_position;    // uncompressed bytes delivered since the stream was last started
};

// Opens path ("rb"), reads the header and starts the inflater. Returns 1, or 0
// (file left all zero) when the file cannot be opened, its header is short or its
// magic is not "BZ00". An inflater already present in file and an inflater that
// does not start are fatal.
int32_t SFileCompressedOpen(SFILECOMPRESSED* file, const char* path);

// Ends the inflater, frees the buffer, closes the stream and zeroes the record.
// A closed (all zero) record is left alone.
void SFileCompressedClose(SFILECOMPRESSED* file);

// Reads up to bytes uncompressed bytes at the position. Returns 1 when the buffer
// was filled, or when the stream ended after at least one byte; *bytesRead (may be
// null) receives the count and the position advances by it. At the end of the
// stream, and on damaged or truncated data, returns 0 with *bytesRead 0 and the
// position unchanged. A request of 0 bytes succeeds with 0.
int32_t SFileCompressedRead(SFILECOMPRESSED* file, void* buffer, uint32_t bytes, uint32_t* bytesRead);

// Moves the position: method 0 to offset, 1 to position + offset, 2 to size +
// offset (size from the header). A target behind the position restarts the stream;
// one ahead decompresses and discards. Returns the new position; 0 when the target
// is negative (the position is kept) or the stream ends or fails before reaching it
// (the position is where the skip stopped). A method above 2 is fatal.
uint32_t SFileCompressedSetFilePointer(SFILECOMPRESSED* file, int32_t offset, uint32_t method);

// Reads at offset without disturbing the position: seeks there (skipped when
// offset is 0, so such a read starts at the position), reads, seeks back. Reading
// behind the position costs a decompression from the start. Result as
// SFileCompressedRead.
int32_t SFileCompressedReadAt(SFILECOMPRESSED* file, void* buffer, uint32_t bytes, uint32_t offset,
                              uint32_t* bytesRead);

// The size from the header (not the size on disk).
uint32_t SFileCompressedGetFileSize(const SFILECOMPRESSED* file);
