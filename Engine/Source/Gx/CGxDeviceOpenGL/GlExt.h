// The extensions of the current OpenGL context: which ones the device uses, their entry
// points and limits. Rebuilt on every video-mode set; one process-wide record (there is only
// one device). Internal to the OpenGL device.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

struct GlExt {
  uint32_t version = 0;  // major << 16 | minor
  bool compiledVertexArray = false, multitexture = false, bgra = false, edgeClamp = false, lodBias = false;
  bool textureCompression = false, s3tc = false, generateMipmap = false, anisotropic = false;
  bool vertexBufferObject = false, drawRangeElements = false;
  bool registerCombiners = false, registerCombiners2 = false;
  bool textureShader = false, textureShader2 = false, textureShader3 = false, atiFragmentShader = false;
  bool arbFragmentProgram = false, arbVertexProgram = false;
  bool nvVertexProgram = false, nvVertexProgram2 = false, nvVertexProgram3 = false;
  bool pipelineStatistics = false;  // with the query entry points below
  bool occlusionQuery = false;      // samples passed, the same entry points
  int32_t textureUnits = 1, textureImageUnits = 0, textureCoords = 0;
  int32_t maxElementsVertices = 0, maxElementsIndices = 0;

  PFNGLLOCKARRAYSEXTPROC glLockArraysEXT = nullptr;
  PFNGLUNLOCKARRAYSEXTPROC glUnlockArraysEXT = nullptr;
  PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
  PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
  PFNGLCOMPRESSEDTEXIMAGE2DARBPROC glCompressedTexImage2DARB = nullptr;
  PFNGLCOMPRESSEDTEXSUBIMAGE2DARBPROC glCompressedTexSubImage2DARB = nullptr;
  PFNGLBINDBUFFERARBPROC glBindBufferARB = nullptr;
  PFNGLDELETEBUFFERSARBPROC glDeleteBuffersARB = nullptr;
  PFNGLGENBUFFERSARBPROC glGenBuffersARB = nullptr;
  PFNGLBUFFERDATAARBPROC glBufferDataARB = nullptr;
  PFNGLBUFFERSUBDATAARBPROC glBufferSubDataARB = nullptr;
  PFNGLMAPBUFFERARBPROC glMapBufferARB = nullptr;
  PFNGLUNMAPBUFFERARBPROC glUnmapBufferARB = nullptr;
  PFNGLDRAWRANGEELEMENTSEXTPROC glDrawRangeElementsEXT = nullptr;
  PFNGLCOMBINERINPUTNVPROC glCombinerInputNV = nullptr;
  PFNGLCOMBINEROUTPUTNVPROC glCombinerOutputNV = nullptr;
  PFNGLFINALCOMBINERINPUTNVPROC glFinalCombinerInputNV = nullptr;
  PFNGLCOMBINERPARAMETERFVNVPROC glCombinerParameterfvNV = nullptr;
  PFNGLCOMBINERPARAMETERINVPROC glCombinerParameteriNV = nullptr;
  PFNGLCOMBINERSTAGEPARAMETERFVNVPROC glCombinerStageParameterfvNV = nullptr;
  PFNGLPROGRAMSTRINGARBPROC glProgramStringARB = nullptr;
  PFNGLBINDPROGRAMARBPROC glBindProgramARB = nullptr;
  PFNGLPROGRAMLOCALPARAMETER4FVARBPROC glProgramLocalParameter4fvARB = nullptr;
  PFNGLPROGRAMENVPARAMETER4FVARBPROC glProgramEnvParameter4fvARB = nullptr;
  PFNGLDELETEPROGRAMSARBPROC glDeleteProgramsARB = nullptr;
  PFNGLGENPROGRAMSARBPROC glGenProgramsARB = nullptr;
  PFNGLISPROGRAMARBPROC glIsProgramARB = nullptr;
  PFNGLGETPROGRAMIVARBPROC glGetProgramivARB = nullptr;
  PFNGLVERTEXATTRIBPOINTERARBPROC glVertexAttribPointerARB = nullptr;
  PFNGLENABLEVERTEXATTRIBARRAYARBPROC glEnableVertexAttribArrayARB = nullptr;
  PFNGLDISABLEVERTEXATTRIBARRAYARBPROC glDisableVertexAttribArrayARB = nullptr;
  PFNGLLOADPROGRAMNVPROC glLoadProgramNV = nullptr;
  PFNGLBINDPROGRAMNVPROC glBindProgramNV = nullptr;
  PFNGLPROGRAMPARAMETERS4FVNVPROC glProgramParameters4fvNV = nullptr;
  PFNGLDELETEPROGRAMSNVPROC glDeleteProgramsNV = nullptr;
  PFNGLGENPROGRAMSNVPROC glGenProgramsNV = nullptr;
  PFNGLISPROGRAMNVPROC glIsProgramNV = nullptr;
  PFNGLVERTEXATTRIBPOINTERNVPROC glVertexAttribPointerNV = nullptr;
  PFNGLGENQUERIESPROC glGenQueries = nullptr;
  PFNGLDELETEQUERIESPROC glDeleteQueries = nullptr;
  PFNGLBEGINQUERYPROC glBeginQuery = nullptr;
  PFNGLENDQUERYPROC glEndQuery = nullptr;
  PFNGLGETQUERYOBJECTUIVPROC glGetQueryObjectuiv = nullptr;
};

extern GlExt g_glExt;

struct CGxCaps;

// Whether the context lists the extension (a prefix match, without case) and the
// environment variable of the same name does not read as the integer 0.
bool GlExtIsSupported(const char* name);
// As above over an explicit extension list (null: none listed).
bool GlExtIsSupportedIn(const char* extensions, const char* name);
// Checks the version (fatal below 1.2), detects the extensions, fetches their entry points
// and fills caps (logging it).
void GlExtInitialize(CGxCaps& caps);
// Forgets the cached extension string (the context goes away).
void GlExtReset();
