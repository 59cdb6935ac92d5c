// Doodad placements: their transforms after the parent moved.
#include "MapDoodadDef.h"

#include "AreaListHooks.h"
#include "MapPlaceShared.h"
#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelCollision.h"
#include "SErr.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;

// Ends in an open if, so an else written straight after a use would bind to it.
#define DOODADDEF_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "MapDoodadDef", __LINE__, text, 0, 1)

CMapDoodadDefUpdateList g_doodadDefUpdateList;

CMapDoodadDef::CMapDoodadDef() { m_type |= MAPOBJ_TYPE_DOODADDEF; }

CMapDoodadDef::~CMapDoodadDef() {
  DOODADDEF_CHECK(m_refCount == 0, "refCount==0");
  m_updateLink.Unlink();
  MapPlaceForgetKey(this);
}

// Without a model nothing is updated, the matrix included. Otherwise the local matrix applies
// first, then the parent's: a local offset of (1, 0, 0) under a parent moved by (10, 0, 0) puts
// the placement at (11, 0, 0). The position must be taken before the sound emitter is moved to it.
void CMapDoodadDef::SetTransform(const C44Matrix& parentMatrix) {
  if (!m_model) return;
  m_flags |= MAPOBJ_FLAG_RELIGHT;
  m_mat = m_localMat * parentMatrix;
  m_position = C3Vector(m_mat.d0, m_mat.d1, m_mat.d2);
  // Its looping sound goes where it goes.
  if (m_soundEmitter && WorldSoundHooks().SoundDoodadMoveEmitter)
    WorldSoundHooks().SoundDoodadMoveEmitter(m_soundEmitter, m_position);
  MapPlaceDoodadBoundsFromModel(this);
}
