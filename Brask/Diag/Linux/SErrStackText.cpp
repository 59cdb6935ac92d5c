// Stack texts a reader can resolve: the program and its libraries are loaded at
// addresses chosen at start-up, so a return address means nothing on its own.
// Each run of frames in one module becomes "addr2line -f -C -e <module> <offsets>",
// the offsets relative to where that module was loaded.
#include <dlfcn.h>
#include <elf.h>
#include <errno.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "SErrCrashInternal.h"
#include "SStr.h"

namespace {

constexpr uint32_t kPathChars = 4096;

struct FRAMEMODULE {
  const char* path;
  uintptr_t base;  // subtracted from the address: 0 for a module linked at a fixed address
};

// The program's own file: dladdr names it by argv[0], which may be relative to a
// directory the program has left. readlink is safe in a signal handler.
const char* ProgramPath() {
  static char s_path[kPathChars];
  ssize_t length = readlink("/proc/self/exe", s_path, sizeof(s_path) - 1);
  if (length <= 0) return nullptr;
  s_path[length] = '\0';
  return s_path;
}

bool IsProgram(const Dl_info& info) {
  return !info.dli_fname || !info.dli_fname[0] || !strcmp(info.dli_fname, program_invocation_name);
}

FRAMEMODULE FindModule(void* address) {
  FRAMEMODULE module = {"??", 0};
  Dl_info info;
  if (!dladdr(address, &info) || !info.dli_fbase) return module;
  const char* path = IsProgram(info) ? ProgramPath() : info.dli_fname;
  if (path) module.path = path;
  // Position-independent files (ET_DYN) are resolved by offset, fixed ones by address.
  const auto* header = static_cast<const Elf64_Ehdr*>(info.dli_fbase);
  if (header->e_type == ET_DYN) module.base = reinterpret_cast<uintptr_t>(info.dli_fbase);
  return module;
}

}  // namespace

uint32_t SErrWriteFrames(char* buffer, uint32_t size, void* const* frames, int count) {
  if (!size) return 0;
  buffer[0] = '\0';
  char lastPath[kPathChars] = "";
  for (int i = 0; i < count; ++i) {
    FRAMEMODULE module = FindModule(frames[i]);
    char text[kPathChars + 48];
    uintptr_t offset = reinterpret_cast<uintptr_t>(frames[i]) - module.base;
    if (i && !strcmp(module.path, lastPath)) {
      SStrPrintf(text, sizeof(text), " %lx", static_cast<unsigned long>(offset));
    } else {
      SStrPrintf(text, sizeof(text), "%saddr2line -f -C -e %s %lx", i ? "\n" : "", module.path,
                 static_cast<unsigned long>(offset));
      SStrCopy(lastPath, module.path, sizeof(lastPath));
    }
    SStrAppend(buffer, text, size);
  }
  return SStrLen(buffer);
}
