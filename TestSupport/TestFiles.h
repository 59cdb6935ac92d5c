// Shared fixture of the file-system tests: a temporary installation built with the
// archive writer, a zip writer and zlib, the OS layer started over it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VekWriter.h"

namespace sfiletest {

using Bytes = std::vector<uint8_t>;

// A fresh folder under the test's temporary directory (made once per process) with
// "home" as HOME; the OS layer is started with it. Returns the folder ('/' ended).
const std::string& Root();

// Deterministic contents; text = true gives letters and blanks (implode shrinks them).
Bytes Pattern(uint32_t size, uint32_t seed, bool text = false);
Bytes Text(const std::string& text);

// Writes data to path (under Root() when relative), making its folders.
std::string WriteFile(const std::string& path, const Bytes& data);
// A ".bz" file: size, "BZ00", the digest, the contents as one zlib stream.
std::string WriteBz(const std::string& path, const Bytes& contents, const uint8_t digest[16]);
// A zip archive of stored (method 0) or deflated (8) entries.
struct ZipEntry {
  std::string name;
  Bytes data;
  uint16_t method;
};
std::string WriteZip(const std::string& path, const std::vector<ZipEntry>& entries);
// A VEK archive.
std::string WriteVek(const std::string& path, const std::vector<VekWriterFile>& files,
                     const VekWriterOptions& options = VekWriterOptions(), VekWriterLayout* layout = nullptr);
VekWriterFile VekFile(const std::string& name, const Bytes& data, uint32_t flags = 0, uint32_t compMask = 0x02u);

}  // namespace sfiletest
