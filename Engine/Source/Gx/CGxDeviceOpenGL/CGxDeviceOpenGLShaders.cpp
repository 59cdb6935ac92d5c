// Shader programs: ARB vertex and fragment programs and register-combiner setups; their
// compilation, binding through the shader render states and the constant uploads.
#include "Gx/CGxDeviceOpenGL/CGxDeviceOpenGL.h"

#include <cstdio>
#include <cstring>

#include "Gx/CGxDeviceOpenGL/GlExt.h"

namespace {

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

float ReadF32(const uint8_t* p) {
  uint32_t u = ReadU32(p);
  float f;
  memcpy(&f, &u, 4);
  return f;
}

// The register-combiner setup block.
constexpr uint32_t kRcGeneral = 12;
constexpr uint32_t kRcGeneralBytes = 176;
constexpr uint32_t kRcFinal = 1420;
constexpr uint32_t kRcConst0 = 1504;
constexpr uint32_t kRcConst1 = 1520;
constexpr uint32_t kRcBytes = 1536;

bool IsCombinerTarget(int32_t target) { return target >= 5 && target <= 8; }

// Bytes of program text: up to the first terminating zero, if any.
uint32_t TextLength(const TSGrowableArray<uint8_t>& code) {
  const void* zero = memchr(code.Ptr(), 0, code.Count());
  return zero ? uint32_t(static_cast<const uint8_t*>(zero) - code.Ptr()) : code.Count();
}

bool ReadNumber(const uint8_t* text, uint32_t length, uint32_t* pos, uint32_t* out) {
  uint32_t p = *pos;
  if (p >= length || text[p] < '0' || text[p] > '9') return false;
  uint64_t v = 0;
  while (p < length && text[p] >= '0' && text[p] <= '9') {
    v = v * 10 + uint32_t(text[p] - '0');
    if (v > 0xFFFFFFu) v = 0xFFFFFFu;  // register numbers are small; keep the sums bounded
    ++p;
  }
  *pos = p;
  *out = uint32_t(v);
  return true;
}

bool Follows(const uint8_t* text, uint32_t length, uint32_t pos, const char* what) {
  size_t n = strlen(what);
  return pos + n <= length && memcmp(text + pos, what, n) == 0;
}

}  // namespace

// ---- vertex-program text

void CGxDeviceOpenGl::PatchVertexProgram(const uint8_t* text, uint32_t length, uint32_t maxConsts,
                                         TSGrowableArray<uint8_t>& out) {
  out.SetCount(length);
  if (length) memcpy(out.Ptr(), text, length);
  static const char kDecl[] = "PARAM c";
  static const char kLocal[] = " = { program.local";
  uint32_t largest = 0;      // C: the largest register number declared
  uint32_t bestEnd = 0;      // E: the largest end among rewritten arrays
  uint32_t bestStart = ~0u;  // where that declaration begins
  bool haveArray = false;
  uint32_t pos = 0;
  while (pos + sizeof(kDecl) - 1 <= length) {
    if (!Follows(text, length, pos, kDecl)) {
      ++pos;
      continue;
    }
    uint32_t start = pos;
    pos += sizeof(kDecl) - 1;
    uint32_t n = 0;
    if (!ReadNumber(text, length, &pos, &n)) continue;
    if (n > largest) largest = n;
    bool array = false;
    uint32_t end = n;
    if (pos < length && text[pos] == '[') {
      uint32_t p = pos + 1;
      uint32_t m = 0;
      if (ReadNumber(text, length, &p, &m) && p < length && text[p] == ']' && m > 0) {
        array = true;
        end = n + m - 1;
        pos = p + 1;
      }
    }
    if (Follows(text, length, pos, kLocal)) {
      // "local" becomes "env" and two blanks: the same length, so it is done in place.
      uint32_t at = pos + uint32_t(sizeof(kLocal) - 1) - 5;
      memcpy(out.Ptr() + at, "env  ", 5);
      if (array && (!haveArray || end > bestEnd)) {
        haveArray = true;
        bestEnd = end;
        bestStart = start;
      }
      pos += sizeof(kLocal) - 1;
    }
  }
  if (!haveArray || largest >= bestEnd || maxConsts <= largest) return;
  // The widened declaration is built into a new text: it may be longer than the line.
  char decl[128];
  int written = snprintf(decl, sizeof(decl), "PARAM c%u[%u]={program.env[%u..%u]};", largest, maxConsts - largest,
                         largest, maxConsts - 1);
  uint32_t declLength = uint32_t(written);
  uint32_t lineEnd = bestStart;
  while (lineEnd < length && text[lineEnd] != '\n') ++lineEnd;
  uint32_t oldLength = lineEnd - bestStart;
  uint32_t pad = declLength < oldLength ? oldLength - declLength : 0;
  TSGrowableArray<uint8_t> patched;
  patched.SetCount(bestStart + declLength + pad + (length - lineEnd));
  uint8_t* p = patched.Ptr();
  memcpy(p, out.Ptr(), bestStart);
  p += bestStart;
  memcpy(p, decl, declLength);
  p += declLength;
  memset(p, ' ', pad);
  p += pad;
  if (length > lineEnd) memcpy(p, out.Ptr() + lineEnd, length - lineEnd);
  out.SetCount(0);
  out.SetCount(patched.Count());
  memcpy(out.Ptr(), patched.Ptr(), patched.Count());
}

// ---- compilation

void CGxDeviceOpenGl::CompileProgram(CGxShader* shader, uint32_t glTarget) {
  const GlExt& e = g_glExt;
  GLuint name = 0;
  e.glGenProgramsARB(1, &name);
  e.glBindProgramARB(glTarget, name);
  uint32_t length = TextLength(shader->m_code);
  // The length is passed, yet Mesa also reads the text as a C string, and the code block of a
  // shader file carries no terminator: hand over a terminated copy.
  TSGrowableArray<uint8_t> text;
  text.SetCount(length + 1);
  if (length) memcpy(text.Ptr(), shader->m_code.Ptr(), length);
  text[length] = 0;
  e.glProgramStringARB(glTarget, GL_PROGRAM_FORMAT_ASCII_ARB, GLsizei(length), text.Ptr());
  GLint errorPos = 0;
  glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &errorPos);
  GLint native = 0;
  e.glGetProgramivARB(glTarget, GL_PROGRAM_UNDER_NATIVE_LIMITS_ARB, &native);
  shader->m_apiProgram = name;
  shader->m_valid = errorPos == -1 && native != 0;
  // The program stays named, so a failed one is neither compiled nor reported again.
  if (!shader->m_valid) {
    const GLubyte* error = glGetString(GL_PROGRAM_ERROR_STRING_ARB);
    Log("A %s program did not compile (error at %d%s): %s", glTarget == GL_VERTEX_PROGRAM_ARB ? "vertex" : "fragment",
        int32_t(errorPos), native ? "" : ", over the native limits", error ? reinterpret_cast<const char*>(error) : "");
  }
  *m_programShaders.New() = shader;
}

void CGxDeviceOpenGl::CompilePixelShader(CGxPixelShader* shader) {
  shader->m_valid = 0;
  if (!shader->m_code.Count()) return;
  int32_t target = m_caps.m_pixelShaderTarget;
  if (IsCombinerTarget(target)) {
    // The setup block is sent at each bind; a block too short to hold it stays invalid.
    shader->m_apiProgram = 1;
    shader->m_valid = shader->m_code.Count() >= kRcBytes;
  } else if (target == CGxPixelShader::Target_arbfp1) {
    GX_ASSERTT(g_glExt.arbFragmentProgram, "glARBFragmentProgram");
    CompileProgram(shader, GL_FRAGMENT_PROGRAM_ARB);
  }
}

void CGxDeviceOpenGl::CompileVertexShader(CGxVertexShader* shader) {
  if (!shader->m_code.Count()) return;
  if (m_caps.m_vertexShaderTarget == 2 && g_glExt.arbVertexProgram) CompileProgram(shader, GL_VERTEX_PROGRAM_ARB);
}

void CGxDeviceOpenGl::ForgetProgram(CGxShader* shader) {
  for (uint32_t i = 0; i < m_programShaders.Count(); ++i) {
    if (m_programShaders[i] == shader) {
      m_programShaders[i] = m_programShaders[m_programShaders.Count() - 1];
      m_programShaders.SetCount(m_programShaders.Count() - 1);
      return;
    }
  }
}

void CGxDeviceOpenGl::DestroyAllPrograms() {
  // Every shader with a program object, permutation sets included (they are not in the
  // device's tables).
  for (uint32_t i = 0; i < m_programShaders.Count(); ++i) {
    CGxShader* shader = m_programShaders[i];
    GLuint name = shader->m_apiProgram;
    if (name && g_glExt.glDeleteProgramsARB) g_glExt.glDeleteProgramsARB(1, &name);
    shader->m_apiProgram = 0;
  }
  m_programShaders.SetCount(0);
  // Combiner setups carry only the marker.
  for (CGxPixelShader* ps = m_pixelShaders.Head(); ps; ps = m_pixelShaders.Next(ps)) ps->m_apiProgram = 0;
}

// ---- creation and release

void CGxDeviceOpenGl::PixelShaderCreate(CGxPixelShader** out, const char* fileName, uint32_t count) {
  CGxDevice::PixelShaderCreate(out, fileName, count);
  if (count == 1 && !out[0]->m_apiProgram && m_contextReady) CompilePixelShader(out[0]);
}

void CGxDeviceOpenGl::VertexShaderCreate(CGxVertexShader** out, const char* fileName, uint32_t count) {
  bool shared = count == 1 && m_vertexShaders.Ptr(fileName);
  CGxDevice::VertexShaderCreate(out, fileName, count);
  if (!shared) {
    for (uint32_t i = 0; i < count; ++i) {
      CGxVertexShader* vs = out[i];
      if (!vs->m_code.Count()) continue;
      TSGrowableArray<uint8_t> patched;
      PatchVertexProgram(vs->m_code.Ptr(), TextLength(vs->m_code), m_caps.m_maxVertexShaderConsts, patched);
      vs->m_code.SetCount(0);
      vs->m_code.SetCount(patched.Count());
      memcpy(vs->m_code.Ptr(), patched.Ptr(), patched.Count());
    }
  }
  if (count == 1 && !out[0]->m_apiProgram && m_contextReady) CompileVertexShader(out[0]);
}

void CGxDeviceOpenGl::PixelShaderRelease(CGxPixelShader*& shader) {
  if (shader->m_refCount == 1 && shader->m_apiProgram) {
    if (m_caps.m_pixelShaderTarget == CGxPixelShader::Target_arbfp1 && g_glExt.glDeleteProgramsARB) {
      GLuint name = shader->m_apiProgram;
      g_glExt.glDeleteProgramsARB(1, &name);
    }
    shader->m_apiProgram = 0;
  }
  if (shader->m_refCount == 1) ForgetProgram(shader);
  CGxDevice::PixelShaderRelease(shader);
}

void CGxDeviceOpenGl::VertexShaderRelease(CGxVertexShader*& shader) {
  if (shader->m_refCount == 1 && shader->m_apiProgram) {
    if (m_caps.m_vertexShaderTarget == 2 && g_glExt.glDeleteProgramsARB) {
      GLuint name = shader->m_apiProgram;
      g_glExt.glDeleteProgramsARB(1, &name);
    }
    shader->m_apiProgram = 0;
  }
  if (shader->m_refCount == 1) ForgetProgram(shader);
  CGxDevice::VertexShaderRelease(shader);
}

// ---- binding

void CGxDeviceOpenGl::SetPixelShader(CGxPixelShader* shader) {
  const GlExt& e = g_glExt;
  int32_t target = m_caps.m_pixelShaderTarget;
  if (!shader) {
    if (IsCombinerTarget(target)) {
      DsSet(Ds_RegisterCombiners, 0);
      if (target > CGxPixelShader::Target_nvrc) DsSet(Ds_TextureShader, 0);
    } else if (target == CGxPixelShader::Target_arbfp1) {
      DsSet(Ds_FragmentProgram, 0);
    }
    return;
  }
  if (!shader->m_apiProgram) CompilePixelShader(shader);
  if (IsCombinerTarget(target)) {
    if (!e.registerCombiners || shader->m_code.Count() < kRcBytes) return;
    const uint8_t* b = shader->m_code.Ptr();
    uint32_t n = ReadU32(b + 4);
    if (n > 8) n = 8;
    e.glCombinerParameteriNV(GL_NUM_GENERAL_COMBINERS_NV, GLint(n));
    e.glCombinerParameteriNV(GL_COLOR_SUM_CLAMP_NV, b[8]);
    float c0[4];
    float c1[4];
    for (int k = 0; k < 4; ++k) {
      c0[k] = ReadF32(b + kRcConst0 + 4 * k);
      c1[k] = ReadF32(b + kRcConst1 + 4 * k);
    }
    e.glCombinerParameterfvNV(GL_CONSTANT_COLOR0_NV, c0);
    e.glCombinerParameterfvNV(GL_CONSTANT_COLOR1_NV, c1);
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t* gc = b + kRcGeneral + i * kRcGeneralBytes;
      for (uint32_t portion = 0; portion < 2; ++portion) {
        const uint8_t* p = gc + portion * 72;
        GLenum which = portion ? GL_ALPHA : GL_RGB;
        for (uint32_t k = 0; k < 4; ++k) {
          e.glCombinerInputNV(GL_COMBINER0_NV + i, which, GL_VARIABLE_A_NV + k, ReadU32(p + 12 * k),
                              ReadU32(p + 12 * k + 4), ReadU32(p + 12 * k + 8));
        }
        e.glCombinerOutputNV(GL_COMBINER0_NV + i, which, ReadU32(p + 48), ReadU32(p + 52), ReadU32(p + 56),
                             ReadU32(p + 60), ReadU32(p + 64), p[68], p[69], p[70]);
      }
    }
    for (uint32_t k = 0; k < 7; ++k) {
      const uint8_t* f = b + kRcFinal + 12 * k;
      e.glFinalCombinerInputNV(GL_VARIABLE_A_NV + k, ReadU32(f), ReadU32(f + 4), ReadU32(f + 8));
    }
    DsSet(Ds_PerStageConstants, b[9]);
    DsSet(Ds_RegisterCombiners, 1);
  } else if (target == CGxPixelShader::Target_arbfp1) {
    e.glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, shader->m_apiProgram);
    DsSet(Ds_FragmentProgram, 1);
  }
}

void CGxDeviceOpenGl::SetVertexShader(CGxVertexShader* shader) {
  if (m_caps.m_vertexShaderTarget != 2 || !g_glExt.arbVertexProgram) return;
  if (!shader) {
    DsSet(Ds_VertexProgram, 0);
    return;
  }
  if (!shader->m_apiProgram) CompileVertexShader(shader);
  g_glExt.glBindProgramARB(GL_VERTEX_PROGRAM_ARB, shader->m_apiProgram);
  DsSet(Ds_VertexProgram, 1);
}

// ---- constants

void CGxDeviceOpenGl::PixelShaderConstantsSet(uint32_t firstRegister, const float* values, uint32_t count) {
  if (!g_glExt.arbFragmentProgram) return;
  RsApplyDirty(0);
  for (uint32_t i = 0; i < count; ++i)
    g_glExt.glProgramLocalParameter4fvARB(GL_FRAGMENT_PROGRAM_ARB, firstRegister + i, values + 4 * i);
}

void CGxDeviceOpenGl::VertexShaderConstantsSet(uint32_t firstRegister, const float* values, uint32_t count) {
  RsApplyDirty(0);
  if (m_caps.m_vertexShaderTarget != 2 || !g_glExt.glProgramEnvParameter4fvARB) return;
  for (uint32_t i = 0; i < count; ++i)
    g_glExt.glProgramEnvParameter4fvARB(GL_VERTEX_PROGRAM_ARB, firstRegister + i, values + 4 * i);
}

void CGxDeviceOpenGl::UploadPixelParam(const CGxShaderParam& param) {
  const GlExt& e = g_glExt;
  int32_t target = m_caps.m_pixelShaderTarget;
  uint32_t reg = param.m_constantRegister;
  if (IsCombinerTarget(target)) {
    if (param.m_type != CGxShaderParam::Type_Vector4 || !e.registerCombiners) return;
    if (reg < 2) {
      e.glCombinerParameterfvNV(GL_CONSTANT_COLOR0_NV + reg, param.m_value);
    } else if (e.registerCombiners2 && reg / 2 - 1 < 8) {
      e.glCombinerStageParameterfvNV(GL_COMBINER0_NV + reg / 2 - 1, GL_CONSTANT_COLOR0_NV + (reg & 1), param.m_value);
    }
  } else if (target == CGxPixelShader::Target_arbfp1 && e.glProgramLocalParameter4fvARB) {
    uint32_t rows = CGxShaderParam::RegisterCount(param.m_type);
    for (uint32_t row = 0; row < rows; ++row)
      e.glProgramLocalParameter4fvARB(GL_FRAGMENT_PROGRAM_ARB, reg + row, param.m_value + 4 * row);
  }
}

void CGxDeviceOpenGl::UploadVertexParam(const CGxShaderParam& param) {
  if (m_caps.m_vertexShaderTarget != 2 || !g_glExt.glProgramEnvParameter4fvARB) return;
  uint32_t rows = CGxShaderParam::RegisterCount(param.m_type);
  for (uint32_t row = 0; row < rows; ++row)
    g_glExt.glProgramEnvParameter4fvARB(GL_VERTEX_PROGRAM_ARB, param.m_constantRegister + row, param.m_value + 4 * row);
}

void CGxDeviceOpenGl::ShaderConstantsSync(CGxShader* shader, CGxShaderParamList& params, int32_t force) {
  for (CGxShaderParam* p = params.Head(); p; p = params.Next(p)) {
    if (!p->m_changed && !force) continue;
    if (shader->ShaderKind() == 0) {
      UploadPixelParam(*p);
    } else {
      UploadVertexParam(*p);
    }
    p->m_changed = 0;
  }
}
