// A test-only zip writer that can also write what a sound writer never would:
// every field of the records can be overridden. Fields are written byte by byte
// from the format's description, independently of the reader.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SZipTestFiles.h"

namespace ztest {

// Raw deflate (no zlib header or trailer) at a zlib level.
inline Bytes RawDeflate(const Bytes& data, int level) {
  z_stream strm{};
  // Window bits of -15 ask zlib for a bare deflate stream with a 32 KB window, the form in which a
  // zip member of method 8 is stored.
  deflateInit2(&strm, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  // The bound is asked for after deflateInit2 because it depends on the stream's settings. With
  // that much room a single Z_FINISH call can write the whole stream, and total_out then gives the
  // length to trim to.
  Bytes out(deflateBound(&strm, data.size()) + 16);
  strm.next_in = const_cast<Bytef*>(data.data());
  strm.avail_in = static_cast<uInt>(data.size());
  strm.next_out = out.data();
  strm.avail_out = static_cast<uInt>(out.size());
  deflate(&strm, Z_FINISH);
  out.resize(strm.total_out);
  deflateEnd(&strm);
  return out;
}

// One member of the archive. An override changes only the number recorded in the headers, not the
// bytes that follow: with 100 bytes of data and compressedSize 5, both headers say 5 and all 100
// bytes are still written.
struct ZipWriterEntry {
  std::string name;
  Bytes contents;
  // Recorded as given in both headers. Only 8 compresses the contents; with another value they are
  // stored unchanged.
  uint16_t method = 8;
  int level = 6;
  std::string localName;  // empty: the same as name
  bool rawData = false;   // data is given as is (else made from contents)
  Bytes data;
  int64_t compressedSize = -1;    // -1: the data's size
  int64_t uncompressedSize = -1;  // -1: the contents' size
  int64_t localOffset = -1;       // -1: where the local header was written
  // Written after the name in both the local and the central header, whereas the comment goes into
  // the central one alone.
  Bytes extra;
  Bytes comment;
};

inline ZipWriterEntry Entry(const std::string& name, const Bytes& contents, uint16_t method = 8, int level = 6) {
  ZipWriterEntry e;
  e.name = name;
  e.contents = contents;
  e.method = method;
  e.level = level;
  return e;
}

struct ZipWriter {
  std::vector<ZipWriterEntry> entries;
  Bytes prefix;  // before the first local header
  uint16_t diskNumber = 0;
  uint16_t centralDisk = 0;
  // Wider than the 16-bit field it fills, so that 0 to 65535 can all be forced while -1 stays free
  // to mean "not set".
  int32_t diskEntries = -1;  // -1: the entry count
  int32_t totalEntries = -1;
  int64_t centralOffset = -1;
  Bytes comment;
  int32_t commentLength = -1;  // -1: the comment's size

  // Low byte first, higher bits dropped: 0x12345 is written as 45 23.
  static void U16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  }
  // Also low byte first, so the signature 0x04034B50 comes out as 50 4B 03 04, which begins with
  // "PK".
  static void U32(Bytes& out, uint64_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  static void Put(Bytes& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }
  static void Put(Bytes& out, const Bytes& b) { out.insert(out.end(), b.begin(), b.end()); }

  Bytes Build() const {
    Bytes out = prefix;
    std::vector<uint64_t> offsets;
    std::vector<Bytes> datas;
    for (const ZipWriterEntry& e : entries) {
      // rawData is tested first, so given data is written untouched even when the method is 8.
      Bytes data = e.rawData ? e.data : e.method == 8 ? RawDeflate(e.contents, e.level) : e.contents;
      // Taken over the contents, also for raw data. A test that gives raw data must set matching
      // contents too if the checksum is to agree.
      uint32_t crc = static_cast<uint32_t>(crc32(0, e.contents.data(), static_cast<uInt>(e.contents.size())));
      const std::string& local = e.localName.empty() ? e.name : e.localName;
      // Counted from the start of the buffer, prefix included: after a 10-byte prefix the first
      // member's offset is 10.
      offsets.push_back(out.size());
      U32(out, 0x04034B50);
      U16(out, 20);
      U16(out, 0);
      U16(out, e.method);
      U16(out, 0);
      // A packed DOS date: day 1, month 1, year 0 from 1980. A fixed date keeps the output the
      // same from run to run.
      U16(out, 0x21);
      U32(out, crc);
      U32(out, e.compressedSize >= 0 ? uint64_t(e.compressedSize) : data.size());
      U32(out, e.uncompressedSize >= 0 ? uint64_t(e.uncompressedSize) : e.contents.size());
      U16(out, static_cast<uint32_t>(local.size()));
      U16(out, static_cast<uint32_t>(e.extra.size()));
      Put(out, local);
      Put(out, e.extra);
      Put(out, data);
      datas.push_back(data);
    }
    uint64_t central = out.size();
    for (size_t i = 0; i < entries.size(); ++i) {
      const ZipWriterEntry& e = entries[i];
      U32(out, 0x02014B50);
      U16(out, 0x031E);
      U16(out, 20);
      U16(out, 0);
      U16(out, e.method);
      U16(out, 0);
      U16(out, 0x21);
      U32(out, static_cast<uint32_t>(crc32(0, e.contents.data(), static_cast<uInt>(e.contents.size()))));
      U32(out, e.compressedSize >= 0 ? uint64_t(e.compressedSize) : datas[i].size());
      U32(out, e.uncompressedSize >= 0 ? uint64_t(e.uncompressedSize) : e.contents.size());
      U16(out, static_cast<uint32_t>(e.name.size()));
      U16(out, static_cast<uint32_t>(e.extra.size()));
      U16(out, static_cast<uint32_t>(e.comment.size()));
      U16(out, 0);
      U16(out, 0);
      U32(out, 0);
      U32(out, e.localOffset >= 0 ? uint64_t(e.localOffset) : offsets[i]);
      Put(out, e.name);
      Put(out, e.extra);
      Put(out, e.comment);
    }
    // Measured before the end record is appended, otherwise that record's own bytes would be
    // counted in.
    uint64_t centralSize = out.size() - central;
    U32(out, 0x06054B50);
    U16(out, diskNumber);
    U16(out, centralDisk);
    U16(out, diskEntries >= 0 ? uint32_t(diskEntries) : uint32_t(entries.size()));
    U16(out, totalEntries >= 0 ? uint32_t(totalEntries) : uint32_t(entries.size()));
    U32(out, centralSize);
    U32(out, centralOffset >= 0 ? uint64_t(centralOffset) : central);
    // Only the recorded length can be forced; the whole comment is appended either way.
    U16(out, commentLength >= 0 ? uint32_t(commentLength) : uint32_t(comment.size()));
    Put(out, comment);
    return out;
  }
};

}  // namespace ztest
