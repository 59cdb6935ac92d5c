// libFuzzer harness of the zip reader: every input is a zip archive, opened, its
// entries (as listed, and the names the seeds use) read whole, streamed in odd pieces and
// sought in, then closed. A damaged archive must fail the calls, never the program.
#include <cstring>
#include <string>
#include <vector>

#include "FuzzTemp.h"
#include "SZip.h"

namespace {
const char* const kNames[] = {"a.txt", "Dir\\b.bin", "empty", "stored.bin", "Dir\\Sub\\c.txt"};

int32_t AddName(const char* name, void* param) {
  auto* names = static_cast<std::vector<std::string>*>(param);
  names->push_back(name);
  return names->size() < 24;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzScratchDir("ZipFuzz") + "/in.zip";
  if (!FuzzWriteFile(path, data, size)) return 0;
  ZipFileArchive* archive = SZipOpenArchive(path.c_str());
  if (!archive) return 0;
  std::vector<uint8_t> buffer(1 << 16);
  std::vector<std::string> names(std::begin(kNames), std::end(kNames));
  SZipEnumFiles(archive, AddName, &names);
  for (const std::string& text : names) {
    const char* name = text.c_str();
    SZipFileExists(name);
    ZipFileControlBlock* entry = SZipOpenFile(name, archive);
    if (!entry) continue;
    uint32_t length = SZipGetFileSize(entry), got = 0;
    for (uint32_t step = 1; step < buffer.size(); step = step * 7 + 5)
      if (!SZipReadFile(entry, buffer.data(), step, &got) || !got) break;
    SZipSetFilePointer(entry, int32_t(length / 2), 0);
    SZipReadFile(entry, buffer.data(), 300, &got);
    SZipSetFilePointer(entry, -10, 2);
    SZipReadFile(entry, buffer.data(), 300, &got);
    SZipGetFilePointer(entry);
    SZipCloseFile(entry);
    void* whole = nullptr;
    uint32_t wholeSize = 0;
    if (length < (16u << 20) && SZipLoadFile(name, &whole, &wholeSize)) SZipUnloadFile(whole);
  }
  SZipCloseArchive(archive);
  return 0;
}
