/*
 * Begins and ends a terrain tile's record; PurgeMapArea must have ended any read and closed its
 * file before the destructor runs.
 */
#include "MapArea.h"

#include "MapState.h"
#include "SErr.h"

CMapArea::CMapArea() { m_texIdCount = MAP_AREA_MAX_TEXTURES; }

CMapArea::~CMapArea() {
  if (m_adtFile != nullptr) SErrDisplayError(BRASK_ERR_ASSERT, "MapArea", __LINE__, "adtFile == __null", 0, 1);
  if (m_asyncObject != nullptr) SErrDisplayError(BRASK_ERR_ASSERT, "MapArea", __LINE__, "asyncObject == __null", 0, 1);
  // The parsed pointers cleared below lead into this buffer, so none may outlive it.
  if (m_rawAreaData) CMapState::FreeAreaData(m_rawAreaData);
  m_rawAreaData = nullptr;
  m_rawAreaSize = 0;
  m_chunkInfo = nullptr;
  m_doodadDefs = nullptr;
  m_mapObjDefs = nullptr;
  m_doodadNames = nullptr;
  m_mapObjNames = nullptr;
  m_doodadNameOffsets = nullptr;
  m_mapObjNameOffsets = nullptr;
  m_chunkLinkList.UnlinkAll();
}
