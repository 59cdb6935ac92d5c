// A concrete device without an interface: it records what it would send (state
// changes, draws with their vertex positions, texture uploads, shader constants) and
// keeps buffer pools in system memory. For headless tests and tools.
//
// Texture flushes run the fill protocol of the OpenGL device (lock, one latch per level
// the flag word asks for, unlock) and keep each level's bytes in the texture's own
// format, converted with Blit when the callback delivers another format.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Gx/CGxDevice/CGxDevice.h"

class CGxDeviceRecording : public CGxDevice {
public:
  enum Kind : uint32_t { Rec_RsSync, Rec_Draw, Rec_TexUpload, Rec_ShaderConstant, Rec_Clear, Rec_Present };
  struct Event {
    uint32_t kind = 0;
    uint32_t id = 0;               // render state, levels latched by a texture fill, parameter register
    CGxStateValue value;           // the state value sent
    CGxBatch batch{};              // a draw
    CGxIRect rect;                 // the uploaded rectangle
    const void* object = nullptr;  // texture or shader
  };

  // Streams created, caps as given (zero when none), window 640 x 480.
  explicit CGxDeviceRecording(const CGxCaps* caps = nullptr);
  ~CGxDeviceRecording() override;

  // Events of a kind (and id, unless ~0).
  uint32_t Count(uint32_t kind, uint32_t id = ~0u) const;
  void ClearEvents();

  void TexFlush(CGxTex* texture) override;
  void RsSync(EGxRenderState which) override;
  void ShaderConstantsSync(CGxShader* shader, CGxShaderParamList& params, int32_t force) override;
  int32_t DeviceCreate(GxEventCallback callback, const CGxFormat& format) override;
  void DeviceDestroy() override;
  void* WindowHandle() override { return nullptr; }
  void SceneReadRect(const CGxIRect& rect, TSGrowableArray<NQuorrel::CImVector>& pixels) override;
  void SceneRead(const CGxIRect& rect, TSGrowableArray<float>& depths) override;
  void WindowResize(uint32_t flag, const CGxIRect& rect) override;
  void WindowRect(CGxRect* rect) override { *rect = m_defWindowRect; }
  void WindowScreenRect(CGxRect* rect) override { *rect = m_defWindowRect; }
  int32_t WindowHasArea() override { return m_defWindowRect.maxX > 0 && m_defWindowRect.maxY > 0; }
  void ScenePresent() override;
  void SceneClear(uint32_t mask) override;
  void PrimRender(const CGxBatch* batches, uint32_t count) override;
  void PoolSizeSet(CGxPool* pool, uint32_t bytes) override;
  void PoolDestroy(CGxPool* pool) override;
  void* BufLock(CGxBuf* buf) override;
  int32_t BufUnlock(CGxBuf* buf, uint32_t bytes) override;
  void BufData(CGxBuf* buf, const void* data, uint32_t bytes, uint32_t offset) override;
  void TexDestroy(CGxTex* texture) override;

  // The levels of the texture's last fill, from the first level uploaded, packed
  // rows (rows of blocks for DXT) in its format; null before any fill with a callback.
  const std::vector<std::vector<uint8_t>>* TexLevels(const CGxTex* texture) const;

  std::vector<Event> m_events;
  // Per draw, the positions of the vertices its batch addresses (minimum to maximum).
  std::vector<std::vector<NQuorrel::C3Vector>> m_drawPositions;
  // Whether draws keep their positions; benches turn it off to time their caller alone.
  bool m_keepDrawPositions = true;
  // Pools whose memory the "interface" refuses to map (their locks use the emergency block).
  bool m_refuseMapping = false;

private:
  static TSGrowableArray<uint8_t>* PoolMem(CGxPool* pool);
  // Runs the fill protocol; returns the number of levels latched.
  uint32_t TexFill(CGxTex* texture);
  static std::vector<uint8_t> TexLevelBytes(const CGxTex* texture, uint32_t width, uint32_t height, uint32_t pitch,
                                            const void* pixels);

  std::map<const CGxTex*, std::vector<std::vector<uint8_t>>> m_texLevels;
};

// Factory for GxDevSetFactory: a recording device for any interface id.
CGxDevice* GxDeviceRecordingCreate(uint32_t api);
