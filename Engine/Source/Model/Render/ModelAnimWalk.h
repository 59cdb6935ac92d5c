// The walk over a model's attached children that the animation, the transforms and
// the render pass share: attachment points in index order, children in attach
// order, skipping points the animation hides this frame and children still loading.
#pragma once

#include <cstdint>

#include "Model/Render/ModelTypes.h"

// The loaded instance of a model, null while it loads; a null handle is fatal.
CModelUnique* ModelAnimTarget(HMODEL model);

// Whether attachment point i shows this frame (asked of the animation once a frame,
// then cached); every point shows on a model without animation.
bool ModelAttachmentVisible(CModelComplex* unique, uint32_t point);

// f(child) for each loaded child of the shown points (every point when allPoints).
template <class F>
void ModelForEachChild(CModelUnique* unique, bool allPoints, F f) {
  if (!unique || !unique->IsComplex()) return;
  CModelComplex* complex = static_cast<CModelComplex*>(unique);
  for (uint32_t i = 0; i < complex->attachments.Count(); ++i) {
    if (!allPoints && !ModelAttachmentVisible(complex, i)) continue;
    LINKUNIQUELIST& list = complex->attachments[i];
    // A child may leave during f (a one-shot effect detaching at its sequence's end):
    // the next one is read first.
    for (LINKUNIQUE* node = list.Head(); node;) {
      LINKUNIQUE* next = list.Next(node);
      f(node->child, node->scale);
      node = next;
    }
  }
}
