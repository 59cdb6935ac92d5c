// libFuzzer harness of the patch list: any bytes as prepatch.lst inside a written
// VEK archive, opened and carried out as the apply does, and as a bare text. The
// result must be failure exactly when a line asks to extract or execute, each refused
// line at most 259 characters. A crash, sanitizer report or other result is a fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzOsFiles.h"
#include "Patch.h"
#include "SFile.h"
#include "VekWriter.h"

namespace {

uint32_t s_refused = 0;
void Refused(const char* line) {
  ++s_refused;
  if (std::string(line).size() > PATCH_LINE_CHARS) abort();
}

// The list's rule, written plainly: lines end at CR or LF, the text at a zero.
bool Expected(const uint8_t* data, size_t size) {
  std::string line;
  for (size_t i = 0; i <= size; ++i) {
    bool end = i == size || data[i] == 0;
    if (end || data[i] == '\r' || data[i] == '\n') {
      if (line.compare(0, 8, "extract ") == 0 || line.compare(0, 8, "execute ") == 0) return false;
      line.clear();
      if (end) return true;
    } else {
      line += char(data[i]);
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1u << 16) return 0;
  static const std::string s_path = FuzzScratchDir("PatchListFuzz") + "/kel-patch.vek";
  static const bool s_files = (FuzzStartOsFiles("PatchListFuzz"), true);
  (void)s_files;
  bool expected = Expected(data, size);

  s_refused = 0;
  bool ok = Patch::RunList(reinterpret_cast<const char*>(data), uint32_t(size), Refused);
  if (ok != expected || s_refused != (ok ? 0u : 1u)) abort();

  VekWriterFile list;
  list.name = PATCH_LIST_NAME;
  list.data.assign(data, data + size);
  std::vector<uint8_t> image;
  if (!VekWriteArchive(VekWriterOptions(), {list}, &image, nullptr)) return 0;
  if (!FuzzWriteFile(s_path, image.data(), image.size())) return 0;
  SArchive* archive = nullptr;
  if (!SArchiveOpen(s_path.c_str(), 100, 0, &archive)) abort();  // the writer's archive opens
  s_refused = 0;
  ok = Patch::RunArchiveList(archive, Refused);
  SArchiveClose(archive);
  if (ok != expected || s_refused != (ok ? 0u : 1u)) abort();
  return 0;
}
