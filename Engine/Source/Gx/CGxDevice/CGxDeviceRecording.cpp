/*
 * Stands in for a graphics interface by appending an Event to m_events wherever a real device
 * would send something. A draw first lets the base update its counters, then flushes dirty states
 * through RsSync, and only then logs its batches, so the log keeps the order of sending. Buffer
 * contents live in one byte array per pool, reached through PoolMem, and draws read their vertex
 * positions back from there. A texture flush runs the fill callback through TexFill and stores the
 * resulting levels by texture address until the texture is refilled or destroyed.
 */
#include "Gx/CGxDevice/CGxDeviceRecording.h"

#include <cstring>

#include "Texture/Blit.h"

using namespace NQuorrel;

CGxDevice* GxDeviceRecordingCreate(uint32_t api) { return new CGxDeviceRecording(); }

CGxDeviceRecording::CGxDeviceRecording(const CGxCaps* caps) {
  if (caps) m_caps = *caps;
  // The rectangle's order is minY, minX, maxY, maxX, so this is 640 wide and 480 high.
  m_defWindowRect = CGxRect{0.0f, 0.0f, 480.0f, 640.0f};
  m_curWindowRect = m_defWindowRect;
  StreamsCreate();
}

CGxDeviceRecording::~CGxDeviceRecording() {
  // The base destroys the pool records; their memory is this device's.
  for (CGxPool* pool = m_poolList.Head(); pool; pool = m_poolList.Next(pool)) {
    // PoolMem creates the array if the pool was never used, so the delete always has one to free.
    delete PoolMem(pool);
    pool->m_apiSpecific = nullptr;
  }
  // For textures the field is only a marker that TexFlush sets to the device itself, so there is
  // nothing to free.
  for (CGxTex* tex = m_texList.Head(); tex; tex = m_texList.Next(tex)) tex->m_apiSpecificData = nullptr;
}

uint32_t CGxDeviceRecording::Count(uint32_t kind, uint32_t id) const {
  uint32_t n = 0;
  // The comparison adds 1 or 0. For draws the id is the vertex attribute mask, so a given id
  // counts the draws made with exactly that mask.
  for (const Event& e : m_events) n += e.kind == kind && (id == ~0u || e.id == id);
  return n;
}

void CGxDeviceRecording::ClearEvents() {
  m_events.clear();
  // Cleared together with the events, so that positions and draw events start again from the same
  // point.
  m_drawPositions.clear();
}

// Creates the pool's array on first use, with the size the pool has at that moment. Later calls
// return it unchanged, so a new size must go through PoolSizeSet.
TSGrowableArray<uint8_t>* CGxDeviceRecording::PoolMem(CGxPool* pool) {
  if (!pool->m_apiSpecific) {
    auto* mem = new TSGrowableArray<uint8_t>;
    mem->SetCount(pool->m_size);
    pool->m_apiSpecific = mem;
  }
  return static_cast<TSGrowableArray<uint8_t>*>(pool->m_apiSpecific);
}

void CGxDeviceRecording::TexFlush(CGxTex* texture) {
  if (!texture->m_needsUpdate) return;
  Event e;
  e.kind = Rec_TexUpload;
  e.object = texture;
  // Copied now because the base flush at the end resets the update rectangle and the update flag.
  e.rect = texture->m_updateRect;
  if (texture->m_userFunc) e.id = TexFill(texture);
  m_events.push_back(e);
  texture->m_apiSpecificData = this;
  // A render target keeps its create flag through a flush.
  if (!texture->m_flags.m_renderTarget) texture->m_needsCreate = 0;
  texture->m_needsFlagUpdate = 0;
  CGxDevice::TexFlush(texture);
}

uint32_t CGxDeviceRecording::TexFill(CGxTex* texture) {
  // The levels the OpenGL device asks for: the whole chain from the resolution shift
  // when the filter samples mip maps the device does not generate, else the first.
  const CGxTexFlags& f = texture->m_flags;
  uint32_t levels = 1;
  uint32_t skip = 0;
  uint32_t width = texture->m_width;
  uint32_t height = texture->m_height;
  bool mipFilter = f.m_filter >= GxTex_NearestMipNearest && f.m_filter <= GxTex_Anisotropic;
  if ((mipFilter && !f.m_generateMipMaps) || f.m_baseLevelOnly) {
    // Counts the full chain down to 1 x 1 by the longer side: 64 x 16 halves six times, giving 7
    // levels.
    uint32_t side = width > height ? width : height;
    levels = 1;
    while (side > 1) {
      side >>= 1;
      ++levels;
    }
    // The shift is capped so that at least the last level remains. With 7 levels and m_baseMip 2,
    // the first latch is level 2 at 16 x 4 and five levels are latched in all.
    skip = levels - 1 < m_baseMip ? levels - 1 : m_baseMip;
    width = width >> skip ? width >> skip : 1;
    height = height >> skip ? height >> skip : 1;
    // Makes the loop below run exactly once, at the shifted level.
    if (f.m_baseLevelOnly) levels = skip + 1;
  }
  // The lookup creates the entry, so TexLevels returns a list after any fill, though an empty one
  // for a render target.
  std::vector<std::vector<uint8_t>>& kept = m_texLevels[texture];
  kept.clear();
  GxTexCallback fill = texture->m_userFunc;
  uint32_t pitch = 0;
  const void* pixels = nullptr;
  // Lock and unlock are given the full texture size; each latch is given the size of its own
  // level.
  fill(GxTex_Lock, texture->m_width, texture->m_height, 0, 0, texture->m_userArg, pitch, pixels);
  uint32_t latched = 0;
  for (uint32_t level = skip; level < levels; ++level) {
    // Reset for every level, so a callback that sets nothing yields an empty level and not the
    // previous level's pixels.
    pitch = 0;
    pixels = nullptr;
    fill(GxTex_Latch, width, height, 0, level, texture->m_userArg, pitch, pixels);
    ++latched;
    if (!f.m_renderTarget) kept.push_back(TexLevelBytes(texture, width, height, pitch, pixels));
    // One level is enough here, since the rest of the chain is to be generated from it.
    if (f.m_generateMipMaps) break;
    width = width > 1 ? width >> 1 : 1;
    height = height > 1 ? height >> 1 : 1;
  }
  fill(GxTex_Unlock, texture->m_width, texture->m_height, 0, 0, texture->m_userArg, pitch, pixels);
  return latched;
}

std::vector<uint8_t> CGxDeviceRecording::TexLevelBytes(const CGxTex* texture, uint32_t width, uint32_t height,
                                                       uint32_t pitch, const void* pixels) {
  std::vector<uint8_t> bytes;
  uint32_t format = texture->m_format;
  // Without pixels or a known format the level is kept as an empty array, so later levels hold
  // their place in the list.
  if (!pixels || format <= GxTex_Unknown || format >= GxTexFormats_Last) return bytes;
  uint32_t dataFormat = texture->m_dataFormat > GxTex_Unknown && texture->m_dataFormat < GxTexFormats_Last
                            ? texture->m_dataFormat
                            : format;
  bool dxtOut = format >= GxTex_Dxt1;
  bool dxtIn = dataFormat >= GxTex_Dxt1;
  uint32_t rowBytes = BlitRowSize(EBlitFormat(format), width);
  // DXT stores rows of blocks four pixels high, rounded up: a height of 10 gives (10 + 3) / 4 = 3
  // rows.
  uint32_t rows = dxtOut ? (height + 3) / 4 : height;
  bytes.resize(size_t(rowBytes) * rows);
  // Block data comes packed whatever pitch the callback gives.
  uint32_t srcStride = dxtIn ? BlitRowSize(EBlitFormat(dataFormat), width) : pitch;
  // Matching formats are copied row by row, which drops any padding the callback's pitch adds.
  if (dataFormat == format) {
    for (uint32_t row = 0; row < rows; ++row)
      memcpy(bytes.data() + size_t(row) * rowBytes, static_cast<const uint8_t*>(pixels) + size_t(row) * srcStride,
             rowBytes);
  } else {
    Blit(C2iVector(int32_t(width), int32_t(height)), BlitAlpha_Copy, pixels, int32_t(srcStride),
         EBlitFormat(dataFormat), bytes.data(), int32_t(rowBytes), EBlitFormat(format));
  }
  return bytes;
}

// Searches without inserting, so asking about an unfilled texture leaves no entry behind. The
// pointer holds until the texture is destroyed, but the next fill replaces the contents.
const std::vector<std::vector<uint8_t>>* CGxDeviceRecording::TexLevels(const CGxTex* texture) const {
  auto it = m_texLevels.find(texture);
  return it == m_texLevels.end() ? nullptr : &it->second;
}

void CGxDeviceRecording::RsSync(EGxRenderState which) {
  Event e;
  e.kind = Rec_RsSync;
  e.id = which;
  e.value = m_appRenderStates[which].m_value;
  m_events.push_back(e);
}

void CGxDeviceRecording::ShaderConstantsSync(CGxShader* shader, CGxShaderParamList& params, int32_t force) {
  for (CGxShaderParam* p = params.Head(); p; p = params.Next(p)) {
    if (!p->m_changed && !force) continue;
    Event e;
    e.kind = Rec_ShaderConstant;
    e.id = p->m_constantRegister;
    e.object = shader;
    m_events.push_back(e);
    // Cleared once logged, so the next flush skips this parameter unless it changes again or the
    // flush is forced.
    p->m_changed = 0;
  }
}

int32_t CGxDeviceRecording::DeviceCreate(GxEventCallback callback, const CGxFormat& format) {
  if (!CGxDevice::DeviceCreate(callback, format)) return 0;
  m_api = GxApi_OpenGl;
  m_contextReady = 1;
  // A new context knows nothing: every state goes out once.
  RsApplyDirty(1);
  return 1;
}

void CGxDeviceRecording::DeviceDestroy() {
  m_contextReady = 0;
  CGxDevice::DeviceDestroy();
}

// No image is kept, so every pixel reads as the current clear color.
void CGxDeviceRecording::SceneReadRect(const CGxIRect& rect, TSGrowableArray<CImVector>& pixels) {
  pixels.SetCount(uint32_t(rect.Width()) * uint32_t(rect.Height()));
  for (uint32_t i = 0; i < pixels.Count(); ++i) pixels[i] = m_clearColor;
}

void CGxDeviceRecording::SceneRead(const CGxIRect& rect, TSGrowableArray<float>& depths) {
  depths.SetCount(uint32_t(rect.Width()) * uint32_t(rect.Height()));
  for (uint32_t i = 0; i < depths.Count(); ++i) depths[i] = 1.0f;
}

void CGxDeviceRecording::WindowResize(uint32_t flag, const CGxIRect& rect) {
  m_defWindowRect = CGxRect{float(rect.minY), float(rect.minX), float(rect.maxY), float(rect.maxX)};
  // While a render target is bound the current rectangle is left alone; only the default one
  // follows the window.
  if (!m_renderTargets[0].m_texture && !m_renderTargets[1].m_texture) m_curWindowRect = m_defWindowRect;
}

void CGxDeviceRecording::ScenePresent() {
  if (m_captureRequested) CaptureScene();
  CGxDevice::ScenePresent();
  Event e;
  e.kind = Rec_Present;
  m_events.push_back(e);
}

void CGxDeviceRecording::SceneClear(uint32_t mask) {
  CGxDevice::SceneClear(mask);
  Event e;
  e.kind = Rec_Clear;
  e.id = mask;
  m_events.push_back(e);
}

void CGxDeviceRecording::PrimRender(const CGxBatch* batches, uint32_t count) {
  CGxDevice::PrimRender(batches, count);
  RsApplyDirty(0);
  for (uint32_t i = 0; i < count; ++i) {
    Event e;
    e.kind = Rec_Draw;
    e.id = m_primVertexMask;
    e.batch = batches[i];
    m_events.push_back(e);
    // Past this point each draw adds an entry, even an empty one, so the lists stay in step with
    // the draws while the flag is on.
    if (!m_keepDrawPositions) continue;
    // Filled in place at its final size: one allocation a draw, no copy.
    m_drawPositions.emplace_back();
    std::vector<C3Vector>& positions = m_drawPositions.back();
    CGxBuf* buf = m_primVertexBuf[GxVA_Position];
    uint32_t first = batches[i].m_minIndex;
    uint32_t end = 0;
    // Turns the inclusive maximum into an exclusive end, clamped to the buffer: a batch over 4-20
    // in a buffer of 10 items ends at 10 and yields six positions.
    if (buf) end = batches[i].m_maxIndex < buf->m_itemCount ? uint32_t(batches[i].m_maxIndex) + 1u : buf->m_itemCount;
    if (buf && (m_primVertexMask & 1) && first < end) {
      const CGxVertexAttrib& attrib = m_primVertexFormat[GxVA_Position];
      const uint8_t* mem = PoolMem(buf->m_pool)->Ptr() + buf->m_base;
      positions.resize(end - first);
      for (uint32_t v = first; v < end; ++v)
        memcpy(&positions[v - first], mem + size_t(v) * attrib.bufSize + attrib.offset, sizeof(C3Vector));
    }
  }
  // Cleared after the draws are logged, since the bindings now count as sent.
  m_primVertexDirty = 0;
  m_primIndexDirty = 0;
}

void CGxDeviceRecording::PoolSizeSet(CGxPool* pool, uint32_t bytes) {
  // Set before PoolMem is called, so an array created there already has the new size.
  pool->m_size = bytes;
  PoolMem(pool)->SetCount(bytes);
  pool->Invalidate();
}

void CGxDeviceRecording::PoolDestroy(CGxPool* pool) {
  delete PoolMem(pool);
  pool->m_apiSpecific = nullptr;
  CGxDevice::PoolDestroy(pool);
}

void* CGxDeviceRecording::BufLock(CGxBuf* buf) {
  CGxDevice::BufLock(buf);
  CGxPool* pool = buf->m_pool;
  if (m_refuseMapping) return m_emergencyMem[pool->m_target].Lock(buf->m_size);
  // A stream buffer starts at the front of its pool on every lock, so each lock overwrites the
  // previous contents.
  if (pool->m_usage == GxPoolUsage_Stream) buf->m_base = 0;
  pool->m_mem = PoolMem(pool)->Ptr();
  return static_cast<uint8_t*>(pool->m_mem) + buf->m_base;
}

// Returns 1 when the caller wrote straight into the pool's memory and 0 when the lock was served
// by the emergency block, whose bytes are not copied to the pool here.
int32_t CGxDeviceRecording::BufUnlock(CGxBuf* buf, uint32_t bytes) {
  CGxDevice::BufUnlock(buf, bytes);
  EmergencyMem& emergency = m_emergencyMem[buf->m_pool->m_target];
  // Tests the block itself, not m_refuseMapping, so the flag may change between lock and unlock.
  if (emergency.m_locked) {
    emergency.Unlock();
    buf->m_unlocked = 0;
    return 0;
  }
  buf->m_pool->m_mem = nullptr;
  buf->m_unlocked = 1;
  return 1;
}

void CGxDeviceRecording::BufData(CGxBuf* buf, const void* data, uint32_t bytes, uint32_t offset) {
  CGxDevice::BufData(buf, data, bytes, offset);
  if (buf->m_pool->m_usage == GxPoolUsage_Stream) buf->m_base = 0;
  TSGrowableArray<uint8_t>* mem = PoolMem(buf->m_pool);
  // Widened to 64 bits so that a large byte count cannot wrap round and pass the check.
  BRASK_ASSERT(uint64_t(buf->m_base) + bytes <= mem->Count());
  memcpy(mem->Ptr() + buf->m_base, data, bytes);
  buf->m_unlocked = 1;
}

void CGxDeviceRecording::TexDestroy(CGxTex* texture) {
  // The levels are keyed by address, so a later texture at the same address would otherwise appear
  // to have been filled already.
  m_texLevels.erase(texture);
  texture->m_apiSpecificData = nullptr;
  CGxDevice::TexDestroy(texture);
}
