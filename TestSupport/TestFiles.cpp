/*
 * Makes a folder for the process, starts the OS file layer over it and writes fixture files there:
 * plain, zlib-packed, zip and VEK. The format writers build the whole file in memory and hand it
 * to WriteFile, which resolves the path and makes the folders. The first relative path written
 * therefore also starts the OS layer, through Root(). A file that cannot be opened fails an
 * expectation, but its path is still returned.
 */
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>

#include "Os/OsFile.h"
#include "SFile2Format.h"

namespace sfiletest {
namespace {

// Makes the parents only: "/a/b/c" makes "/a" and "/a/b". The search starts at 1 to pass over a
// leading '/', and mkdir's refusal of a folder that exists is ignored.
void MakeFolders(const std::string& path) {
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
    mkdir(path.substr(0, at).c_str(), 0755);
}

void U16(Bytes& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

// Lowest byte first whatever the host's order: 0x04034b50 goes out as 50 4b 03 04.
void U32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

std::string Full(const std::string& path) { return path[0] == '/' ? path : Root() + path; }

}  // namespace

const std::string& Root() {
  static std::string root;
  if (!root.empty()) return root;
  root = testing::TempDir() + "SFileTest_" + std::to_string(getpid()) + "/";
  mkdir(root.c_str(), 0755);
  std::string home = root + "home";
  mkdir(home.c_str(), 0755);
  setenv("HOME", home.c_str(), 1);
  // Static because argv below keeps a pointer into its characters.
  static std::string program = root + "game";
  FILE* f = fopen(program.c_str(), "w");
  fclose(f);
  chmod(program.c_str(), 0755);
  static char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  OsFileInitialize(argv, false, false);
  return root;
}

Bytes Pattern(uint32_t size, uint32_t seed, bool text) {
  Bytes data(size);
  uint32_t x = seed * 2654435761u + 1;
  for (uint32_t i = 0; i < size; ++i) {
    // Unsigned arithmetic wraps at 32 bits, so the same arguments give the same bytes everywhere.
    // The low bits of such a generator repeat quickly, so the upper half is used. Seed 0 starts x
    // at 1; the first step gives 1103527590, whose upper half is 16838: byte 198, or letter 8,
    // 'h'.
    x = x * 1103515245u + 12345u;
    data[i] = text ? " etaoinshr"[(x >> 16) % 10] : uint8_t(x >> 16);
  }
  return data;
}

Bytes Text(const std::string& text) { return {text.begin(), text.end()}; }

std::string WriteFile(const std::string& path, const Bytes& data) {
  std::string full = Full(path);
  MakeFolders(full);
  FILE* f = fopen(full.c_str(), "wb");
  EXPECT_NE(f, nullptr) << full;
  if (!f) return full;
  if (!data.empty()) {
    EXPECT_EQ(fwrite(data.data(), 1, data.size(), f), data.size());
  }
  fclose(f);
  return full;
}

std::string WriteBz(const std::string& path, const Bytes& contents, const uint8_t digest[16]) {
  // Room for the worst case; compress2 then puts the true length in packedSize, and the buffer is
  // cut to it.
  uLongf packedSize = compressBound(contents.size());
  Bytes packed(packedSize);
  EXPECT_EQ(compress2(packed.data(), &packedSize, contents.data(), contents.size(), 9), Z_OK);
  packed.resize(packedSize);
  Bytes file;
  U32(file, uint32_t(contents.size()));
  file.insert(file.end(), {'B', 'Z', '0', '0'});
  file.insert(file.end(), digest, digest + 16);
  file.insert(file.end(), packed.begin(), packed.end());
  return WriteFile(path, file);
}

std::string WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  Bytes out;
  Bytes central;
  for (const ZipEntry& e : entries) {
    Bytes data = e.data;
    if (e.method == 8) {
      z_stream strm{};
      // Negative window bits give a raw deflate stream, without zlib's header and checksum, as a
      // zip entry needs.
      deflateInit2(&strm, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
      data.resize(deflateBound(&strm, e.data.size()) + 16);
      strm.next_in = const_cast<Bytef*>(e.data.data());
      strm.avail_in = uInt(e.data.size());
      strm.next_out = data.data();
      strm.avail_out = uInt(data.size());
      // The buffer holds at least deflateBound's size, so one call can finish the stream.
      deflate(&strm, Z_FINISH);
      data.resize(strm.total_out);
      deflateEnd(&strm);
    }
    // Taken over the unpacked contents, for deflated entries too.
    uint32_t crc = uint32_t(crc32(0, e.data.data(), uInt(e.data.size())));
    // Read before the local header is appended, since the entry's central record must point to
    // that header.
    uint32_t offset = uint32_t(out.size());
    U32(out, 0x04034b50u);
    U16(out, 20), U16(out, 0), U16(out, e.method), U16(out, 0), U16(out, 0);
    U32(out, crc), U32(out, uint32_t(data.size())), U32(out, uint32_t(e.data.size()));
    U16(out, uint32_t(e.name.size())), U16(out, 0);
    out.insert(out.end(), e.name.begin(), e.name.end());
    out.insert(out.end(), data.begin(), data.end());
    U32(central, 0x02014b50u);
    U16(central, 20), U16(central, 20), U16(central, 0), U16(central, e.method), U16(central, 0), U16(central, 0);
    U32(central, crc), U32(central, uint32_t(data.size())), U32(central, uint32_t(e.data.size()));
    U16(central, uint32_t(e.name.size())), U16(central, 0), U16(central, 0), U16(central, 0), U16(central, 0);
    U32(central, 0), U32(central, offset);
    central.insert(central.end(), e.name.begin(), e.name.end());
  }
  uint32_t centralOffset = uint32_t(out.size());
  out.insert(out.end(), central.begin(), central.end());
  // The end record gives the entry count twice (this disk, all disks), then the central
  // directory's size and offset.
  U32(out, 0x06054b50u);
  U16(out, 0), U16(out, 0), U16(out, uint32_t(entries.size())), U16(out, uint32_t(entries.size()));
  U32(out, uint32_t(central.size())), U32(out, centralOffset), U16(out, 0);
  return WriteFile(path, out);
}

std::string WriteVek(const std::string& path, const std::vector<VekWriterFile>& files, const VekWriterOptions& options,
                     VekWriterLayout* layout) {
  Bytes image;
  std::string error;
  EXPECT_TRUE(VekWriteArchive(options, files, &image, &error, layout)) << error;
  return WriteFile(path, image);
}

VekWriterFile VekFile(const std::string& name, const Bytes& data, uint32_t flags, uint32_t compMask) {
  VekWriterFile f;
  f.name = name;
  f.data = data;
  f.flags = VEK_FLAG_EXISTS | flags;
  f.compMask = compMask;
  return f;
}

}  // namespace sfiletest
