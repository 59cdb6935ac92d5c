/*
 * Guards the end of a map object's life: destruction is fatal while a container's link remains, so
 * links must be freed before the object they reference.
 */
#include "MapBaseObj.h"

#include "MapGeometry.h"
#include "SErr.h"

CMapBaseObj::CMapBaseObj() = default;

CMapBaseObj::~CMapBaseObj() {
  if (m_parentLinkList.Head() != nullptr)
    SErrDisplayError(BRASK_ERR_ASSERT, "MapBaseObj", __LINE__, "parentLinkList.Head() == __null", 0, 1);
  m_link.Unlink();
}

void CMapBaseObj::SetupLights(int32_t) { SErrDisplayError(BRASK_ERR_ASSERT, "MapBaseObj", __LINE__, "1", 0, 1); }

bool CMapBaseObj::SegmentHitsBounds(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end) const {
  return SegmentIntersectsBox(m_bounds, start, end);
}
