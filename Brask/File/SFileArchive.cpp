// Archive handles that hide whether an archive is a VEK or a zip archive.
#include "SFile.h"

#include "Linux/SFileInternal.h"
#include "SErr.h"
#include "SFile2Format.h"
#include "SStr.h"
#include "SZip.h"

namespace {

// Counts the terminator, so a listed name keeps at most 259 characters.
#define SARCHIVE_LINE_CHARS 260u

bool HasExtension(const char* name, const char* extension) {
  const char* dot = SStrChrR(name, '.');
  return dot && !SStrCmpI(dot, extension);
}

}  // namespace

// The extension alone picks the layer: ".vek" in either case opens as VEK, anything else as zip,
// where priority and flags are not used.
int32_t SArchiveOpen(const char* path, int32_t priority, uint32_t flags, SArchive** archive) {
  BRASK_VALIDATE(path, "path");
  BRASK_VALIDATE(archive, "archive");
  *archive = nullptr;
  SArchive* record = new SArchive();
  bool ok;
  if (HasExtension(path, ".vek")) {
    record->m_type = SARCHIVE_VEK;
    ok = SFileOpenArchive(path, priority, flags, &record->m_vek) != 0;
  } else {
    record->m_type = SARCHIVE_ZIP;
    record->m_zip = SZipOpenArchive(path);
    ok = record->m_zip != nullptr;
  }
  if (!ok) {
    delete record;
    return 0;
  }
  *archive = record;
  return 1;
}

int32_t SArchiveClose(SArchive* archive) {
  BRASK_VALIDATE(archive, "archive");
  int32_t result =
      archive->m_type == SARCHIVE_VEK ? SFileCloseArchive(archive->m_vek) : SZipCloseArchive(archive->m_zip);
  // The record goes whatever the close returned, so the handle must not be used again after a
  // failure.
  delete archive;
  return result;
}

int32_t SArchiveEnumFiles(SArchive* archive, SARCHIVEENUMCALLBACK callback, void* parameter) {
  BRASK_VALIDATE(archive, "archive");
  BRASK_VALIDATE(callback, "callback");
  if (archive->m_type == SARCHIVE_ZIP) return SZipEnumFiles(archive->m_zip, callback, parameter);
  if (archive->m_type != SARCHIVE_VEK) return 0;
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!SFileLoadFileEx(archive, VEK_LISTFILE_NAME, &buffer, &size, 0, 0, nullptr)) return 0;
  const char* text = static_cast<const char*>(buffer);
  uint32_t start = 0;
  // A name is passed on only once a line end follows it, so text behind the last line end is not
  // reported. The pair "\r\n" leaves an empty piece between its two characters, which the length
  // test drops.
  for (uint32_t i = 0; i < size; ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    uint32_t length = i - start;
    if (length) {
      char line[SARCHIVE_LINE_CHARS];
      // The size given to SStrCopy includes the terminator: 9 characters pass 10, 300 pass 260 and
      // are cut to 259.
      SStrCopy(line, text + start, (length < SARCHIVE_LINE_CHARS - 1 ? length : SARCHIVE_LINE_CHARS - 1) + 1);
      // A callback that returns 0 ends the listing, which still counts as success.
      if (!HasExtension(line, ".md5") && !callback(line, parameter)) break;
    }
    start = i + 1;
  }
  SFileUnloadFile(buffer);
  return 1;
}

int32_t SArchiveHasDeletionMarker(SArchive* archive, const char* name) {
  BRASK_VALIDATE(archive && archive->m_type == SARCHIVE_VEK, "archive && archive->m_type == SARCHIVE_VEK");
  BRASK_VALIDATE(name, "filename");
  return SFileArcIsFileDeleted(archive->m_vek, name);
}
