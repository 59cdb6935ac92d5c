// What the image and the tree builds share: file keys, animation flags, object
// remapping and the bone check.
#include "Model/Anim/Anim.h"
#include "Model/Render/ModelInternal.h"
#include "SStr.h"

// Only a '.' after the last path separator starts an extension, so a folder's dot
// keeps its models apart.
void ModelFileKey(const char* fileName, char (&key)[260]) {
  SStrCopy(key, fileName, 260);
  char* dot = nullptr;
  for (char* p = key; *p; ++p) {
    if (*p == '.') dot = p;
    if (*p == '\\' || *p == '/') dot = nullptr;
  }
  if (dot) *dot = 0;
}

bool ModelSameFile(const char* a, const char* b) {
  char ka[260], kb[260];
  ModelFileKey(a, ka);
  ModelFileKey(b, kb);
  return SStrCmpI(ka, kb) == 0;
}

uint32_t ModelAnimFlags(uint32_t options) {
  return ((options & MODEL_OPT_HITTEST) ? ANIMBUILD_HITTEST : 0) |
         ((options & MODEL_OPT_NO_LIGHTS) ? ANIMBUILD_NO_LIGHTS : 0) |
         ((options & MODEL_OPT_LINEAR_ONLY) ? ANIMBUILD_LINEAR_ONLY : 0) |
         ((options & MODEL_OPT_OBJECT_BLENDING) ? ANIMBUILD_BLENDING : 0);
}

void ModelRemapObjects(TSFixedArray<uint32_t>& objects, const TSFixedArray<uint32_t>& map) {
  for (uint32_t i = 0; i < objects.Count(); ++i)
    if (objects[i] < map.Count()) objects[i] = map[objects[i]];
}

bool ModelCheckBones(CModelShared* shared, CStatus* status, const char* fileName) {
  uint32_t limit = shared->numBones > 1 ? shared->numBones : 1;
  for (uint32_t i = 0; i < shared->numGeosets; ++i) {
    const CGeosetShared& g = *shared->Geoset(i);
    CModelVertex* v = GeosetVertices(shared->geosets, g);
    for (uint32_t k = 0; k < g.numVertices; ++k)
      for (int n = 0; n < 4; ++n) {
        if (v[k].bones[n] < limit) continue;
        // An unweighted slot may hold anything; it is pointed at bone 0.
        if (v[k].weights[n]) {
          status->Add(2, "Model %s: a vertex names a missing bone.\n", fileName);
          return false;
        }
        v[k].bones[n] = 0;
      }
  }
  return true;
}
