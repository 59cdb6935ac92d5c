// Frame backdrops: a background image and an eight-piece border made of texture
// regions on the frame, re-fitted whenever the frame's size changes. The border
// pieces come from one edge image of eight cells side by side: left, right, top
// and bottom edge, then the top-left, top-right, bottom-left and bottom-right
// corners. Read from the "Backdrop" element; owned by its frame, which deletes the
// backdrop's textures with it.
#pragma once

#include <cstdint>

#include "Base/RCString.h"
#include "Quorrel/CImVector.h"
#include "Quorrel/CRect.h"

class CSimpleFrame;
class CSimpleTexture;
class CStatus;
class XMLNode;

class CBackdropGenerator {
public:
  enum : uint32_t {
    PIECE_LEFT = 0x01,
    PIECE_RIGHT = 0x02,
    PIECE_TOP = 0x04,
    PIECE_BOTTOM = 0x08,
    PIECE_TOPLEFT = 0x10,
    PIECE_TOPRIGHT = 0x20,
    PIECE_BOTTOMLEFT = 0x40,
    PIECE_BOTTOMRIGHT = 0x80,
    BACKDROPONLY = 0
  };

  CBackdropGenerator() = default;
  CBackdropGenerator(const CBackdropGenerator&) = delete;
  CBackdropGenerator& operator=(const CBackdropGenerator&) = delete;
  // Deletes the textures it made (they are regions of the frame).
  ~CBackdropGenerator();

  void LoadXML(const XMLNode* node, CStatus* status);
  // Makes the textures on frame (fatal when null); once.
  void CreateTextures(CSimpleFrame* frame);
  // Re-fits the texture coordinates to the frame's rectangle.
  void Update(const NQuorrel::CRect& rect);
  void SetBackgroundColor(const NQuorrel::CImVector& color);
  void SetBorderColor(const NQuorrel::CImVector& color);

  CSimpleTexture* m_background = nullptr;
  // Left, right, top, bottom, top-left, top-right, bottom-left, bottom-right.
  CSimpleTexture* m_border[8] = {};
  RCString m_backgroundFile;
  RCString m_edgeFile;
  uint32_t m_pieces = BACKDROPONLY;
  uint32_t m_tileBackground = 0;
  float m_edgeSize = 0.025f;
  float m_tileSize = 0.0f;
  float m_topInset = 0.0f, m_bottomInset = 0.0f, m_leftInset = 0.0f, m_rightInset = 0.0f;
  NQuorrel::CImVector m_backgroundColor = NQuorrel::CImVector(255, 255, 255, 255);
  NQuorrel::CImVector m_borderColor = NQuorrel::CImVector(255, 255, 255, 255);
};
