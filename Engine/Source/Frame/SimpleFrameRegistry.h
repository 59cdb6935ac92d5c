// Names of frames, textures and font strings, per numbered context (every caller
// uses context 0). The three kinds have tables of their own, so a frame and a
// texture may share a name. Names compare with case. The registry never owns the
// objects: each removes its own name when renamed or destroyed.
#pragma once

#include <cstdint>

class CSimpleFrame;
class CSimpleTexture;
class CSimpleFontString;

// 1 when added; 0 (with a warning) when the name exists: the first object keeps it.
int SimpleFrameRegistry_AddFrame(const char* name, CSimpleFrame* frame, uint32_t context);
CSimpleFrame* SimpleFrameRegistry_FindFrame(const char* name, uint32_t context);
void SimpleFrameRegistry_RemoveFrame(const char* name, uint32_t context);

int SimpleFrameRegistry_AddTexture(const char* name, CSimpleTexture* texture, uint32_t context);
CSimpleTexture* SimpleFrameRegistry_FindTexture(const char* name, uint32_t context);
void SimpleFrameRegistry_RemoveTexture(const char* name, uint32_t context);

int SimpleFrameRegistry_AddFontString(const char* name, CSimpleFontString* fontString, uint32_t context);
CSimpleFontString* SimpleFrameRegistry_FindFontString(const char* name, uint32_t context);
void SimpleFrameRegistry_RemoveFontString(const char* name, uint32_t context);

// Discards every context and name (the client's destruction, after the interface).
void SimpleFrameRegistry_Destroy();
