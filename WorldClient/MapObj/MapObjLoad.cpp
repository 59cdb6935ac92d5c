// Reading map-object files: the root at creation, the groups when asked for, each at
// once while the map loads (CMapState::s_bSyncLoad) or through the asynchronous reader.
#include "MapObj.h"
#include "MapObjEndRead.h"
#include "MapObjRead.h"
#include "MapOptions.h"
#include "MapState.h"
#include "SErr.h"
#include "SFile.h"
#include "SMem.h"
#include "SStr.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "WorldLog.h"
#include "WorldState.h"

namespace {

// No building file comes near this; a larger size is damage and is not allocated.
constexpr uint32_t kMaxFileBytes = 64u << 20;
// Seconds a group just read is kept before the update may unload it.
constexpr float kGroupKeepSeconds = 30.0f;

// Opens name and allocates an image of its size; false (with one line) when it cannot
// be opened or its size is out of range.
bool OpenImage(const char* name, SFileObject** file, uint8_t** image, uint32_t* size) {
  *file = nullptr;
  if (!SFileOpenFile(name, file) || !*file) {
    *file = nullptr;
    WorldLogWrite("Map object %s cannot be opened", name);
    return false;
  }
  uint32_t high = 0;
  uint32_t bytes = SFileGetFileSize(*file, &high);
  if (high != 0 || bytes == 0 || bytes > kMaxFileBytes) {
    SFileCloseFile(*file);
    *file = nullptr;
    WorldLogWrite("Map object %s refused: its size is out of range", name);
    return false;
  }
  *image = static_cast<uint8_t*>(SMEM_ALLOC(bytes));
  *size = bytes;
  return true;
}

bool ReadWhole(SFileObject* file, uint8_t* image, uint32_t size) {
  uint32_t read = 0;
  return SFileReadFile(file, image, size, &read, nullptr) && read == size;
}

CAsyncObject* QueueRead(SFileObject* file, uint8_t* image, uint32_t size, void* user, ASYNCCALLBACK done) {
  CAsyncObject* request = AsyncFileReadAllocObject();
  request->file = file;
  request->offset = 0;
  request->buffer = image;
  request->size = size;
  request->userArg = user;
  request->userPostloadCallback = done;
  AsyncFileReadObject(request);
  return request;
}

// The root's image is read (whole or not): a refused or short root leaves the object
// loaded without groups.
void FinishRoot(CMapObj* o, bool whole) {
  if (!whole) {
    WorldLogWrite("Map object %s refused: root: cannot be read", o->m_fileName);
  }
  if (!whole || !ReadMapObjRoot(o, nullptr)) {
    SMEM_FREE(o->m_image);
    o->m_image = nullptr;
    o->m_imageSize = 0;
    o->m_loaded = true;
  }
}

void RootReadDone(void* arg) {
  CMapObj* o = static_cast<CMapObj*>(arg);
  CAsyncObject* request = o->m_asyncObject;
  bool whole = request->bytesRead == request->size;
  MapObjEndRead(&o->m_asyncObject, &o->m_file);
  FinishRoot(o, whole);
}

void FailGroup(CMapObjGroup* group) {
  if (group->m_image) {
    SMEM_FREE(group->m_image);
  }
  group->m_image = nullptr;
  group->m_imageSize = 0;
  group->m_failed = true;
}

void FinishGroup(CMapObjGroup* group, bool whole) {
  if (!whole) {
    WorldLogWrite("Map object %s refused: group: cannot be read", group->m_parent->m_fileName);
    FailGroup(group);
    return;
  }
  MAPOBJREADOPTIONS options = {g_mapOptions.mapObjOverbright,
                               (CWorldState::s_enables & CWorldState::Enable_TriangleStrips) != 0};
  if (!ReadMapObjGroup(group, options, nullptr)) {
    FailGroup(group);
    return;
  }
  // Wanted now: kept until the placement update stops asking for it.
  group->m_unloadTimer = kGroupKeepSeconds;
}

void GroupReadDone(void* arg) {
  CMapObjGroup* group = static_cast<CMapObjGroup*>(arg);
  CAsyncObject* request = group->m_asyncObject;
  bool whole = request->bytesRead == request->size;
  MapObjEndRead(&group->m_asyncObject, &group->m_file);
  FinishGroup(group, whole);
}

CMapObjGroup* CheckedGroup(const CMapObj* o, uint32_t index) {
  BRASK_ASSERT(o->m_loaded && index < o->m_groupCount);
  CMapObjGroup* group = o->m_groupPtrList[index];
  BRASK_ASSERT(group);
  return group;
}

}  // namespace

void MapObjGroupFileName(const char* rootName, uint32_t index, char* name, uint32_t capacity) {
  SStrCopy(name, rootName, capacity);
  char* dot = SStrChrR(name, '.');
  uint32_t at = dot ? uint32_t(dot - name) : SStrLen(name);
  SStrPrintf(name + at, capacity - at, "_%03u.wmo", index);
}

bool CMapObj::Read(const char* fileName) {
  BRASK_ASSERT(!m_loaded && !m_image && !m_asyncObject);
  SStrCopy(m_fileName, fileName, sizeof(m_fileName));
  SFileObject* file = nullptr;
  if (!OpenImage(m_fileName, &file, &m_image, &m_imageSize)) {
    m_loaded = true;
    return false;
  }
  if (CMapState::s_bSyncLoad) {
    bool whole = ReadWhole(file, m_image, m_imageSize);
    SFileCloseFile(file);
    FinishRoot(this, whole);
    return true;
  }
  m_file = file;
  m_asyncObject = QueueRead(file, m_image, m_imageSize, this, RootReadDone);
  return true;
}

void CMapObj::WaitLoad() {
  BRASK_ASSERT(m_asyncObject);
  AsyncFileReadWait(m_asyncObject);
}

void CMapObj::LoadGroup(uint32_t index, bool sync) {
  CMapObjGroup* group = CheckedGroup(this, index);
  BRASK_ASSERT(!group->m_image && !group->m_asyncObject);
  char name[sizeof(m_fileName) + 8];
  MapObjGroupFileName(m_fileName, index, name, sizeof(name));
  SFileObject* file = nullptr;
  group->m_parent = this;
  if (!OpenImage(name, &file, &group->m_image, &group->m_imageSize)) {
    FailGroup(group);
    return;
  }
  if (sync) {
    bool whole = ReadWhole(file, group->m_image, group->m_imageSize);
    SFileCloseFile(file);
    FinishGroup(group, whole);
    return;
  }
  group->m_file = file;
  group->m_asyncObject = QueueRead(file, group->m_image, group->m_imageSize, group, GroupReadDone);
}

void CMapObj::RequestGroup(uint32_t index) {
  CMapObjGroup* group = CheckedGroup(this, index);
  if (group->m_image || group->m_asyncObject || group->m_failed) {
    return;
  }
  LoadGroup(index, false);
}

void CMapObj::WaitLoadGroup(uint32_t index) {
  CMapObjGroup* group = CheckedGroup(this, index);
  BRASK_ASSERT(group->m_asyncObject);
  AsyncFileReadWait(group->m_asyncObject);
}
