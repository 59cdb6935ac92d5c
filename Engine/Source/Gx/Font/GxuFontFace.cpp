/*
 * Keeps a table from file name to open FreeType face, so a second request for a name gets the same
 * object with its count raised. Each entry holds one reference to itself besides those handed to
 * callers. A release gives back the caller's reference and, when only the entry's own is left,
 * drops that too; the destructor then closes the face, unloads the file's bytes and erases the
 * table entry.
 */
#include "Gx/Font/GxuFontFace.h"

#include <string>
#include <unordered_map>

#include "Base/Handle.h"
#include "SErr.h"
#include "SFile.h"
#include "SStr.h"

namespace {

struct FACEDATA : public CHandleObject {
  ~FACEDATA() override;
  // FreeType reads a memory face from this buffer for as long as the face is open, so it must
  // outlive m_face.
  void* m_data = nullptr;
  FT_Face m_face = nullptr;
  HFACE m_selfReference = nullptr;
  std::string m_key;
};

// Keyed by the upper-cased name: names that differ only in case share one face.
std::unordered_map<std::string, FACEDATA*>& FaceTable() {
  // Allocated once and not deleted, so a face released during static destruction still finds its
  // table.
  static auto* table = new std::unordered_map<std::string, FACEDATA*>;
  return *table;
}

std::string FaceKey(const char* name) {
  std::string key(name);
  // Only a to z change, by 32 ('a' 97 becomes 'A' 65). Path separators stay as they are, so one
  // file spelled with different separators gets two keys.
  for (char& c : key) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return key;
}

FACEDATA::~FACEDATA() {
  BRASK_ASSERT(!m_selfReference);
  if (m_face) FT_Done_Face(m_face);
  if (m_data) SFileUnloadFile(m_data);
  FaceTable().erase(m_key);
}

}  // namespace

HFACE GxuFontFaceCreate(const char* fileName, FT_Library library) {
  if (!library || !fileName || !*fileName) return nullptr;
  std::string key = FaceKey(fileName);
  auto found = FaceTable().find(key);
  if (found != FaceTable().end()) {
    BRASK_ASSERT(found->second->m_selfReference);
    return HandleAddRef(found->second->m_selfReference);
  }
  void* data = nullptr;
  uint32_t size = 0;
  if (!SFileLoadFileEx(nullptr, fileName, &data, &size, 0, 3, nullptr) || !data) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, static_cast<const FT_Byte*>(data), static_cast<FT_Long>(size), 0, &face) || !face) {
    SFileUnloadFile(data);
    return nullptr;
  }
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE)) {
    FT_Done_Face(face);
    SFileUnloadFile(data);
    return nullptr;
  }
  FACEDATA* faceData = new FACEDATA;
  BRASK_ASSERT(faceData);
  faceData->m_data = data;
  faceData->m_face = face;
  faceData->m_key = key;
  FaceTable()[key] = faceData;
  faceData->m_selfReference = HandleFromObject<HFACE>(faceData);
  return HandleAddRef(faceData->m_selfReference);
}

FT_Face GxuFontFaceGetFace(HFACE face) {
  if (!face) {
    SErrSetLastError(87);
    return nullptr;
  }
  FACEDATA* data = static_cast<FACEDATA*>(HandleGetObject(face));
  BRASK_ASSERT(data->m_selfReference);
  return data->m_face;
}

void GxuFontFaceRelease(HFACE face) {
  if (!face) {
    SErrSetLastError(87);
    return;
  }
  FACEDATA* data = static_cast<FACEDATA*>(HandleGetObject(face));
  HandleRelease(face);
  BRASK_ASSERT(data->m_refcount >= 1);
  BRASK_ASSERT(data->m_selfReference);
  if (data->m_refcount < 2) {
    // Cleared before the release because that release runs the destructor, which asserts that it
    // is null. With a single user the count goes from 2 to 1 at the release above and to 0 here.
    HFACE self = data->m_selfReference;
    data->m_selfReference = nullptr;
    HandleRelease(self);
  }
}

unsigned GxuFontFaceCount() { return static_cast<unsigned>(FaceTable().size()); }
