// A detail doodad's model: the file read, and the parse of its one texture and one
// geoset straight from the image. Everything in the image is checked against its
// section before it is read; a model that fails is refused with one message.
#include <cstring>

#include "Base/Activity.h"
#include "DetailDoodad.h"
#include "DetailDoodadInternal.h"
#include "MapTexture.h"
#include "Model/File/MdlFile.h"
#include "Model/File/MdlTrack.h"
#include "SFile.h"
#include "SMem.h"
#include "SStr.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/SysMsg/SysMsg.h"

namespace {

// Reads a kind's model asynchronously and turns its image into a texture and pooled geometry. Load
// opens the file and queues the read, PostLoad runs when it completes and calls ParseModel, and
// Unload undoes whichever stage was reached. The kind owns the open file, the image buffer and the
// request while the read is pending; PostLoad releases them, and ParseModel copies out what is
// kept. Every failure sets m_refused together with m_loaded, so that drawing does not wait for the
// kind.
constexpr uint32_t kTextureRecordBytes = 268;  // replaceable id, 260-character name, flags
constexpr uint32_t kGeosetHeaderBytes = 64;
constexpr uint32_t kVertexBytes = 48;
constexpr uint32_t kBatchBytes = 16;
constexpr uint32_t kCategory = 4;

// Copies the bytes because a word in the image may not be aligned.
uint32_t Word(const uint8_t* at) {
  uint32_t v;
  std::memcpy(&v, at, 4);
  return v;
}

// The section with the tag in [begin, end): its data and byte count, or null when it
// is missing or its length runs past end.
const uint8_t* FindSection(const uint8_t* begin, const uint8_t* end, uint32_t tag, uint32_t* bytes) {
  const void* found = MDLFileFindSection(begin, uint32_t(end - begin), tag);
  if (!found) return nullptr;
  // The search result points at the section's length word, and the data begins four bytes after
  // it.
  const uint8_t* length = static_cast<const uint8_t*>(found);
  uint32_t n = Word(length);
  if (n > uint64_t(end - (length + 4))) return nullptr;
  *bytes = n;
  return length + 4;
}

// Only prints the message; marking the kind as refused is left to Load and PostLoad.
void Refuse(const char* fileName, const char* why) {
  char path[260];
  DetailDoodadModelPath(fileName, path);
  SysMsgPrintf(SYSMSG_ERROR, kCategory, "CDetailDoodadData::ParseModel(): %s refused: %s", path, why);
}

}  // namespace

void DetailDoodadModelPath(const char* fileName, char* path) {
  SStrPrintf(path, 260, "World\\NoDXT\\Detail\\%s", fileName);
  size_t n = std::strlen(path);
  // A table name of Grass.mdl thus opens Grass.mdx.
  if (n && (path[n - 1] == 'l' || path[n - 1] == 'L')) path[n - 1] = 'x';
}

int32_t CDetailDoodadData::Load() {
  // DetailDoodadInstAdd calls Load for each instance until the kind is loaded, so a read already
  // under way must not be started again.
  if (m_pendingRead) return 1;
  if (m_refused) return 0;
  DETAIL_DOODAD_CHECK(m_fileName, "fileName");
  char path[260];
  DetailDoodadModelPath(m_fileName, path);
  SFileObject* file = nullptr;
  if (!SFileOpenFile(path, &file)) {
    SysMsgPrintf(SYSMSG_ERROR, kCategory, "CDetailDoodadData::Load(): %s not found", path);
    m_refused = 1;
    // Counting the kind as loaded stops DetailDoodadInstAdd from trying again and
    // DetailDoodadInstRender from waiting for it.
    m_loaded = 1;
    return 0;
  }
  uint32_t size = SFileGetFileSize(file, nullptr);
  if (size < 8 || size > DETAIL_DOODAD_MAX_FILE) {
    SFileCloseFile(file);
    Refuse(m_fileName, "its size is out of range");
    m_refused = 1;
    m_loaded = 1;
    return 0;
  }
  m_file = file;
  m_fileBuffer = SMEM_ALLOC(size);
  CAsyncObject* request = AsyncFileReadAllocObject();
  request->file = file;
  request->offset = 0;
  request->buffer = m_fileBuffer;
  request->size = size;
  request->userArg = this;
  request->userPostloadCallback = &CDetailDoodadData::PostLoad;
  // Stored before the read is queued, because PostLoad finds the request through this member.
  m_pendingRead = request;
  AsyncFileReadObject(request);
  return 1;
}

void CDetailDoodadData::PostLoad(void* userArg) {
  ActivityPush(ACTIVITY_WORLD_LOAD);
  CDetailDoodadData* data = static_cast<CDetailDoodadData*>(userArg);
  DETAIL_DOODAD_CHECK(data, "detailDoodadData");
  CAsyncObject* request = data->m_pendingRead;
  // A short read is refused without parsing, since the rest of the buffer was never filled.
  if (request->bytesRead != request->size) {
    Refuse(data->m_fileName, "the file cannot be read");
    data->m_refused = 1;
  } else if (!data->ParseModel(data->m_fileBuffer, request->size)) {
    data->m_refused = 1;
  }
  AsyncFileReadDestroyObject(request);
  data->m_pendingRead = nullptr;
  // The image can go now: ParseModel copied the vertices, the indices and the texture name out of
  // it.
  SMEM_FREE(data->m_fileBuffer);
  data->m_fileBuffer = nullptr;
  data->m_loaded = 1;
  SFileCloseFile(data->m_file);
  data->m_file = nullptr;
  ActivityPop(ACTIVITY_WORLD_LOAD);
}

// Checks the whole image first, then makes the texture, and takes the geometry last, so no failure
// leaves anything to release. The texture section must come before the geoset section, because the
// second search starts where the first section ends.
bool CDetailDoodadData::ParseModel(const void* image, uint32_t size) {
  DETAIL_DOODAD_CHECK(!m_geom, "geomData == __null");
  const uint8_t* begin = static_cast<const uint8_t*>(image);
  const uint8_t* end = begin + size;
  if (size < 4 || Word(begin) != MDLFILE_MAGIC) {
    Refuse(m_fileName, "not a model");
    return false;
  }
  uint32_t texBytes = 0;
  const uint8_t* tex = FindSection(begin + 4, end, MDLTag("TEXS"), &texBytes);
  // The section must be exactly one record of 268 bytes; two textures would take 536 and are
  // refused.
  if (!tex || texBytes != kTextureRecordBytes) {
    Refuse(m_fileName, "it needs exactly one texture");
    return false;
  }
  uint32_t geoBytes = 0;
  const uint8_t* geo = FindSection(tex + texBytes, end, MDLTag("GEOS"), &geoBytes);
  // The section's first word is the number of geosets.
  if (!geo || geoBytes < 4 + kGeosetHeaderBytes || Word(geo) != 1) {
    Refuse(m_fileName, "it needs exactly one geoset");
    return false;
  }
  const uint8_t* header = geo + 4;
  uint32_t vertexCount = Word(header + 4 * 9);
  uint32_t batchCount = Word(header + 4 * 11);
  uint32_t indexCount = Word(header + 4 * 13);
  // Summed in 64 bits so that large counts cannot wrap. With 8 vertices and 12 indices it is 4 +
  // 64 + 384 + 16 + 24 = 492 bytes.
  uint64_t need =
      4 + kGeosetHeaderBytes + uint64_t(kVertexBytes) * vertexCount + kBatchBytes + 2 * uint64_t(indexCount);
  // Zero vertices are refused because ComputeCounts divides by the count. Zero indices pass, and
  // such a kind loads but draws nothing.
  if (batchCount != 1 || vertexCount == 0 || vertexCount >= DETAIL_DOODAD_SLOT_LIMIT ||
      indexCount >= DETAIL_DOODAD_SLOT_LIMIT || need > geoBytes) {
    Refuse(m_fileName, "its geoset is not one batch within its section");
    return false;
  }
  const uint8_t* vertices = header + kGeosetHeaderBytes;
  const uint8_t* indices = vertices + kVertexBytes * vertexCount + kBatchBytes;
  // FillIndices adds each instance's base without testing, so an index past the model's vertices
  // would reach into the next instance's.
  for (uint32_t i = 0; i < indexCount; ++i) {
    uint16_t index;
    std::memcpy(&index, indices + 2 * i, 2);
    if (index >= vertexCount) {
      Refuse(m_fileName, "an index is past its vertices");
      return false;
    }
  }

  // The name must end inside its 260 characters.
  char textureName[260];
  std::memcpy(textureName, tex + 4, sizeof(textureName));
  if (!std::memchr(textureName, 0, sizeof(textureName))) {
    Refuse(m_fileName, "its texture name has no end");
    return false;
  }
  HTEXTURE texture = LoadMapTexture(textureName);
  if (!texture) {
    Refuse(m_fileName, "its texture cannot be made");
    return false;
  }

  CDetailDoodadGeom* geom = DetailDoodadGeomCreate();
  geom->m_vertices.SetCount(vertexCount);
  for (uint32_t v = 0; v < vertexCount; ++v) {
    const uint8_t* at = vertices + kVertexBytes * v;
    CDetailDoodadVertex& out = geom->m_vertices[v];
    // Takes the position at byte 0, the normal at 20 and the texture coordinates at 32 and 36 of
    // each 48-byte vertex, and skips the rest.
    std::memcpy(&out.position, at, 12);
    std::memcpy(&out.normal, at + 20, 12);
    std::memcpy(&out.u, at + 32, 4);
    std::memcpy(&out.v, at + 36, 4);
  }
  geom->m_indices.SetCount(indexCount);
  if (indexCount) std::memcpy(geom->m_indices.Ptr(), indices, 2 * size_t(indexCount));
  m_texture = texture;
  m_geom = geom;
  return true;
}

// Returns the kind to its state before Load, keeping its file name, so it can be loaded again. It
// works at any stage, since each resource is tested first.
void CDetailDoodadData::Unload() {
  if (m_texture) HandleRelease(m_texture);
  m_texture = nullptr;
  if (m_pendingRead) {
    // The request refers to both the file and the buffer, so it is destroyed before either of them
    // is released.
    AsyncFileReadDestroyObject(m_pendingRead);
    m_pendingRead = nullptr;
    SFileCloseFile(m_file);
    m_file = nullptr;
  }
  if (m_fileBuffer) SMEM_FREE(m_fileBuffer);
  m_fileBuffer = nullptr;
  if (m_geom) DetailDoodadGeomRelease(m_geom);
  m_geom = nullptr;
  m_loaded = 0;
  m_refused = 0;
}
