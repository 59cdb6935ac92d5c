#include "CBackdropGenerator.h"

#include "Base/Status.h"
#include "CSimpleFrame.h"
#include "CSimpleTexture.h"
#include "FrameXML.h"
#include "FrameXMLValues.h"
#include "SErr.h"
#include "SStr.h"
#include "XMLTree.h"

using NQuorrel::C2Vector;
using NQuorrel::CImVector;
using NQuorrel::CRect;

namespace {

bool HasText(const RCString& s) { return s.GetString() && *s.GetString(); }

// Interface data names interface images only; anything else is dropped with a warning.
void ReadFile(const XMLNode* node, const char* name, RCString* out, CStatus* status) {
  const char* v = node->GetAttributeByName(name);
  if (!v || !*v) return;
  if (!FrameXML_IsInterfacePath(v)) {
    status->Add(1, "Invalid texture path: %s", v);
    return;
  }
  out->Copy(v);
}

}  // namespace

CBackdropGenerator::~CBackdropGenerator() {
  delete m_background;
  for (CSimpleTexture*& t : m_border) {
    delete t;
    t = nullptr;
  }
}

void CBackdropGenerator::LoadXML(const XMLNode* node, CStatus* status) {
  ReadFile(node, "bgFile", &m_backgroundFile, status);
  ReadFile(node, "edgeFile", &m_edgeFile, status);
  if (const char* v = node->GetAttributeByName("tile")) m_tileBackground = FrameXML_StringToBool(v);
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    const char* tag = child->m_name;
    if (SStrCmpI(tag, "TileSize", SSTR_UNBOUNDED) == 0) {
      FrameXML_LoadValue(child, &m_tileSize, status);
    } else if (SStrCmpI(tag, "EdgeSize", SSTR_UNBOUNDED) == 0) {
      FrameXML_LoadValue(child, &m_edgeSize, status);
    } else if (SStrCmpI(tag, "BackgroundInsets", SSTR_UNBOUNDED) == 0) {
      FrameXML_LoadInset(child, &m_leftInset, &m_rightInset, &m_topInset, &m_bottomInset, status);
    } else {
      status->Add(1, "Unknown child node in %s element: %s", node->m_name, tag);
    }
  }
  m_pieces = HasText(m_edgeFile) ? 0xFFu : uint32_t(BACKDROPONLY);
}

void CBackdropGenerator::CreateTextures(CSimpleFrame* frame) {
  BRASK_VALIDATE(frame, "output");
  BRASK_VALIDATE(m_pieces == BACKDROPONLY || HasText(m_edgeFile), "m_pieces == BACKDROPONLY || m_border[0]");
  if (HasText(m_backgroundFile)) {
    CSimpleTexture* t = new CSimpleTexture(frame, DRAWLAYER_BACKGROUND, true);
    t->SetPoint(FRAMEPOINT_TOPLEFT, frame, FRAMEPOINT_TOPLEFT, m_leftInset, -m_topInset, true);
    t->SetPoint(FRAMEPOINT_TOPRIGHT, frame, FRAMEPOINT_TOPRIGHT, -m_rightInset, -m_topInset, true);
    t->SetPoint(FRAMEPOINT_BOTTOMLEFT, frame, FRAMEPOINT_BOTTOMLEFT, m_leftInset, m_bottomInset, true);
    t->SetPoint(FRAMEPOINT_BOTTOMRIGHT, frame, FRAMEPOINT_BOTTOMRIGHT, -m_rightInset, m_bottomInset, true);
    t->SetTexture(m_backgroundFile.GetString(), m_tileBackground != 0);
    m_background = t;
  }
  float e = m_edgeSize;
  for (uint32_t i = 0; i < 8; ++i) {
    if (!(m_pieces & (1u << i))) continue;
    CSimpleTexture* t = new CSimpleTexture(frame, DRAWLAYER_BORDER, true);
    switch (i) {
      case 0:
        t->SetWidth(e);
        t->SetPoint(FRAMEPOINT_TOPLEFT, frame, FRAMEPOINT_TOPLEFT, 0.0f, -e, true);
        t->SetPoint(FRAMEPOINT_BOTTOMLEFT, frame, FRAMEPOINT_BOTTOMLEFT, 0.0f, e, true);
        break;
      case 1:
        t->SetWidth(e);
        t->SetPoint(FRAMEPOINT_TOPRIGHT, frame, FRAMEPOINT_TOPRIGHT, 0.0f, -e, true);
        t->SetPoint(FRAMEPOINT_BOTTOMRIGHT, frame, FRAMEPOINT_BOTTOMRIGHT, 0.0f, e, true);
        break;
      case 2:
        t->SetHeight(e);
        t->SetPoint(FRAMEPOINT_TOPLEFT, frame, FRAMEPOINT_TOPLEFT, e, 0.0f, true);
        t->SetPoint(FRAMEPOINT_TOPRIGHT, frame, FRAMEPOINT_TOPRIGHT, -e, 0.0f, true);
        break;
      case 3:
        t->SetHeight(e);
        t->SetPoint(FRAMEPOINT_BOTTOMLEFT, frame, FRAMEPOINT_BOTTOMLEFT, e, 0.0f, true);
        t->SetPoint(FRAMEPOINT_BOTTOMRIGHT, frame, FRAMEPOINT_BOTTOMRIGHT, -e, 0.0f, true);
        break;
      default: {
        static const uint32_t kCorner[4] = {FRAMEPOINT_TOPLEFT, FRAMEPOINT_TOPRIGHT, FRAMEPOINT_BOTTOMLEFT,
                                            FRAMEPOINT_BOTTOMRIGHT};
        uint32_t p = kCorner[i - 4];
        t->SetWidth(e);
        t->SetHeight(e);
        t->SetPoint(p, frame, p, 0.0f, 0.0f, true);
        float u0 = 0.125f * float(i);
        t->SetTexCoord(CRect{0.0f, u0, 1.0f, u0 + 0.125f});
        break;
      }
    }
    t->SetTexture(m_edgeFile.GetString(), i < 4);
    m_border[i] = t;
  }
}

void CBackdropGenerator::Update(const CRect& rect) {
  float e = m_edgeSize;
  float w = rect.maxx - rect.minx, h = rect.maxy - rect.miny;
  // A zero or broken edge size gives no repetitions rather than infinite ones.
  float nh = e > 0.0f ? w / e - 2.0f : 0.0f, nv = e > 0.0f ? h / e - 2.0f : 0.0f;
  if (!(nh > 0.0f)) nh = 0.0f;
  if (!(nv > 0.0f)) nv = 0.0f;
  BRASK_VALIDATE(m_pieces == BACKDROPONLY || HasText(m_edgeFile), "m_pieces == BACKDROPONLY || m_border[0]");
  if (HasText(m_backgroundFile) && m_tileBackground) {
    BRASK_VALIDATE(m_background, "texture");
    float t = m_tileSize != 0.0f ? m_tileSize : e;
    float u = t != 0.0f ? w / t : 0.0f, v = t != 0.0f ? h / t : 0.0f;
    C2Vector c[4] = {C2Vector(0.0f, 0.0f), C2Vector(0.0f, v), C2Vector(u, 0.0f), C2Vector(u, v)};
    m_background->SetTexCoord(c);
  }
  static const float kEdgeU[4] = {0.0f, 0.125f, 0.25f, 0.375f};
  for (uint32_t i = 0; i < 4; ++i) {
    if (!(m_pieces & (1u << i))) continue;
    BRASK_VALIDATE(m_border[i], "texture");
    float u0 = kEdgeU[i], u1 = u0 + 0.125f;
    if (i < 2) {
      C2Vector c[4] = {C2Vector(u0, 0.0f), C2Vector(u0, nv), C2Vector(u1, 0.0f), C2Vector(u1, nv)};
      m_border[i]->SetTexCoord(c);
    } else {
      // The top and bottom cells are drawn turned by a quarter turn.
      C2Vector c[4] = {C2Vector(u0, nh), C2Vector(u1, nh), C2Vector(u0, 0.0f), C2Vector(u1, 0.0f)};
      m_border[i]->SetTexCoord(c);
    }
  }
  SetBackgroundColor(m_backgroundColor);
  SetBorderColor(m_borderColor);
}

void CBackdropGenerator::SetBackgroundColor(const CImVector& color) {
  m_backgroundColor = color;
  if (m_background) m_background->SetVertexColor(color);
}

void CBackdropGenerator::SetBorderColor(const CImVector& color) {
  m_borderColor = color;
  for (CSimpleTexture* t : m_border) {
    if (t) t->SetVertexColor(color);
  }
}
