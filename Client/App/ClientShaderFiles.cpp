#include "ClientShaderFiles.h"

#include "Gx/GxApi/GxApi.h"
#include "SFile.h"

int32_t ClientReadShaderFile(const char* fileName, TSGrowableArray<uint8_t>& bytes) {
  SFileObject* file = nullptr;
  // A missing file is no fault: the shader stays off and the device draws without it.
  if (!SFileOpenFile(fileName, &file) || !file) return 0;
  uint32_t high = 0;
  uint32_t size = SFileGetFileSize(file, &high);
  int32_t read = 0;
  if (high || size > CLIENT_SHADER_FILE_LIMIT) {
    GxLog("Shader file %s refused: it claims more than %u bytes", fileName, CLIENT_SHADER_FILE_LIMIT);
  } else {
    bytes.SetCount(size);
    uint32_t got = 0;
    read = size == 0 || (SFileReadFile(file, bytes.Ptr(), size, &got, nullptr) && got == size);
    if (!read) GxLog("Shader file %s could not be read whole (%u of %u bytes)", fileName, got, size);
  }
  SFileCloseFile(file);
  return read;
}
