// libFuzzer harness of the compressed loose files (".bz"): every input is such a
// file, opened, read in odd pieces, sought forward and backward and read at
// offsets. A damaged file must fail the calls, never the program.
#include <vector>

#include "FuzzTemp.h"
#include "SFileCompressed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzScratchDir("CompressedFileFuzz") + "/in.bz";
  if (!FuzzWriteFile(path, data, size)) return 0;
  SFILECOMPRESSED file = {};
  if (!SFileCompressedOpen(&file, path.c_str())) return 0;
  std::vector<uint8_t> buffer(1 << 16);
  uint32_t got = 0, length = SFileCompressedGetFileSize(&file);
  for (uint32_t step = 1; step < buffer.size(); step = step * 7 + 5)
    if (!SFileCompressedRead(&file, buffer.data(), step, &got) || !got) break;
  SFileCompressedSetFilePointer(&file, int32_t(length / 3), 0);
  SFileCompressedRead(&file, buffer.data(), 1000, &got);
  SFileCompressedSetFilePointer(&file, -5, 1);
  SFileCompressedRead(&file, buffer.data(), 1000, &got);
  SFileCompressedSetFilePointer(&file, -20, 2);
  SFileCompressedRead(&file, buffer.data(), 1000, &got);
  SFileCompressedReadAt(&file, buffer.data(), 100, length / 2, &got);
  SFileCompressedClose(&file);
  return 0;
}
