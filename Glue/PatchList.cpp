// The patch list inside a downloaded archive. A server's list must not make the
// client write or start programs: its extract and execute lines are refused and
// fail the list; every other line is a comment.
#include <cstring>

#include "Patch.h"
#include "SFile.h"
#include "SMem.h"
#include "SStr.h"

namespace {

// A refused line: extraction would write server-named files, execution would run
// server code.
bool IsRefused(const char* line) { return SStrCmp(line, "extract ", 8) == 0 || SStrCmp(line, "execute ", 8) == 0; }

}  // namespace

bool Patch::RunList(const char* text, uint32_t length, void (*log)(const char* line)) {
  char line[PATCH_LINE_CHARS + 1];
  uint32_t at = 0;
  while (at < length) {
    while (at < length && (text[at] == '\r' || text[at] == '\n')) ++at;
    uint32_t n = 0;
    // A zero ends the text, as the list is read as a terminated string.
    for (; at < length && text[at] && text[at] != '\r' && text[at] != '\n'; ++at) {
      if (n < PATCH_LINE_CHARS) line[n++] = text[at];
    }
    line[n] = 0;
    if (at < length && !text[at]) length = at;
    if (n && IsRefused(line)) {
      if (log) log(line);
      return false;
    }
  }
  return true;
}

bool Patch::RunArchiveList(SArchive* archive, void (*log)(const char* line)) {
  if (!archive) return false;
  SFileObject* file = nullptr;
  if (!SFileOpenFileEx(archive, PATCH_LIST_NAME, 0, &file)) return false;
  uint32_t high = 0;
  uint32_t size = SFileGetFileSize(file, &high);
  bool ok = !high && size <= PATCH_LIST_MAX_BYTES;
  char* text = nullptr;
  if (ok && size) {
    text = static_cast<char*>(SMemAlloc(size, __FILE__, __LINE__, 0));
    uint32_t total = 0, got = 0;
    while (total < size && SFileReadFile(file, text + total, size - total, &got, nullptr) && got) total += got;
    ok = total == size;
  }
  SFileCloseFile(file);
  if (ok) ok = RunList(text, text ? size : 0, log);
  if (text) SMemFree(text, __FILE__, __LINE__, 0);
  return ok;
}
