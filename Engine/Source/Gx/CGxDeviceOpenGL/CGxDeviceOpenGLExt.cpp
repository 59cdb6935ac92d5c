// Extension detection, entry points and the capability record of a new context.
#include "Gx/CGxDeviceOpenGL/GlExt.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Gx/CGxDevice/CGxDevice.h"
#include "SStr.h"

GlExt g_glExt;

namespace {

const char* s_extensions = nullptr;
bool s_extensionsFetched = false;

template <class T>
void Fetch(T& entry, const char* name) {
  entry = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
}

}  // namespace

bool GlExtIsSupportedIn(const char* extensions, const char* name) {
  // Any text that does not start with digits reads as 0 and switches the extension off.
  if (const char* env = getenv(name)) {
    if (SStrToInt(env) == 0) return false;
  }
  if (!extensions) return false;
  size_t length = strlen(name);
  const char* p = extensions;
  while (*p) {
    while (*p == ' ') ++p;
    if (!*p) break;
    const char* end = p;
    while (*end && *end != ' ') ++end;
    if (size_t(end - p) >= length && strncasecmp(p, name, length) == 0) return true;
    p = end;
  }
  return false;
}

bool GlExtIsSupported(const char* name) {
  if (!s_extensionsFetched) {
    s_extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    s_extensionsFetched = true;
  }
  return GlExtIsSupportedIn(s_extensions, name);
}

void GlExtReset() {
  s_extensions = nullptr;
  s_extensionsFetched = false;
}

void GlExtInitialize(CGxCaps& caps) {
  GlExt& e = g_glExt;
  e = GlExt();

  int major = -1;
  int minor = -1;
  if (const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION)))
    sscanf(version, "%d.%d", &major, &minor);
  e.version = uint32_t(major) << 16 | uint32_t(minor);
  BRASK_ASSERT(e.version > 0x00010001u);

  if ((e.compiledVertexArray = GlExtIsSupported("GL_EXT_compiled_vertex_array"))) {
    Fetch(e.glLockArraysEXT, "glLockArraysEXT");
    Fetch(e.glUnlockArraysEXT, "glUnlockArraysEXT");
  }
  if ((e.multitexture = GlExtIsSupported("GL_ARB_multitexture"))) {
    Fetch(e.glActiveTextureARB, "glActiveTextureARB");
    Fetch(e.glClientActiveTextureARB, "glClientActiveTextureARB");
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    e.textureUnits = units;
  }
  e.bgra = GlExtIsSupported("GL_EXT_bgra");
  e.edgeClamp = GlExtIsSupported("GL_EXT_texture_edge_clamp");
  e.lodBias = GlExtIsSupported("GL_EXT_texture_lod_bias");
  bool arbCompression = GlExtIsSupported("GL_ARB_texture_compression");
  bool extCompression = !arbCompression && GlExtIsSupported("GL_EXT_texture_compression");
  e.textureCompression = arbCompression || extCompression;
  e.s3tc = GlExtIsSupported("GL_EXT_texture_compression_s3tc");
  if (e.textureCompression && e.s3tc) {
    const char* suffix = arbCompression ? "ARB" : "EXT";
    char name[64];
    SStrPrintf(name, sizeof(name), "glCompressedTexImage2D%s", suffix);
    Fetch(e.glCompressedTexImage2DARB, name);
    SStrPrintf(name, sizeof(name), "glCompressedTexSubImage2D%s", suffix);
    Fetch(e.glCompressedTexSubImage2DARB, name);
  }
  if (!e.glCompressedTexImage2DARB || !e.glCompressedTexSubImage2DARB) {
    e.textureCompression = false;
    e.s3tc = false;
    e.glCompressedTexImage2DARB = nullptr;
    e.glCompressedTexSubImage2DARB = nullptr;
  }
  e.generateMipmap = GlExtIsSupported("GL_SGIS_generate_mipmap");
  e.anisotropic = GlExtIsSupported("GL_EXT_texture_filter_anisotropic");
  if ((e.vertexBufferObject = GlExtIsSupported("GL_ARB_vertex_buffer_object"))) {
    Fetch(e.glBindBufferARB, "glBindBufferARB");
    Fetch(e.glDeleteBuffersARB, "glDeleteBuffersARB");
    Fetch(e.glGenBuffersARB, "glGenBuffersARB");
    Fetch(e.glBufferDataARB, "glBufferDataARB");
    Fetch(e.glBufferSubDataARB, "glBufferSubDataARB");
    Fetch(e.glMapBufferARB, "glMapBufferARB");
    Fetch(e.glUnmapBufferARB, "glUnmapBufferARB");
  }
  if ((e.drawRangeElements = GlExtIsSupported("GL_EXT_draw_range_elements"))) {
    Fetch(e.glDrawRangeElementsEXT, "glDrawRangeElementsEXT");
    glGetIntegerv(GL_MAX_ELEMENTS_VERTICES_EXT, &e.maxElementsVertices);
    glGetIntegerv(GL_MAX_ELEMENTS_INDICES_EXT, &e.maxElementsIndices);
  }
  if ((e.registerCombiners = GlExtIsSupported("GL_NV_register_combiners"))) {
    Fetch(e.glCombinerInputNV, "glCombinerInputNV");
    Fetch(e.glCombinerOutputNV, "glCombinerOutputNV");
    Fetch(e.glFinalCombinerInputNV, "glFinalCombinerInputNV");
    Fetch(e.glCombinerParameterfvNV, "glCombinerParameterfvNV");
    Fetch(e.glCombinerParameteriNV, "glCombinerParameteriNV");
  }
  if ((e.registerCombiners2 = GlExtIsSupported("GL_NV_register_combiners2")))
    Fetch(e.glCombinerStageParameterfvNV, "glCombinerStageParameterfvNV");
  e.textureShader = GlExtIsSupported("GL_NV_texture_shader");
  e.textureShader2 = GlExtIsSupported("GL_NV_texture_shader2");
  e.textureShader3 = GlExtIsSupported("GL_NV_texture_shader3");
  e.atiFragmentShader = GlExtIsSupported("GL_ATI_fragment_shader");
  e.arbFragmentProgram = GlExtIsSupported("GL_ARB_fragment_program");
  e.arbVertexProgram = GlExtIsSupported("GL_ARB_vertex_program");
  if (e.arbFragmentProgram || e.arbVertexProgram) {
    Fetch(e.glProgramStringARB, "glProgramStringARB");
    Fetch(e.glBindProgramARB, "glBindProgramARB");
    Fetch(e.glProgramEnvParameter4fvARB, "glProgramEnvParameter4fvARB");
    Fetch(e.glProgramLocalParameter4fvARB, "glProgramLocalParameter4fvARB");
    Fetch(e.glDeleteProgramsARB, "glDeleteProgramsARB");
    Fetch(e.glGenProgramsARB, "glGenProgramsARB");
    Fetch(e.glIsProgramARB, "glIsProgramARB");
    Fetch(e.glGetProgramivARB, "glGetProgramivARB");
  }
  if (e.arbFragmentProgram) {
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS_ARB, &e.textureImageUnits);
    glGetIntegerv(GL_MAX_TEXTURE_COORDS_ARB, &e.textureCoords);
  }
  if (e.arbVertexProgram) {
    Fetch(e.glVertexAttribPointerARB, "glVertexAttribPointerARB");
    Fetch(e.glEnableVertexAttribArrayARB, "glEnableVertexAttribArrayARB");
    Fetch(e.glDisableVertexAttribArrayARB, "glDisableVertexAttribArrayARB");
  }
  if ((e.nvVertexProgram = GlExtIsSupported("GL_NV_vertex_program"))) {
    Fetch(e.glLoadProgramNV, "glLoadProgramNV");
    Fetch(e.glBindProgramNV, "glBindProgramNV");
    Fetch(e.glProgramParameters4fvNV, "glProgramParameters4fvNV");
    Fetch(e.glDeleteProgramsNV, "glDeleteProgramsNV");
    Fetch(e.glGenProgramsNV, "glGenProgramsNV");
    Fetch(e.glIsProgramNV, "glIsProgramNV");
    Fetch(e.glVertexAttribPointerNV, "glVertexAttribPointerNV");
  }
  e.nvVertexProgram2 = GlExtIsSupported("GL_NV_vertex_program2");
  e.nvVertexProgram3 = GlExtIsSupported("GL_NV_vertex_program3");
  // Both counts use the query entry points of 1.5: the samples passed are its own.
  e.pipelineStatistics = GlExtIsSupported("GL_ARB_pipeline_statistics_query");
  e.occlusionQuery = e.version >= 0x00010005u;
  if (e.pipelineStatistics || e.occlusionQuery) {
    Fetch(e.glGenQueries, "glGenQueries");
    Fetch(e.glDeleteQueries, "glDeleteQueries");
    Fetch(e.glBeginQuery, "glBeginQuery");
    Fetch(e.glEndQuery, "glEndQuery");
    Fetch(e.glGetQueryObjectuiv, "glGetQueryObjectuiv");
    const bool entries = e.glGenQueries && e.glDeleteQueries && e.glBeginQuery && e.glEndQuery && e.glGetQueryObjectuiv;
    e.pipelineStatistics = e.pipelineStatistics && entries;
    e.occlusionQuery = e.occlusionQuery && entries;
  }

  // The capability record.
  int32_t units = e.arbFragmentProgram ? e.textureImageUnits : e.textureUnits;
  if (units < 1) units = 1;
  caps.m_numTmus = uint32_t(units > 8 ? 8 : units);
  caps.m_pixelCenterOnEdge = 1;
  caps.m_numStreams = 16;
  caps.m_texFmtDxt = e.s3tc ? 1 : 0;
  caps.m_generateMipMaps = e.generateMipmap ? 1 : 0;
  GLint maxTextureSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
  caps.m_maxTextureSize = maxTextureSize > 0 ? uint32_t(maxTextureSize) : 0;
  if (e.arbFragmentProgram) {
    caps.m_pixelShaderTarget = CGxPixelShader::Target_arbfp1;
  } else if (e.atiFragmentShader) {
    caps.m_pixelShaderTarget = 9;
  } else if (e.registerCombiners2) {
    caps.m_pixelShaderTarget = e.textureShader3 ? 8 : e.textureShader2 ? 7 : e.textureShader ? 6 : -1;
  } else if (e.registerCombiners) {
    caps.m_pixelShaderTarget = CGxPixelShader::Target_nvrc;
  } else {
    caps.m_pixelShaderTarget = -1;
  }
  if (e.arbVertexProgram && e.glGetProgramivARB) {
    caps.m_vertexShaderTarget = 2;
    GLint consts = 0;
    e.glGetProgramivARB(GL_VERTEX_PROGRAM_ARB, GL_MAX_PROGRAM_ENV_PARAMETERS_ARB, &consts);
    caps.m_maxVertexShaderConsts = uint32_t(consts);
  } else {
    caps.m_vertexShaderTarget = -1;
    caps.m_maxVertexShaderConsts = 0;
  }
  if (e.anisotropic) {
    GLfloat maxAniso = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
    caps.m_maxTexAnisotropy = uint32_t(maxAniso);
    caps.m_texFilterAnisotropic = maxAniso > 1.0f ? 1 : 0;
  }
  caps.m_texLodBias = e.lodBias ? 1 : 0;
  caps.m_maxTexLodBias = 0.0f;
  if (e.lodBias) glGetFloatv(GL_MAX_TEXTURE_LOD_BIAS_EXT, &caps.m_maxTexLodBias);
  caps.m_rttOriginFlip = 0;
  // The combiner blends read other units' textures: combine and crossbar, core from 1.4.
  bool combine = e.version >= 0x00010004u ||
                 (GlExtIsSupported("GL_ARB_texture_env_combine") && GlExtIsSupported("GL_ARB_texture_env_crossbar"));
  int32_t combiners = e.textureUnits < int32_t(caps.m_numTmus) ? e.textureUnits : int32_t(caps.m_numTmus);
  caps.m_numTexCombiners = combine && e.glActiveTextureARB && combiners > 1 ? uint32_t(combiners) : 0;
}
