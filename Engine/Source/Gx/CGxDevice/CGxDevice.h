// The graphics device: everything of drawing that does not depend on the rendering
// interface. A concrete device derives from it, fills the pure operations and extends
// the others, as a rule calling the base operation first. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "BTPLHash.h"
#include "BTPLList.h"
#include "Gx/CGxDevice/CGxBuffer.h"
#include "Gx/CGxDevice/CGxMatrixStack.h"
#include "Gx/CGxDevice/CGxShader.h"
#include "Gx/CGxDevice/CGxState.h"
#include "Gx/CGxDevice/CGxTex.h"
#include "Gx/CGxDevice/CGxTypes.h"
#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/C4Vector.h"
#include "Quorrel/CImVector.h"
#include "SLog.h"

// The event callback handed to device creation; kept, never called here.
typedef int32_t (*GxEventCallback)(uint32_t event, void* param);

// A light as the interface receives it.
struct CGxDevLight {
  enum Dirty : uint16_t {
    Dirty_Enable = 0x01,
    Dirty_Position = 0x02,
    Dirty_Ambient = 0x04,
    Dirty_Diffuse = 0x08,
    Dirty_Specular = 0x10,
    Dirty_Atten0 = 0x20,
    Dirty_Atten1 = 0x40,
    Dirty_Atten2 = 0x80,
    Dirty_All = 0xFF
  };
  NQuorrel::C4Vector m_position;  // w = 1 point light, 0 directional
  NQuorrel::C4Vector m_ambient;   // red, green, blue, alpha
  NQuorrel::C4Vector m_diffuse;
  NQuorrel::C4Vector m_specular;
  float m_attenuation[3] = {0, 0, 0};
  uint32_t m_enable = 0;
  uint16_t m_dirty = Dirty_All;
  uint16_t m_relevant = Dirty_All;  // attenuation bits only for point lights
};
static_assert(sizeof(CGxDevLight) == 84);

struct CGxRenderTarget {
  CGxTex* m_texture = nullptr;
  uint32_t m_value = 0;
  uint32_t m_extra = 0;
};

class CGxDevice {
public:
  // ---- device log "Logs\gx.log" (closed unless opened)
  static HSLOG LogOpen();
  static void LogClose();
  // Formats into 2,048 bytes and writes while fewer than 2 MiB went out; 0 when closed.
  static int32_t Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

  CGxDevice();

  // ---- virtual operations, in the order the concrete device keeps
  // Counts a pending texture update and resets its dirty rectangle.
  virtual void TexFlush(CGxTex* texture);
  // Sends one render state (its application value) to the interface, honouring the
  // master enables of states 14, 15, 16, 18, 19 and 20.
  virtual void RsSync(EGxRenderState which) = 0;
  // Uploads the changed parameters of the list (all when forced) and clears their flags.
  virtual void ShaderConstantsSync(CGxShader* shader, CGxShaderParamList& params, int32_t force) = 0;
  // Fatal when a texture keeps interface data, a buffer or pool is left, or a stack is pushed.
  virtual ~CGxDevice();
  virtual int32_t DeviceCreate(GxEventCallback callback, const CGxFormat& format);
  virtual int32_t DeviceCreateFromWindow(void* window, const CGxFormat& format);
  virtual void DeviceDestroy();
  virtual int32_t DeviceSetFormat(const CGxFormat& format);
  virtual void DeviceSetBaseMip(uint32_t baseMip);
  virtual void GammaSet(float gamma);
  virtual void GammaRampSet(const uint16_t ramp[768]);
  virtual void TexSetForce32Bit(uint32_t force);
  virtual void* WindowHandle() = 0;
  virtual void CaptureRequest();
  virtual void CaptureGet(uint32_t* width, uint32_t* height, const NQuorrel::CImVector** pixels);
  // Reads the colour of the rectangle (minY, minX, maxY, maxX) into pixels.
  virtual void SceneReadRect(const CGxIRect& rect, TSGrowableArray<NQuorrel::CImVector>& pixels) = 0;
  // Reads the depth of the rectangle.
  virtual void SceneRead(const CGxIRect& rect, TSGrowableArray<float>& depths) = 0;
  virtual void WindowResize(uint32_t flag, const CGxIRect& rect) = 0;
  virtual void RenderTargetSet(uint32_t index, CGxTex* texture, uint32_t value);
  virtual void DeviceOverride(uint32_t id, uint32_t value);
  virtual void WindowRect(CGxRect* rect) = 0;
  virtual void WindowScreenRect(CGxRect* rect) = 0;
  virtual int32_t WindowHasArea() = 0;
  virtual void SceneSetClearColor(NQuorrel::CImVector color);
  virtual void ScenePresent();
  virtual void SceneClear(uint32_t mask);
  virtual void XformSetProjection(const NQuorrel::C44Matrix& matrix);
  virtual void XformSetView(const NQuorrel::C44Matrix& matrix);
  // Lock checks and performance counters of a draw.
  virtual void PrimRender(const CGxBatch* batches, uint32_t count);
  virtual void PrimBegin(EGxPrim primType);
  virtual void PrimEnd();
  virtual void PrimVertex(const NQuorrel::C3Vector& position);
  virtual void PrimTexCoord(uint32_t unit, const NQuorrel::C2Vector& uv);
  virtual void PrimNormal(const NQuorrel::C3Vector& normal);
  virtual void PrimColor(NQuorrel::CImVector color);
  virtual void PrimPointSize(float size);
  virtual void PrimLineWidth(float width);
  virtual void MasterEnableSet(uint32_t id, uint32_t enable);
  // Changes m_size and the interface object of the pool.
  virtual void PoolSizeSet(CGxPool* pool, uint32_t bytes) = 0;
  virtual void PoolDestroy(CGxPool* pool);
  // Base: records the lock (one buffer per target) and returns null; the concrete
  // device returns the memory.
  virtual void* BufLock(CGxBuf* buf);
  virtual int32_t BufUnlock(CGxBuf* buf, uint32_t bytes);
  virtual void BufData(CGxBuf* buf, const void* data, uint32_t bytes, uint32_t offset);
  virtual int32_t TexCreate(uint32_t width, uint32_t height, uint32_t format, const CGxTexFlags& flags, void* userArg,
                            GxTexCallback userFunc, CGxTex** out);
  virtual int32_t TexCreateTarget(uint32_t target, uint32_t width, uint32_t height, uint32_t depth, uint32_t format,
                                  uint32_t dataFormat, const CGxTexFlags& flags, void* userArg, GxTexCallback userFunc,
                                  CGxTex** out);
  virtual void TexDestroy(CGxTex* texture);
  virtual void PixelShaderCreate(CGxPixelShader** out, const char* fileName, uint32_t count);
  virtual void PixelShaderRelease(CGxPixelShader*& shader);
  virtual void VertexShaderCreate(CGxVertexShader** out, const char* fileName, uint32_t count);
  virtual void VertexShaderRelease(CGxVertexShader*& shader);
  virtual void PixelShaderConstantsSet(uint32_t firstRegister, const float* values, uint32_t count);
  virtual void VertexShaderConstantsSet(uint32_t firstRegister, const float* values, uint32_t count);
  // Fragment counting (GxFillCountEnable, GxFillCountWorld): none on this device.
  virtual bool FillCountEnable(uint32_t enable) { return false; }
  virtual void FillCountWorld(uint32_t inside) {}
  virtual void FillCountGet(EGxFillCount, uint32_t* frame, uint32_t* world) const { *frame = *world = 0; }

  // ---- render states
  void RsSetValue(EGxRenderState which, const CGxStateValue& value, bool asFloat);
  const CGxStateValue& RsValue(EGxRenderState which) { return m_appRenderStates[which].m_value; }
  void RsPush();
  void RsPop();
  uint32_t RsStackOffset() const { return m_stackOffsets.Count(); }
  // Marks a state dirty and complements its shadow so the next flush sends it.
  void RsForceDirty(EGxRenderState which);
  // The flush before a draw: sends every dirty state whose value differs from the shadow
  // (all of them when forced), then the bound pixel shader's changed constants.
  void RsApplyDirty(int32_t force);

  // ---- lights
  void LightStore(uint32_t which, const CGxLight& light, const NQuorrel::C3Vector& offset);
  void LightEnable(uint32_t which, uint32_t enable);

  // ---- pools and buffers
  CGxPool* PoolCreate(uint32_t target, uint32_t usage, uint32_t bytes);
  CGxBuf* BufCreate(CGxPool* pool, uint32_t itemSize, uint32_t itemCount, uint32_t base);
  void BufChange(CGxBuf* buf, uint32_t itemSize, uint32_t itemCount);
  void BufDestroy(CGxBuf* buf);
  CGxBuf* BufStream(uint32_t target, uint32_t itemSize, uint32_t itemCount);
  // For the concrete device's constructor: the two stream pools and their buffers.
  void StreamsCreate();

  // ---- primitive bindings
  void PrimVertexBufBind(CGxBuf* buf, uint32_t format);
  void PrimVertexMaskSet(uint32_t mask);
  void PrimIndexBufBind(CGxBuf* buf);

  // ---- textures
  // Memory of w x h texels of format with filter at the current base mip level.
  uint32_t TexMemory(uint32_t width, uint32_t height, uint32_t format, uint32_t filter) const;
  // Use accounting of a bound texture, once per frame.
  void TexMarkUsed(CGxTex* texture);

  // ---- shaders
  void ShaderConstantsFlush(CGxShader* shader, int32_t force);

  // ---- helpers of the concrete device
  // Reads the current render-target area into the capture buffer.
  void CaptureScene();
  void CapsLog();
  void FormatLog(const CGxFormat& format);
  bool IsWindowed() const { return m_format.m_window != 0; }

  // ---- fields
  TSGrowableArray<CGxPushedRenderState> m_pushedStates;
  TSGrowableArray<unsigned long> m_stackOffsets;
  TSGrowableArray<EGxRenderState> m_dirtyStates;
  uint32_t m_perfCountersLast[GxPerfCounters_Last];
  uint32_t m_perfCounters[GxPerfCounters_Last];
  uint32_t m_primType;
  uint32_t m_inBeginEnd;
  NQuorrel::C3Vector m_primPosition;
  NQuorrel::C2Vector m_primTexCoord[Gx_MaxTmus];
  NQuorrel::C3Vector m_primNormal;
  NQuorrel::CImVector m_primColor;
  TSGrowableArray<NQuorrel::C3Vector> m_primPositions;
  TSGrowableArray<NQuorrel::C2Vector> m_primTexCoords[Gx_MaxTmus];
  TSGrowableArray<NQuorrel::C3Vector> m_primNormals;
  TSGrowableArray<NQuorrel::CImVector> m_primColors;
  TSGrowableArray<unsigned short> m_primIndices;
  CGxRect m_defWindowRect;
  CGxRect m_curWindowRect;
  uint32_t m_api;
  uint32_t m_cpuFeatures;
  CGxFormat m_format;
  CGxCaps m_caps;
  uint32_t m_baseMip;
  uint32_t m_texForce32Bit;
  NQuorrel::CImVector m_clearColor;
  uint16_t m_gammaRamp[768];
  uint16_t m_systemGammaRamp[768];
  GxEventCallback m_eventCallback;
  uint32_t m_contextReady;
  uint32_t m_viewportDirty;
  float m_viewport[6];  // minX, maxX, minY, maxY, minZ, maxZ
  NQuorrel::C44Matrix m_projection;
  CGxMatrixStack m_xforms[GxXforms_Last];
  CGxMatrixStack m_texGenXforms[Gx_MaxTmus];
  CGxDevLight m_lights[Gx_MaxLights];
  TSHashTable<CGxPixelShader, HASHKEY_STRI> m_pixelShaders;
  TSHashTable<CGxVertexShader, HASHKEY_STRI> m_vertexShaders;
  uint32_t m_masterEnables;
  uint32_t m_appliedMasterEnables;
  TSList<CGxPool> m_poolList;
  CGxDeviceBufList m_bufList;
  CGxBuf* m_bufLocked[GxPoolTargets_Last];
  CGxPool* m_streamPools[GxPoolTargets_Last];
  CGxBuf* m_streamBufs[GxPoolTargets_Last];
  CGxVertexAttrib m_primVertexFormat[GxVAs_Last];
  CGxBuf* m_primVertexBuf[GxVAs_Last];
  uint32_t m_primVertexMask;
  uint32_t m_primVertexDirty;
  CGxBuf* m_primIndexBuf;
  uint32_t m_primIndexDirty;
  EmergencyMem m_emergencyMem[GxPoolTargets_Last];
  TSFixedArray<CGxAppRenderState> m_appRenderStates;
  TSFixedArray<CGxStateBom> m_hwRenderStates;
  TSExplicitList<CGxTex, offsetof(CGxTex, m_link)> m_texList;
  CGxRenderTarget m_renderTargets[2];
  uint32_t m_captureRequested;
  uint32_t m_captureWidth;
  uint32_t m_captureHeight;
  TSGrowableArray<NQuorrel::CImVector> m_captureBuffer;

private:
  // Closes and draws the collected primitive, then opens one of the same type with the
  // vertices a strip or fan shares with what follows.
  void PrimFlushCarry();
  void PrimAppendVertex(const NQuorrel::C3Vector& position, const NQuorrel::C2Vector* texCoords,
                        const NQuorrel::C3Vector& normal, NQuorrel::CImVector color);
  template <class T>
  void ShaderCreate(TSHashTable<T, HASHKEY_STRI>& table, T** out, const char* fileName, uint32_t count,
                    const char* magic, uint32_t targets, int32_t target);
  template <class T>
  void ShaderRelease(TSHashTable<T, HASHKEY_STRI>& table, T*& shader);
};

// ---- vertex-buffer format tables
// Byte offset of each attribute in each format, -1 when absent.
extern const int32_t s_vertexAttribOffset[GxVertexBufferFormats_Last][GxVAs_Last];
struct CGxVertexFormatDesc {
  CGxVertexAttrib m_attribs[GxVAs_Last];
  uint32_t m_count;
  uint32_t m_mask;
  uint32_t m_size;
};
// The descriptors of a format (fatal for a format beyond the table).
const CGxVertexFormatDesc& GxVertexFormatDesc(uint32_t format);
// Bytes of one attribute format.
uint32_t GxVertexAttribFormatSize(uint32_t type);
// Primitives drawn by count indices of a primitive type.
uint32_t GxPrimCount(uint32_t primType, uint32_t count);

// ---- shader file seam
// Reads a whole file by name into bytes; 0 when it cannot be opened. The device reads
// shader files through it; null until a reader is installed, so every file is missing.
typedef int32_t (*GxShaderFileReader)(const char* fileName, TSGrowableArray<uint8_t>& bytes);
void GxShaderSetFileReader(GxShaderFileReader reader);
GxShaderFileReader GxShaderGetFileReader();
