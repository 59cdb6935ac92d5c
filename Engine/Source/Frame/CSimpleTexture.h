// Texture regions: one textured quad of a frame, from an image file, a texture
// handle supplied by code, or a solid colour. Scriptable ("Texture" objects) and
// read from the "Texture" elements of a frame's layers.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "CSimpleRegion.h"
#include "FrameScriptObject.h"
#include "Gx/CGxDevice/CGxTex.h"
#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"

class CSimpleTexture : public FrameScript_Object, public CSimpleRegion {
public:
  static const FrameScript_Class s_class;
  static FrameScript_MethodTable s_methods;

  CSimpleTexture(CSimpleFrame* frame, uint32_t drawlayer, bool show);
  ~CSimpleTexture() override;

  const char* GetName() override { return m_name; }
  const char* GetLayoutName() override { return m_name; }
  int FindScriptMethod(lua_State* L, const char* name) override;
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }

  void OnRectChanged(const CRect& newRect) override;
  void LoadXML(const XMLNode* node, CStatus* status) override;
  float GetWidth() override;
  float GetHeight() override;
  CLayoutFrame* GetLayoutFrameByName(const char* name) override;
  void AddToBatch(CRenderBatch* batch) override;
  void ClearName() override { SetName(nullptr, 0); }

  // Registered in the texture registry; false for an empty name or one taken.
  bool SetName(const char* name, uint32_t context);
  // Loads an image file (a null file removes the texture). Keeps the texture when
  // it was made from the same file (extension and case aside). A file that does
  // not load leaves what the texture system returns; its messages go to the
  // system message log. Always true.
  bool SetTexture(const char* file, bool wrap);
  // Holds another reference to handle; none shows opaque green and returns false.
  bool SetTextureHandle(HTEXTURE handle);
  void SetColorTexture(const CImVector& color);
  void SetBlendMode(uint32_t mode);
  // rect: minx/maxx the u range, miny/maxy the v range (v 0 is the top edge).
  void SetTexCoord(const CRect& rect);
  // Four coordinates in vertex order.
  void SetTexCoord(const NQuorrel::C2Vector coords[4]);
  // The device texture, or null without a texture.
  CGxTex* GetTextureObject();

  // The filter of textures loaded from now on (linear at start).
  static void SetUITextureFilter(EGxTexFilter filter) { s_filter = filter; }
  static EGxTexFilter GetUITextureFilter() { return s_filter; }

  static void RegisterScriptMethods();
  static void UnregisterScriptMethods();

  char* m_name = nullptr;
  uint32_t m_nameContext = 0;
  HTEXTURE m_texture = nullptr;
  uint32_t m_blendMode = 2;  // GxBlend_Alpha
  NQuorrel::C3Vector m_position[4] = {};
  NQuorrel::C2Vector m_texCoord[4] = {};
  uint32_t m_cropToTexCoords = 0;

private:
  // The rectangle's part the coordinates select; false (draw nothing) when the
  // coordinates are not axis-aligned or run backwards.
  bool CropRect(CRect* rect) const;
  void UpdatePositions(const CRect& rect);
  // The image's size in pixels (0 without a texture).
  void GetImageSize(uint32_t* width, uint32_t* height);
  void ReleaseTexture();

  static EGxTexFilter s_filter;
};
