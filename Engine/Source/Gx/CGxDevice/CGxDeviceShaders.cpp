// The shader tables: creation from shader files (shared by name for one permutation),
// release, and the constant flush.
#include "Gx/CGxDevice/CGxDevice.h"

#include <cstring>
#include <new>

namespace {

GxShaderFileReader s_fileReader = nullptr;

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

void GxShaderSetFileReader(GxShaderFileReader reader) { s_fileReader = reader; }

GxShaderFileReader GxShaderGetFileReader() { return s_fileReader; }

template <class T>
void CGxDevice::ShaderCreate(TSHashTable<T, HASHKEY_STRI>& table, T** out, const char* fileName, uint32_t count,
                             const char* magic, uint32_t targets, int32_t target) {
  BRASK_ASSERT(count > 0);
  if (count == 1) {
    if (T* shared = table.Ptr(fileName)) {
      ++shared->m_refCount;
      out[0] = shared;
      return;
    }
    T* shader = table.New(fileName);
    shader->m_refCount = 1;
    out[0] = shader;
  } else {
    // Permutation sets are private to their caller and live outside the table.
    for (uint32_t i = 0; i < count; ++i) {
      T* shader = new (SMemAlloc(sizeof(T), typeid(T).name(), -2, SMEM_FLAG_ZERO)) T;
      shader->m_refCount = 1;
      out[i] = shader;
    }
  }
  if (target < 0 || uint32_t(target) >= targets || !s_fileReader) return;
  TSGrowableArray<uint8_t> file;
  if (!s_fileReader(fileName, file)) return;
  // Shader files come from archives and patches: every field is checked against the
  // file, and a bad file leaves the shaders invalid with a line in the log. A file
  // without code for this target is no fault.
  const uint8_t* data = file.Ptr();
  uint32_t size = file.Count();
  if (size < GxShaderFile::kHeaderBytes + targets * 4) {
    Log("Shader file %s is damaged: %u bytes hold no header", fileName, size);
    return;
  }
  if (memcmp(data, magic, 4) != 0 || ReadU32(data + 4) != GxShaderFile::kVersion) {
    Log("Shader file %s is damaged: not a %.4s file of version 0x%08X", fileName, magic, GxShaderFile::kVersion);
    return;
  }
  if (ReadU32(data + 8) != count) {
    Log("Shader file %s holds %u permutations, %u wanted", fileName, ReadU32(data + 8), count);
    return;
  }
  uint32_t offset = ReadU32(data + GxShaderFile::kHeaderBytes + uint32_t(target) * 4);
  if (offset == 0) return;
  if (offset >= size) {
    Log("Shader file %s is damaged: target %d lies past its end", fileName, target);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (!out[i]->Load(data, size, &offset)) {
      for (uint32_t j = 0; j < count; ++j) out[j]->Clear();
      Log("Shader file %s is damaged: permutation %u of target %d is cut short", fileName, i, target);
      return;
    }
  }
  for (uint32_t i = 0; i < count; ++i) out[i]->m_valid = 1;
}

template <class T>
void CGxDevice::ShaderRelease(TSHashTable<T, HASHKEY_STRI>& table, T*& shader) {
  BRASK_ASSERT(shader->m_refCount > 0);
  if (--shader->m_refCount == 0) {
    // A bound shader must not outlive its release in the render states.
    EGxRenderState which = shader->ShaderKind() ? GxRs_VertexShader : GxRs_PixelShader;
    if (m_appRenderStates[which].m_value.Ptr() == static_cast<CGxShader*>(shader))
      RsSetValue(which, CGxStateValue::FromPtr(nullptr), false);
    table.Delete(shader);  // unlinks it from the table when it is there
  }
  shader = nullptr;
}

void CGxDevice::PixelShaderCreate(CGxPixelShader** out, const char* fileName, uint32_t count) {
  GX_ASSERTT(out, "ps");
  GX_ASSERTT(fileName, "filename");
  ShaderCreate(m_pixelShaders, out, fileName, count, "SPXG", GxShaderFile::kPixelTargets, m_caps.m_pixelShaderTarget);
}

void CGxDevice::VertexShaderCreate(CGxVertexShader** out, const char* fileName, uint32_t count) {
  GX_ASSERTT(out, "vs");
  GX_ASSERTT(fileName, "filename");
  ShaderCreate(m_vertexShaders, out, fileName, count, "SVXG", GxShaderFile::kVertexTargets,
               m_caps.m_vertexShaderTarget);
}

void CGxDevice::PixelShaderRelease(CGxPixelShader*& shader) { ShaderRelease(m_pixelShaders, shader); }

void CGxDevice::VertexShaderRelease(CGxVertexShader*& shader) { ShaderRelease(m_vertexShaders, shader); }

void CGxDevice::PixelShaderConstantsSet(uint32_t firstRegister, const float* values, uint32_t count) {}

void CGxDevice::VertexShaderConstantsSet(uint32_t firstRegister, const float* values, uint32_t count) {}

void CGxDevice::ShaderConstantsFlush(CGxShader* shader, int32_t force) {
  if (!shader->m_constantsChanged && !force) return;
  ShaderConstantsSync(shader, shader->m_params[0], force);
  ShaderConstantsSync(shader, shader->m_params[1], force);
  shader->m_constantsChanged = 0;
}
