// A frame's regions, draw layers and batches, its backdrop and highlight texture.
#include "CBackdropGenerator.h"
#include "CSimpleFrame.h"
#include "CSimpleTexture.h"
#include "CSimpleTop.h"
#include "SErr.h"

namespace {

// Removes the first match only and keeps the rest in order, because BuildLayerBatch adds regions
// to a batch in list order. Removing B from A, B, C moves C to index 1 and cuts the count to 2. A
// region that isn't in the list leaves it untouched and gives false.
bool RemoveFirst(TSGrowableArray<CSimpleRegion*>& list, CSimpleRegion* region) {
  uint32_t n = list.Count();
  for (uint32_t i = 0; i < n; ++i) {
    if (list[i] != region) continue;
    for (uint32_t j = i + 1; j < n; ++j) list[j - 1] = list[j];
    list.SetCount(n - 1);
    return true;
  }
  return false;
}

void CheckLayer(uint32_t layer) {
  BRASK_VALIDATE(layer < NUM_SIMPLEFRAME_DRAWLAYERS, "drawlayer < NUM_SIMPLEFRAME_DRAWLAYERS");
}

}  // namespace

void CSimpleFrame::AddRegion(CSimpleRegion* region) {
  BRASK_VALIDATE(region, "region");
  *m_regions.New() = region;
}

void CSimpleFrame::RemoveRegion(CSimpleRegion* region) {
  BRASK_VALIDATE(region, "region");
  RemoveFirst(m_regions, region);
  // The frame must not keep a highlight pointer to a region it no longer lists, since
  // SetHighlightTexture would reuse it.
  if (region == static_cast<CSimpleRegion*>(m_highlightFileTexture)) m_highlightFileTexture = nullptr;
}

void CSimpleFrame::AddToDrawLayer(CSimpleRegion* region, uint32_t layer) {
  CheckLayer(layer);
  // The region takes on the frame's scale before it joins the layer, so the rebuild requested
  // below sees it at the right size.
  region->SetLayoutScale(m_layoutScale, false);
  *m_drawlayers[layer].New() = region;
  NotifyLayerChanged(layer);
}

void CSimpleFrame::RemoveFromDrawLayer(CSimpleRegion* region, uint32_t layer) {
  CheckLayer(layer);
  RemoveFirst(m_drawlayers[layer], region);
  NotifyLayerChanged(layer);
}

void CSimpleFrame::NotifyLayerChanged(uint32_t layer) {
  // A hidden frame or one without a top reports nothing; RefreshLayerBatches reports all layers at
  // once when that has to be made up for.
  if (m_top && m_visible) m_top->NotifyDrawLayerChanged(this, layer);
}

void CSimpleFrame::RefreshLayerBatches() {
  for (uint32_t layer = 0; layer < NUM_SIMPLEFRAME_DRAWLAYERS; ++layer) NotifyLayerChanged(layer);
}

void CSimpleFrame::EnableDrawLayer(uint32_t layer) {
  CheckLayer(layer);
  // The flag is read only while a batch is built, so a change shows up only after the notification
  // has led to a rebuild. The layer's regions stay in their list either way.
  m_drawLayerEnabled[layer] = 1;
  NotifyLayerChanged(layer);
}

void CSimpleFrame::DisableDrawLayer(uint32_t layer) {
  CheckLayer(layer);
  m_drawLayerEnabled[layer] = 0;
  NotifyLayerChanged(layer);
}

void CSimpleFrame::LockHighlight(bool lock) {
  if (lock == (m_highlightLocked != 0)) return;
  m_highlightLocked = lock;
  if (lock) {
    EnableDrawLayer(DRAWLAYER_HIGHLIGHT);
  } else if (!m_top || m_top->m_mouseFocus != this) {
    DisableDrawLayer(DRAWLAYER_HIGHLIGHT);
  }
}

void CSimpleFrame::BuildLayerBatch(CRenderBatch* batch, uint32_t layer) {
  BRASK_VALIDATE(layer < NUM_SIMPLEFRAME_DRAWLAYERS, "layer < NUM_SIMPLEFRAME_DRAWLAYERS");
  // A disabled layer adds nothing, so its batch stays empty and RebuildDirtyBatches leaves it out
  // of the draw list.
  if (!m_drawLayerEnabled[layer]) return;
  TSGrowableArray<CSimpleRegion*>& list = m_drawlayers[layer];
  for (uint32_t i = 0; i < list.Count(); ++i) list[i]->AddToBatch(batch);
}

void CSimpleFrame::RebuildDirtyBatches() {
  if (m_dirtyLayerMask) {
    // One dirty layer is enough to remake the whole list, but only dirty batches are refilled.
    // With mask 4 just batch 2 is cleared and built; the others are listed again with their old
    // contents, which keeps the list in layer order.
    m_batchList.SetCount(0);
    for (uint32_t layer = 0; layer < NUM_SIMPLEFRAME_DRAWLAYERS; ++layer) {
      CRenderBatch& batch = m_batches[layer];
      if (m_dirtyLayerMask & (1u << layer)) {
        batch.Clear();
        BuildLayerBatch(&batch, layer);
        batch.Finish();
      }
      if (batch.m_count) *m_batchList.New() = &batch;
    }
    m_dirtyLayerMask = 0;
  }
  // Rendering happens on every call, dirty or not. The frame's own batches go before those of its
  // visible children.
  for (uint32_t i = 0; i < m_batchList.Count(); ++i) m_batchList[i]->Render();
  for (uint32_t i = 0; i < m_children.Count(); ++i) {
    if (m_children[i]->m_visible) m_children[i]->RebuildDirtyBatches();
  }
}

void CSimpleFrame::SetClipped(bool clipped) {
  // The frame leaves the top before its flag changes and returns afterwards, so it is never
  // registered while the flag is changing. All layer bits are then set; five layers, for example,
  // would give 32 - 1 = 31.
  if (m_top) m_top->UnregisterFrame(this);
  SetFrameFlag(FLAG_CLIPPED, clipped);
  m_dirtyLayerMask = (1u << NUM_SIMPLEFRAME_DRAWLAYERS) - 1;
  if (m_top) m_top->RegisterFrame(this);
  for (uint32_t i = 0; i < m_children.Count(); ++i) m_children[i]->SetClipped(clipped);
}

void CSimpleFrame::SetBackdrop(CBackdropGenerator* backdrop) {
  BRASK_VALIDATE(backdrop, "backdrop");
  // The old backdrop's textures go with it: they would stay drawn otherwise.
  delete m_backdrop;
  // The frame owns the backdrop from here on and deletes it when another one replaces it.
  m_backdrop = backdrop;
  backdrop->CreateTextures(this);
  CRect r;
  // Without a resolved rectangle the new textures are created but not yet laid out here.
  if (GetRect(&r)) backdrop->Update(r);
}

bool CSimpleFrame::SetHighlightTexture(const char* file, uint32_t blendMode) {
  // Repeated calls reuse the texture the first made instead of adding one each.
  CSimpleTexture* texture = m_highlightFileTexture;
  if (!texture) texture = new CSimpleTexture(this, DRAWLAYER_HIGHLIGHT, true);
  texture->SetTexture(file, false);
  if (!texture->m_texture) {
    delete texture;
    return false;
  }
  // The pointer is stored only after the file has given a texture, and it is what later calls
  // reuse.
  m_highlightFileTexture = texture;
  texture->SetFrame(this, DRAWLAYER_HIGHLIGHT, true);
  texture->SetAllPoints(this, true);
  texture->SetBlendMode(blendMode);
  return true;
}

// A texture handed in by the caller is not remembered as the file texture, and its anchors are
// left as they are. Null gives false and changes nothing.
bool CSimpleFrame::SetHighlightTexture(CSimpleTexture* texture, uint32_t blendMode) {
  if (!texture) return false;
  texture->SetFrame(this, DRAWLAYER_HIGHLIGHT, true);
  texture->SetBlendMode(blendMode);
  return true;
}
