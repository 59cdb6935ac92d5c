// Rectangles laid out by anchors.
//
// Every rectangle of the interface is derived from up to nine anchor points, each
// tying a point of this rectangle to a point of another one with an offset, and an
// optional explicit size. Changes queue the rectangle; layout passes
// (ResizePending) resolve the queue, and each resolved rectangle queues the
// rectangles anchored to the corners that moved. Layout units: the screen's
// diagonal is 1, x to the right, y upwards from the bottom-left corner; an
// undetermined coordinate is +infinity (or NaN).
#pragma once

#include <cstdint>

#include "Quorrel/CRect.h"

class CStatus;
class XMLNode;
using NQuorrel::CRect;

enum FRAMEPOINT : uint32_t {
  FRAMEPOINT_TOPLEFT = 0,
  FRAMEPOINT_TOP = 1,
  FRAMEPOINT_TOPRIGHT = 2,
  FRAMEPOINT_LEFT = 3,
  FRAMEPOINT_CENTER = 4,
  FRAMEPOINT_RIGHT = 5,
  FRAMEPOINT_BOTTOMLEFT = 6,
  FRAMEPOINT_BOTTOM = 7,
  FRAMEPOINT_BOTTOMRIGHT = 8,
  FRAMEPOINT_NUMPOINTS = 9,
};

extern const float LAYOUT_UNDEFINED;
inline bool LayoutIsUndefined(float v) { return !(v < LAYOUT_UNDEFINED); }

class CLayoutFrame;

class CFramePoint {
public:
  virtual ~CFramePoint() {}
  virtual float GetX(float scale) const = 0;
  virtual float GetY(float scale) const = 0;
  virtual CLayoutFrame* GetRelative() const { return nullptr; }
};

class CFramePointRelative : public CFramePoint {
public:
  CFramePointRelative(CLayoutFrame* relative, uint32_t relativePoint, float x, float y)
      : m_relative(relative), m_relativePoint(relativePoint), m_offsetX(x), m_offsetY(y) {}
  float GetX(float scale) const override;
  float GetY(float scale) const override;
  CLayoutFrame* GetRelative() const override { return m_relative; }

  CLayoutFrame* m_relative;
  uint32_t m_relativePoint;
  float m_offsetX;
  float m_offsetY;
};

class CFramePointAbsolute : public CFramePoint {
public:
  CFramePointAbsolute(float x, float y) : m_x(x), m_y(y) {}
  float GetX(float) const override { return m_x; }
  float GetY(float) const override { return m_y; }
  float m_x;
  float m_y;
};

class CLayoutFrame {
public:
  struct FRAMENODE {
    FRAMENODE* m_next;
    CLayoutFrame* m_frame;
    uint32_t m_mask;  // 0x1 top-left, 0x2 top-right, 0x4 bottom-left, 0x8 bottom-right, 0x10 width, 0x20 height
  };
  enum : uint32_t { FLAG_RECT_VALID = 0x1, FLAG_DEFERRED = 0x2, FLAG_LAYOUT_PENDING = 0x4 };

  CLayoutFrame();
  CLayoutFrame(const CLayoutFrame&) = delete;
  CLayoutFrame& operator=(const CLayoutFrame&) = delete;

  virtual void OnRectChanged(const CRect& newRect);
  virtual bool UpdateLayout();
  virtual ~CLayoutFrame();
  virtual void LoadXML(const XMLNode* node, CStatus* status);
  virtual CLayoutFrame* GetLayoutParent();
  virtual void SetDeferredResize(bool deferred);
  virtual void SetRect(const CRect& rect);
  virtual bool GetRect(CRect* out) const;
  virtual void SetLayoutScale(float scale, bool force);
  virtual float GetWidth();
  virtual float GetHeight();
  virtual bool UsesLocalCoordinates() const { return false; }
  virtual CLayoutFrame* GetLayoutFrameByName(const char* name);
  // The name the loader's messages give this object; null when it has none.
  virtual const char* GetLayoutName() { return nullptr; }

  // relative must be given and not this frame, and must not depend on this frame
  // (fatal: callers with outside data ask CanAnchorTo first).
  void SetPoint(uint32_t point, CLayoutFrame* relative, uint32_t relativePoint, float x, float y, bool doLayout);
  void SetAllPoints(CLayoutFrame* relative, bool doLayout);
  void SetPointAbsolute(uint32_t point, float x, float y, bool doLayout);
  void ClearAllPoints(bool doLayout);
  void FreePointsRelativeTo(CLayoutFrame* frame, bool doLayout);
  // False when an anchor of this frame to relative would be to itself or close a cycle.
  bool CanAnchorTo(const CLayoutFrame* relative) const;
  void SetWidth(float width);
  void SetHeight(float height);
  void AddDependent(CLayoutFrame* frame, uint32_t mask);
  // Whether a point of this frame is relative to frame, directly or through others.
  bool IsResizeDependency(const CLayoutFrame* frame) const;
  void RemoveDependent(CLayoutFrame* frame);
  void Resize(bool now);
  // One layout pass; the number of frames resolved.
  static uint32_t ResizePending();
  bool IsPointInRect(float x, float y) const;
  bool IsQueued() const { return m_queued; }

  float GetLeft();
  float GetRight();
  float GetTop();
  float GetBottom();
  float GetCenterX();
  float GetCenterY();

  bool MoveAndSize(CLayoutFrame* relative, float width, float height, float x, float y, CRect* out);
  bool ResizeFromPoint(CLayoutFrame* root, float dx, float dy, uint32_t point, CRect* out);

  CFramePoint* m_points[FRAMEPOINT_NUMPOINTS] = {};
  uint8_t m_guard = 0;
  FRAMENODE* m_dependents = nullptr;
  uint8_t m_retry = 0;
  uint32_t m_flags = 0;
  CRect m_rect;
  float m_width = 0.0f;
  float m_height = 0.0f;
  float m_layoutScale = 1.0f;
  float m_minResizeHeight = 0.0f;
  float m_minResizeWidth = 0.0f;
  float m_maxResizeHeight = 0.0f;
  float m_maxResizeWidth = 0.0f;

private:
  void FreePoint(uint32_t point);
  void Unqueue();
  bool HasPointRelativeTo(const CLayoutFrame* frame) const;
  float Edge(uint32_t p0, uint32_t p1, uint32_t p2, bool horizontal) const;

  CLayoutFrame* m_queuePrev = nullptr;
  CLayoutFrame* m_queueNext = nullptr;
  bool m_queued = false;
  mutable uint32_t m_visit = 0;  // the dependency walk's visit mark
};
