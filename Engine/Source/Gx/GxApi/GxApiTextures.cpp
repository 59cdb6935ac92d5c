// Front end of textures, render targets and shaders.
#include "Gx/GxApi/GxApi.h"

#include <cstring>

#include "SStr.h"

using namespace NQuorrel;

namespace {

// Relies on the Dxt formats having consecutive values in the enumeration.
bool IsDxt(uint32_t format) { return format >= GxTex_Dxt1 && format <= GxTex_Dxt5; }

// The checks shared by both creation forms, in their reporting order; the data format
// is tested after the anisotropy test when given.
void CheckTexture(uint32_t width, uint32_t height, uint32_t format, const CGxTexFlags& flags, GxTexCallback userFunc,
                  const uint32_t* dataFormat) {
  // Every check is fatal, so the device's create functions are reached only with arguments that
  // passed them all.
  const CGxCaps& caps = GxCaps();
  BRASK_ASSERT(width <= Gx_MaxTexWidth);
  BRASK_ASSERT(height <= Gx_MaxTexHeight);
  // A power of two shares no bits with the number below it: 256 & 255 is 0, while 96 & 95 is 64
  // and fails. Zero passes this test too.
  BRASK_ASSERT((width & (width - 1)) == 0);
  BRASK_ASSERT((height & (height - 1)) == 0);
  // The aspect is width over height, written as a product so that no division by the height is
  // needed. A 1024 x 256 texture has an aspect of 4.
  BRASK_ASSERT(float(width) >= Gx_MinTexAspect * float(height));
  BRASK_ASSERT(float(width) <= Gx_MaxTexAspect * float(height));
  BRASK_ASSERT(format < GxTexFormats_Last);
  GX_ASSERTT(IsDxt(format) ? caps.m_texFmtDxt : 1,
             "(format >= GxTex_Dxt1 && format <= GxTex_Dxt5) ? "
             "GxCaps().m_texFmtDxt : 1");
  // Mipmaps can be generated only where the device offers it, and not for the Dxt formats even
  // then.
  GX_ASSERTT((flags.m_generateMipMaps) ? (caps.m_generateMipMaps && !IsDxt(format)) : 1,
             "(flags.m_generateMipMaps) ? (GxCaps().m_generateMipMaps && !(format >= GxTex_Dxt1 && format <= "
             "GxTex_Dxt5)) : 1");
  GX_ASSERTT((flags.m_filter == GxTex_Anisotropic) ? caps.m_texFilterAnisotropic : 1,
             "(flags.m_filter == GxTex_Anisotropic) ? GxCaps().m_texFilterAnisotropic : 1");
  // Null from the plain creation form, which has no separate data format to test.
  if (dataFormat) BRASK_ASSERT(*dataFormat < GxTexFormats_Last);
  // A callback is required at creation. GxTexSetUserFunc, which replaces it later, makes no such
  // test.
  BRASK_ASSERT(userFunc != nullptr);
  BRASK_ASSERT(width >= Gx_MinTexWidth);
  BRASK_ASSERT(height >= Gx_MinTexHeight);
}

// Stores a value in the parameter's own memory and flags both it and its shader as changed;
// nothing is sent to the device here. The flags are raised even when the new value equals the old
// one.
template <class T>
void ShaderParamSet(CGxShader* shader, CGxShaderParam* param, uint32_t type, const T* values, uint32_t count) {
  // A null parameter is ignored, so the result of GxShaderParamFind can be passed on without a
  // test.
  if (!param) return;
  shader->m_constantsChanged = 1;
  // All three branches test the same condition; the switch only gives each type its own message.
  // The test must precede the copy, because count follows from the type asked for, not from the
  // parameter: 4, 12 or 16 floats, that is 16, 48 or 64 bytes.
  switch (type) {
    case CGxShaderParam::Type_Vector4: GX_ASSERTT(param->m_type == type, "type == Type_Vector4"); break;
    case CGxShaderParam::Type_Matrix34: GX_ASSERTT(param->m_type == type, "type == Type_Matrix34"); break;
    default: GX_ASSERTT(param->m_type == type, "type == Type_Matrix44"); break;
  }
  memcpy(param->m_value, values, count * sizeof(float));
  param->m_changed = 1;
}

}  // namespace

int32_t GxTexCreate(uint32_t width, uint32_t height, uint32_t format, const CGxTexFlags& flags, void* userArg,
                    GxTexCallback userFunc, CGxTex** out) {
  *out = nullptr;
  CheckTexture(width, height, format, flags, userFunc, nullptr);
  return g_theGxDevicePtr->TexCreate(width, height, format, flags, userArg, userFunc, out);
}

int32_t GxTexCreate(const CGxTexParms& p, CGxTex** out) {
  return GxTexCreate(p.width, p.height, p.format, p.flags, p.userArg, p.userFunc, out);
}

int32_t GxTexCreateTarget(uint32_t target, uint32_t width, uint32_t height, uint32_t depth, uint32_t format,
                          uint32_t dataFormat, const CGxTexFlags& flags, void* userArg, GxTexCallback userFunc,
                          CGxTex** out) {
  *out = nullptr;
  // Tested ahead of the shared checks. The depth is passed on without a check here.
  BRASK_ASSERT(target < GxTexTargets_Last);
  CheckTexture(width, height, format, flags, userFunc, &dataFormat);
  return g_theGxDevicePtr->TexCreateTarget(target, width, height, depth, format, dataFormat, flags, userArg, userFunc,
                                           out);
}

int32_t GxTexCreateTarget(const CGxTexParmsEx& p, CGxTex** out) {
  return GxTexCreateTarget(p.target, p.width, p.height, p.depth, p.format, p.dataFormat, p.flags, p.userArg, p.userFunc,
                           out);
}

void GxTexUpdate(CGxTex* texId, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY, int32_t immediate) {
  // The rectangle lists y before x, unlike the parameters: minX 0, minY 16, maxX 64, maxY 32
  // becomes {16, 0, 32, 64}.
  GxTexUpdateRect(texId, CGxIRect{minY, minX, maxY, maxX}, immediate);
}

// Adds a changed area to what is already waiting. The pending rectangle only grows, to the
// smallest one that holds both: {0, 0, 8, 8} and {4, 4, 16, 12} give {0, 0, 16, 12}. Several
// updates can thus be gathered before one flush.
void GxTexUpdateRect(CGxTex* texId, const CGxIRect& rect, int32_t immediate) {
  BRASK_ASSERT(texId != nullptr);
  texId->m_needsUpdate = 1;
  // A rectangle with no area, or with its edges reversed, stands for the whole texture and takes
  // the other branch.
  if (rect.minY < rect.maxY && rect.minX < rect.maxX) {
    CGxIRect& r = texId->m_updateRect;
    if (rect.minY < r.minY) r.minY = rect.minY;
    if (rect.minX < r.minX) r.minX = rect.minX;
    if (rect.maxY > r.maxY) r.maxY = rect.maxY;
    if (rect.maxX > r.maxX) r.maxX = rect.maxX;
  } else {
    texId->MarkAllDirty();
  }
  // Comes last so that the flush sees the merged area. Without immediate the texture is only
  // marked.
  if (immediate) g_theGxDevicePtr->TexFlush(texId);
}

void GxTexSetUserFunc(CGxTex* texId, GxTexCallback userFunc, void* userArg) {
  BRASK_ASSERT(texId != nullptr);
  texId->m_userFunc = userFunc;
  texId->m_userArg = userArg;
  // The empty rectangle marks the whole texture, since its contents now come from another
  // callback; no flush is forced.
  GxTexUpdateRect(texId, CGxIRect{}, 0);
}

void GxTexSetFlags(CGxTex* texId, const CGxTexFlags& flags) {
  BRASK_ASSERT(texId != nullptr);
  // Equal flags leave the texture unmarked, so setting the same flags repeatedly causes no flag
  // update.
  if (texId->m_flags == flags) return;
  texId->m_flags = flags;
  // Separate from m_needsUpdate: a change of flags does not mark the pixels as changed.
  texId->m_needsFlagUpdate = 1;
}

void GxTexGetFlags(CGxTex* texId, CGxTexFlags* flags) {
  BRASK_ASSERT(texId != nullptr);
  *flags = texId->m_flags;
}

void GxTexGetParms(CGxTex* texId, CGxTexParms* parms) {
  BRASK_ASSERT(texId != nullptr);
  *parms = CGxTexParms{texId->m_width, texId->m_height,  texId->m_format,
                       texId->m_flags, texId->m_userArg, texId->m_userFunc};
}

void GxTexGetParmsEx(CGxTex* texId, CGxTexParmsEx* parms) {
  BRASK_ASSERT(texId != nullptr);
  *parms = CGxTexParmsEx{texId->m_target,     texId->m_width, texId->m_height,  texId->m_depth,   texId->m_format,
                         texId->m_dataFormat, texId->m_flags, texId->m_userArg, texId->m_userFunc};
}

void GxTexGetSize(CGxTex* texId, uint32_t* width, uint32_t* height) {
  BRASK_ASSERT(texId != nullptr);
  *width = texId->m_width;
  *height = texId->m_height;
}

// Reports waiting pixel updates only; a pending change of flags does not show here.
uint32_t GxTexNeedsUpdate(CGxTex* texId) {
  BRASK_ASSERT(texId != nullptr);
  return texId->m_needsUpdate;
}

void GxTexSetDataFormat(CGxTex* texId, uint32_t dataFormat) {
  BRASK_ASSERT(texId != nullptr);
  BRASK_ASSERT(dataFormat < GxTexFormats_Last);
  // Only stored: neither update mark is raised by this call.
  texId->m_dataFormat = dataFormat;
}

// Null is fatal here, unlike in GxPoolDestroy, which ignores it.
void GxTexDestroy(CGxTex* texId) {
  BRASK_ASSERT(texId != nullptr);
  g_theGxDevicePtr->TexDestroy(texId);
}

void GxRenderTargetSet(uint32_t index, CGxTex* texture, uint32_t value) {
  BRASK_ASSERT(index < 2);
  // Null is accepted for either index; a texture must carry the render-target flag.
  BRASK_ASSERT((texture ? texture->m_flags.m_renderTarget : 1));
  g_theGxDevicePtr->RenderTargetSet(index, texture, value);
}

// Both enumerations are treated as having the same numbering, so the conversion is only a range
// check. The same holds for the opposite direction below.
uint32_t GxTexFormatFromBlitFormat(uint32_t blitFormat) {
  GX_ASSERTT(blitFormat < GxTexFormats_Last, "blitFormat < BlitFormats_Last");
  return blitFormat;
}

uint32_t GxBlitFormatFromTexFormat(uint32_t texFormat) {
  BRASK_ASSERT(texFormat < GxTexFormats_Last);
  return texFormat;
}

// ---- shaders

void GxPixelShaderCreate(CGxPixelShader** shader, const char* filename) {
  BRASK_ASSERT(filename);
  // A single shader is created as an array of one; the Multi form makes the same device call with
  // the caller's count.
  g_theGxDevicePtr->PixelShaderCreate(shader, filename, 1);
}

void GxVertexShaderCreate(CGxVertexShader** shader, const char* filename) {
  BRASK_ASSERT(filename);
  g_theGxDevicePtr->VertexShaderCreate(shader, filename, 1);
}

void GxPixelShaderCreateMulti(CGxPixelShader** shaders, const char* filename, uint32_t count) {
  BRASK_ASSERT(filename);
  g_theGxDevicePtr->PixelShaderCreate(shaders, filename, count);
}

void GxVertexShaderCreateMulti(CGxVertexShader** shaders, const char* filename, uint32_t count) {
  BRASK_ASSERT(filename);
  g_theGxDevicePtr->VertexShaderCreate(shaders, filename, count);
}

void GxPixelShaderRelease(CGxPixelShader** shader) {
  // The pointer held in *shader may be null, and then nothing is released; shader itself must not
  // be null.
  if (*shader) g_theGxDevicePtr->PixelShaderRelease(*shader);
}

void GxVertexShaderRelease(CGxVertexShader** shader) {
  if (*shader) g_theGxDevicePtr->VertexShaderRelease(*shader);
}

void GxPixelShaderConstantsSet(uint32_t firstRegister, const float* values, uint32_t count) {
  g_theGxDevicePtr->PixelShaderConstantsSet(firstRegister, values, count);
}

void GxVertexShaderConstantsSet(uint32_t firstRegister, const float* values, uint32_t count) {
  g_theGxDevicePtr->VertexShaderConstantsSet(firstRegister, values, count);
}

CGxShaderParam* GxShaderParamFind(CGxShader* shader, const char* name) {
  // Only this second list is searched, the same one GxShaderParamFirst starts from. The first
  // match in list order wins, and null means there is none.
  CGxShaderParamList& list = shader->m_params[1];
  for (CGxShaderParam* p = list.Head(); p; p = list.Next(p)) {
    if (SStrCmp(p->m_name, name, 63) == 0) return p;
  }
  return nullptr;
}

CGxShaderParam* GxShaderParamFirst(CGxShader* shader) { return shader->m_params[1].Head(); }

CGxShaderParam* GxShaderParamNext(CGxShaderParam* param) {
  // The end of a list is marked in the link itself (bit 0).
  CGxShaderParam* next = param->m_link.m_next;
  // Needs only the parameter, not its shader. The mark can share the link because aligned objects
  // have even addresses: a link of 0x1000 is returned, 0x1001 ends the walk.
  return (reinterpret_cast<uintptr_t>(next) & 1) ? nullptr : next;
}

void GxShaderParamSetVector4(CGxShader* shader, CGxShaderParam* param, const C4Vector& value) {
  // The value is read as 4 floats in a row starting at x, so the vector's members must stay
  // adjacent and in order.
  ShaderParamSet(shader, param, CGxShaderParam::Type_Vector4, &value.x, 4);
}

void GxShaderParamSetMatrix34(CGxShader* shader, CGxShaderParam* param, const float value[12]) {
  ShaderParamSet(shader, param, CGxShaderParam::Type_Matrix34, value, 12);
}

void GxShaderParamSetMatrix44(CGxShader* shader, CGxShaderParam* param, const C44Matrix& value) {
  // Likewise 16 adjacent floats from a0 on, copied in the matrix's own memory order without
  // transposing.
  ShaderParamSet(shader, param, CGxShaderParam::Type_Matrix44, &value.a0, 16);
}
