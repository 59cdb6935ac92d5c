// The OpenGL device: the concrete graphics device over OpenGL 1.2 and its extensions, with
// SDL 1.2 owning the window, the video mode, the gamma ramp and the context. It keeps a
// shadow of the OpenGL states it sets so that unchanged values cost no OpenGL call, gives
// buffer pools OpenGL storage, uploads textures on demand and compiles shader programs.
// Every object bound to a context is released before a new video mode is set and rebuilt
// lazily afterwards. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Gx/CGxDevice/CGxDevice.h"

class VboBroker;

class CGxDeviceOpenGl : public CGxDevice {
public:
  // Shadowed OpenGL states; per-unit families take the unit as offset.
  enum EDeviceState : uint32_t {
    Ds_DepthMask = 0,
    Ds_ColorMask = 1,
    Ds_ActiveTexture = 2,
    Ds_TexTarget0 = 3,
    Ds_TexGenS0 = 11,
    Ds_TexGenT0 = 19,
    Ds_TexGenR0 = 27,
    Ds_TexGenQ0 = 35,
    Ds_TexEnvMode0 = 43,
    Ds_VertexAttrib1Array = 51,
    Ds_VertexAttrib7Array = 52,
    Ds_NormalArray = 53,
    Ds_ColorArray = 54,
    Ds_TextureArray0 = 55,
    Ds_Unused63 = 63,
    Ds_PolygonOffsetFill = 64,
    Ds_PolygonOffset = 65,
    Ds_Blend = 66,
    Ds_AlphaTest = 67,
    Ds_RegisterCombiners = 68,
    Ds_PerStageConstants = 69,
    Ds_TextureShader = 70,
    Ds_FragmentProgram = 71,
    Ds_VertexProgram = 72,
    Ds_VertexProgramNv = 73,
    Ds_MatrixMode = 74,
    Ds_BlendFunc = 75,
    Ds_ArrayBuffer = 76,
    Ds_ElementArrayBuffer = 77,
    Ds_CullFace = 78,
    DeviceStates_Last = 79
  };
  // How a pool's OpenGL storage is held; fixed when the storage is made.
  enum EPoolStorage : uint32_t { Storage_Memory, Storage_BufferObject, Storage_Broker };
  // The pool's m_apiSpecific.
  struct PoolStorage {
    uint32_t m_kind = Storage_Memory;
    uint32_t m_name = 0;             // buffer object
    VboBroker* m_broker = nullptr;   // broker
    TSGrowableArray<uint8_t> m_mem;  // memory
  };

  CGxDeviceOpenGl();
  ~CGxDeviceOpenGl() override;

  // ---- CGxDevice operations
  void TexFlush(CGxTex* texture) override;
  void RsSync(EGxRenderState which) override;
  void ShaderConstantsSync(CGxShader* shader, CGxShaderParamList& params, int32_t force) override;
  // Opens SDL video and the OpenGL library, then sets the format; 0 (device torn down) on failure.
  int32_t DeviceCreate(GxEventCallback callback, const CGxFormat& format) override;
  // Fatal "Not yet implemented".
  int32_t DeviceCreateFromWindow(void* window, const CGxFormat& format) override;
  void DeviceDestroy() override;
  // Releases the context's objects, sets the video mode (fatal when SDL refuses it) and
  // prepares the new context.
  int32_t DeviceSetFormat(const CGxFormat& format) override;
  void DeviceSetBaseMip(uint32_t baseMip) override;
  void GammaSet(float gamma) override;
  void GammaRampSet(const uint16_t ramp[768]) override;
  void TexSetForce32Bit(uint32_t force) override;
  // The X11 window, or null without window-manager information.
  void* WindowHandle() override;
  void SceneReadRect(const CGxIRect& rect, TSGrowableArray<NQuorrel::CImVector>& pixels) override;
  void SceneRead(const CGxIRect& rect, TSGrowableArray<float>& depths) override;
  void WindowResize(uint32_t flag, const CGxIRect& rect) override;
  void RenderTargetSet(uint32_t index, CGxTex* texture, uint32_t value) override;
  void DeviceOverride(uint32_t id, uint32_t value) override;
  void WindowRect(CGxRect* rect) override;
  void WindowScreenRect(CGxRect* rect) override;
  int32_t WindowHasArea() override;
  // Reads the capture (when requested) from the finished frame, swaps, and clears the next one.
  void ScenePresent() override;
  // Bit 0 colour, bit 1 depth.
  void SceneClear(uint32_t mask) override;
  void XformSetProjection(const NQuorrel::C44Matrix& matrix) override;
  void XformSetView(const NQuorrel::C44Matrix& matrix) override;
  // Draws nothing when a bound vertex or index buffer is not valid.
  void PrimRender(const CGxBatch* batches, uint32_t count) override;
  void PrimPointSize(float size) override;
  void PrimLineWidth(float width) override;
  bool FillCountEnable(uint32_t enable) override;
  void FillCountWorld(uint32_t inside) override;
  void FillCountGet(EGxFillCount kind, uint32_t* frame, uint32_t* world) const override;
  // The normal-view switch also reloads the projection.
  void MasterEnableSet(uint32_t id, uint32_t enable) override;
  void PoolSizeSet(CGxPool* pool, uint32_t bytes) override;
  void PoolDestroy(CGxPool* pool) override;
  void* BufLock(CGxBuf* buf) override;
  int32_t BufUnlock(CGxBuf* buf, uint32_t bytes) override;
  void BufData(CGxBuf* buf, const void* data, uint32_t bytes, uint32_t offset) override;
  int32_t TexCreate(uint32_t width, uint32_t height, uint32_t format, const CGxTexFlags& flags, void* userArg,
                    GxTexCallback userFunc, CGxTex** out) override;
  void TexDestroy(CGxTex* texture) override;
  void PixelShaderCreate(CGxPixelShader** out, const char* fileName, uint32_t count) override;
  void PixelShaderRelease(CGxPixelShader*& shader) override;
  void VertexShaderCreate(CGxVertexShader** out, const char* fileName, uint32_t count) override;
  void VertexShaderRelease(CGxVertexShader*& shader) override;
  void PixelShaderConstantsSet(uint32_t firstRegister, const float* values, uint32_t count) override;
  void VertexShaderConstantsSet(uint32_t firstRegister, const float* values, uint32_t count) override;

  // ---- state shadow
  // Sends the OpenGL call of a state when the value differs from the shadow or force is set.
  void DsSet(uint32_t which, uint32_t value, int32_t force = 0);
  uint32_t DsGet(uint32_t which) const;
  void DsReset();
  // With bypass set every DsSet reaches OpenGL (for measuring what the shadow saves).
  static void DsSetBypass(bool bypass) { s_dsBypass = bypass; }

  // ---- pools
  void CreatePoolAPI(CGxPool* pool);
  void DestroyPoolAPI(CGxPool* pool);
  void CreateAllPoolsAPI();
  void DestroyAllPoolsAPI();

  // ---- textures
  void TexBind(CGxTex* texture, int32_t unit);
  void TexApplyFlags(CGxTex* texture);
  // Unit -1: an update outside drawing (on unit 0).
  void TexUpload(CGxTex* texture, int32_t unit);
  void TexRecreateAll();

  // ---- shaders
  // The text of a vertex program with its constant declarations rewritten to read the
  // environment parameters, and the constant array widened to maxConsts registers.
  static void PatchVertexProgram(const uint8_t* text, uint32_t length, uint32_t maxConsts,
                                 TSGrowableArray<uint8_t>& out);
  void DestroyAllPrograms();

  uint32_t m_renderTargetHandle = 0;
  uintptr_t m_primIndexAddr = 0;
  uint32_t m_viewChanged = 0;
  // Storage strategy per pool target and usage (see CreatePoolAPI).
  uint8_t m_useBroker[GxPoolTargets_Last][GxPoolUsages_Last];
  uint8_t m_useBufferObject[GxPoolTargets_Last][GxPoolUsages_Last];
  uint32_t m_bufferObjectsOff = 0;  // device override 1 with value 0
  uint32_t m_deviceStates[DeviceStates_Last];
  // Per render-target record, the texture being drawn into now (null: the window).
  CGxTex* m_activeTargets[2] = {nullptr, nullptr};

private:
  // Frees the render target, textures, programs and pool storage of the current context.
  void ReleaseContextObjects();
  void InitGlState();
  void SyncDrawState();
  void SyncLights();
  void SyncTransforms();
  void SyncVertexArrays();
  void SyncIndexSource();
  void ApplyViewport();
  void LoadProjection();
  void LoadModelview(const NQuorrel::C44Matrix& m);
  void TexGenSet(uint32_t unit, uint32_t value);
  // The texture environment of a combiner blend on the active unit.
  void TexCombineSet(uint32_t unit, EGxTexBlend blend);
  // Clears with the viewport over the whole window.
  void ClearWindow(uint32_t mask);
  bool BufferObjectsUsable() const;
  PoolStorage* Storage(CGxPool* pool);
  // The data address of a pool buffer: bound buffer-object offset or client memory.
  uintptr_t BufAddress(CGxBuf* buf, uint32_t dsBinding);
  // Copies the drawn image of the locked render target into the texture.
  void TexCopyFromFrame(CGxTex* texture);
  void TexUploadLevel(CGxTex* texture, uint32_t width, uint32_t height, uint32_t level, uint32_t skip, uint32_t pitch,
                      const void* pixels);
  void CompileProgram(CGxShader* shader, uint32_t glTarget);
  void CompilePixelShader(CGxPixelShader* shader);
  void CompileVertexShader(CGxVertexShader* shader);
  void SetPixelShader(CGxPixelShader* shader);
  void SetVertexShader(CGxVertexShader* shader);
  void UploadPixelParam(const CGxShaderParam& param);
  void UploadVertexParam(const CGxShaderParam& param);
  void ForgetProgram(CGxShader* shader);

  // Ends the running fill queries and adds their counts to the frame's (and the world's).
  void FillCountFlush();
  // At a present: makes or frees the queries as asked and starts the next frame's counts.
  void FillCountRestart();
  // Starts the running queries anew.
  void FillCountBegin();

  static bool s_dsBypass;
  uint32_t m_fillWanted = 0;                       // counting asked for, from the next present
  uint32_t m_fillQuery[GxFillCounts_Last] = {};    // each kind's query of the frame's drawing, 0 when off
  uint32_t m_fillInWorld = 0;                      // the running queries count the world's drawing
  uint32_t m_fill[GxFillCounts_Last][2] = {};      // this frame's counts of each kind: all, the world's
  uint32_t m_fillLast[GxFillCounts_Last][2] = {};  // the last presented frame's
  TSGrowableArray<uint8_t> m_decodeScratch;        // DXT decode buffer, reused between uploads
  TSGrowableArray<CGxShader*> m_programShaders;    // every shader holding a program name
};

// The pools' rotating stream buffers of one OpenGL target: rows of power-of-two sizes
// from 4 KB up to 2^maxBytesLg2, every buffer made at construction. Needs the context.
class VboBroker {
public:
  static constexpr uint32_t kRows = 25;
  static constexpr uint32_t kSlots = 1200;
  static constexpr uint32_t kMinRow = 12;

  VboBroker(uint32_t target, uint32_t maxBytesLg2);
  ~VboBroker();
  // The next buffer of the smallest row that holds bytes (fatal past the largest row).
  uint32_t Select(uint32_t bytes);
  // Fatal before the first selection.
  uint32_t LastSelected() const;

  uint32_t m_target;
  uint32_t mMaxBytesLg2;
  uint32_t m_slotCount[kRows];
  uint32_t m_currentSlot[kRows];
  uint32_t m_names[kRows][kSlots];
  uint32_t m_lastSelectedVbo;
  uint32_t m_selections;
};
