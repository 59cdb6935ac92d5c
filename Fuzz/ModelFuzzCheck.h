// What the model fuzzers require of every model that loads: each geoset lies in its
// block and draws only what it has (batches within its indices, indices within its
// vertices, a material of the instance, bones with matrices), so the render pass
// can draw it unchecked.
#pragma once

#include <cstdlib>

#include "Model/Render/ModelInternal.h"

inline void ModelFuzzCheck(HMODEL model) {
  CModel* m = ModelFromHandle(model);
  if (m->state != CMODEL_LOADED) abort();
  CModelShared* shared = m->Shared();
  MODELARRAYS a = ModelUniqueArrays(m->Unique());
  if (a.numGeosetColors < shared->numGeosets) abort();
  uint32_t bones = shared->numBones > 1 ? shared->numBones : 1;
  for (uint32_t i = 0; i < shared->numGeosets; ++i) {
    const CGeosetShared& g = *shared->Geoset(i);
    uint64_t end = uint64_t(g.indicesOffset) + 2 * uint64_t(g.numPrimitiveIndices);
    if (shared->geosetBytes && end > shared->geosetBytes) abort();
    if (g.materialId >= a.numMaterials || g.numVertices > Gx_MaxVertices) abort();
    const CGxBatch* batches = GeosetBatches(shared->geosets, g);
    uint32_t base = 0;
    for (uint32_t k = 0; k < i && shared->indexBuf; ++k) base += shared->Geoset(k)->numPrimitiveIndices;
    for (uint32_t b = 0; b < g.numBatches; ++b)
      if (batches[b].m_start < base || uint64_t(batches[b].m_start - base) + batches[b].m_count > g.numPrimitiveIndices)
        abort();
    const uint16_t* indices = GeosetIndices(shared->geosets, g);
    for (uint32_t k = 0; k < g.numPrimitiveIndices; ++k)
      if (indices[k] >= g.numVertices) abort();
    const CModelVertex* v = GeosetVertices(shared->geosets, g);
    for (uint32_t k = 0; k < g.numVertices; ++k)
      for (uint8_t bone : v[k].bones)
        if (bone >= bones) abort();
  }
}
