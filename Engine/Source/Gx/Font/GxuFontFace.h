// Font faces: one FreeType face per font file, shared by every font that uses the
// file and kept open while any of them holds a reference. The file name is the key,
// compared without case.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

typedef struct HFACE__* HFACE;

// The cached face with one more reference, or a newly opened one. Null (nothing
// left allocated) for a missing library or name, an unreadable file, a file FreeType
// refuses, or a face without a Unicode map. Paired with GxuFontFaceRelease.
HFACE GxuFontFaceCreate(const char* fileName, FT_Library library);
// The FreeType face; null for a null handle (reported as an invalid parameter).
FT_Face GxuFontFaceGetFace(HFACE face);
// Drops the caller's reference; the last one closes the face and frees its file.
void GxuFontFaceRelease(HFACE face);
// Number of faces open (for tests and reports).
unsigned GxuFontFaceCount();
