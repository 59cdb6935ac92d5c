// Layer textures of the component through the global texture cache.
#include <cstdio>

#include "CharacterComponentInternal.h"

HMIPPEDTEXTURE CharacterComponentLoadTexture(const char* name, EPixelFormat pixelLayout) {
  HMIPPEDTEXTURE texture = TextureCacheLoad(name, pixelLayout);
  if (!texture) fprintf(stderr, "**** Unable to Load Texture %s\n", name);
  return texture;
}

// Releases the texture if there is one and clears its key with it, so the layer is left fully
// empty and a second call on it does no harm.
void CharacterComponentReleaseLayer(CharacterLayerSet* set, uint32_t layer) {
  if (set->textures[layer]) HandleRelease(set->textures[layer]);
  set->textures[layer] = nullptr;
  set->keys[layer] = nullptr;
}
