#include "QuillmarObject.h"

void QuillmarObject::Init(const NQuorrel::C3Vector&, float, uint32_t, float) {}
bool QuillmarObject::Update() { return false; }
void QuillmarObject::ReleaseShards() {}
QuillmarObject* QuillmarObjectCreate(const NQuorrel::C3Vector&, float, uint32_t, float) { return nullptr; }
void QuillmarObjectStop(QuillmarObject** object) {
  if (object) *object = nullptr;
}
void QuillmarObjectsUpdate() {}
void QuillmarObjectsDestroyAll() {}
uint32_t QuillmarObjectActiveCount() { return 0; }
void QuillmarObjectRenderCallback(void*, const NQuorrel::C44Matrix&) {}
void QuillmarShardOnModelEvent(const char*, const NQuorrel::C3Vector&, void*, int32_t) {}
