// The graphics front end: free functions through which every subsystem draws. Each
// forwards to the one device in g_theGxDevicePtr without testing it (only
// GxDevWindowHasArea does); argument checks are fatal assertions.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Gx/CGxDevice/CGxDevice.h"

extern CGxDevice* g_theGxDevicePtr;

// ---- device life cycle
// Makes the concrete device of an interface; installed by the concrete device's module
// (and by tests). Null, or a factory that returns null, is fatal at creation.
typedef CGxDevice* (*GxDeviceFactory)(uint32_t api);
void GxDevSetFactory(GxDeviceFactory factory);
// Creates the device and DeviceCreate's it; null (and no device) when that fails.
CGxDevice* GxDevCreate(uint32_t api, GxEventCallback callback, const CGxFormat& format);
CGxDevice* GxDevCreateFromWindow(uint32_t api, void* window, const CGxFormat& format);
// Null is ignored; otherwise it must be the current device.
void GxDevDestroy(CGxDevice* device);
int32_t GxDevSetFormat(const CGxFormat& format);
const CGxFormat& GxDevFormat();
uint32_t GxDevApi();
void* GxDevWindowHandle();
void GxDevWindowRect(CGxRect* rect);
void GxDevScreenRect(CGxRect* rect);
// 0 also when no device exists.
int32_t GxDevWindowHasArea();
void GxDevWindowResize(uint32_t flag, const CGxIRect& rect);

// ---- device-wide settings
void GxDevSetBaseMip(uint32_t baseMip);
uint32_t GxDevBaseMip();
void GxDevSetTexForce32Bit(uint32_t force);
uint32_t GxDevTexForce32Bit();
void GxDevGammaSet(float gamma);
void GxDevGammaRampSet(const uint16_t ramp[768]);
void GxDevGammaRampGet(uint16_t ramp[768]);
void GxDevSystemGammaRampGet(uint16_t ramp[768]);
void GxDevOverride(uint32_t id, uint32_t value);
void GxMasterEnableSet(uint32_t id, uint32_t enable);
uint32_t GxMasterEnableGet(uint32_t id);
// The counter of the previous frame.
uint32_t GxPerfCounterGet(uint32_t counter);
// Fragment counting, for finding overdraw: while on, GxFillCountGet gives the last
// presented frame's count of the kind asked for (the fragments shaded, as the driver
// counts its fragment shader runs; or those that passed the depth and stencil tests)
// and the part of it drawn between GxFillCountWorld(1) and GxFillCountWorld(0); both
// are 0 while off or when the driver cannot count that kind. Turning it on or off
// takes effect from the next present, so only whole frames are counted; counting
// stalls the renderer at each switch. Enable returns false (and counts nothing) when
// the driver can count neither kind.
bool GxFillCountEnable(uint32_t enable);
void GxFillCountWorld(uint32_t inside);
void GxFillCountGet(EGxFillCount kind, uint32_t* frame, uint32_t* world);
const CGxCaps& GxCaps();

// ---- scene and capture
void GxSceneSetClearColor(NQuorrel::CImVector color);
NQuorrel::CImVector GxSceneGetClearColor();
void GxScenePresent();
void GxSceneClear(uint32_t mask);
void GxSceneReadRect(const CGxIRect& rect, TSGrowableArray<NQuorrel::CImVector>& pixels);
void GxSceneRead(const CGxIRect& rect, TSGrowableArray<float>& depths);
void GxCaptureRequest();
void GxCaptureGet(uint32_t* width, uint32_t* height, const NQuorrel::CImVector** pixels);
void GxCaptureRelease();

// ---- device log
HSLOG GxLogOpen();
void GxLogClose();
int32_t GxLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- render states
void GxRsSet(EGxRenderState which, NQuorrel::CImVector value);
void GxRsSet(EGxRenderState which, float value);
void GxRsSet(EGxRenderState which, int32_t value);
void GxRsSet(EGxRenderState which, void* value);
void GxRsGet(EGxRenderState which, NQuorrel::CImVector* value);
void GxRsGet(EGxRenderState which, float* value);
void GxRsGet(EGxRenderState which, int32_t* value);
void GxRsGet(EGxRenderState which, void** value);
void GxRsGet(EGxRenderState which, NQuorrel::C3Vector* value);
void GxRsPush();
void GxRsPop();
uint32_t GxRsStackOffset();
void GxRsSetDefaults();

// ---- transforms, viewport, lights (stack functions take ids 0-8)
void GxXformPush(EGxXform xf);
void GxXformPushSet(EGxXform xf, const NQuorrel::C44Matrix& matrix);
void GxXformPop(EGxXform xf);
void GxXformSetIdentity(EGxXform xf);
void GxXformSet(EGxXform xf, const NQuorrel::C44Matrix& matrix);
void GxXformTranslate(EGxXform xf, const NQuorrel::C3Vector& move);
void GxXformScale(EGxXform xf, const NQuorrel::C3Vector& scale);
void GxXformMultiply(EGxXform xf, const NQuorrel::C44Matrix& matrix);
void GxXformGet(EGxXform xf, NQuorrel::C44Matrix* matrix);
void GxXformSetProjection(const NQuorrel::C44Matrix& matrix);
void GxXformProjection(NQuorrel::C44Matrix* matrix);
void GxXformSetView(const NQuorrel::C44Matrix& matrix);
void GxXformView(NQuorrel::C44Matrix* matrix);
// View x projection.
void GxXformViewProjection(NQuorrel::C44Matrix* matrix);
void GxXformSetViewport(float minX, float maxX, float minY, float maxY, float minZ, float maxZ);
void GxXformViewport(float* minX, float* maxX, float* minY, float* maxY, float* minZ, float* maxZ);
void GxLightSet(uint32_t which, const CGxLight& light, const NQuorrel::C3Vector& offset, uint32_t enable);
void GxLightEnable(uint32_t which, uint32_t enable);
// Reading lights back is not offered: fatal.
void GxLightGet(uint32_t which, CGxLight* light);

// ---- buffer pools and buffers
CGxPool* GxPoolCreate(EGxPoolTarget target, EGxPoolUsage usage, uint32_t bytes);
void GxPoolSizeSet(CGxPool* pool, uint32_t bytes);
void GxPoolDestroy(CGxPool* pool);
uint32_t GxPoolUsage(CGxPool* pool);
uint32_t GxPoolSize(CGxPool* pool);
CGxBuf* GxBufCreate(CGxPool* pool, uint32_t itemSize, uint32_t itemCount, uint32_t base);
void GxBufChange(CGxBuf* buf, uint32_t itemSize, uint32_t itemCount);
void GxBufGetItems(CGxBuf* buf, uint32_t* itemSize, uint32_t* itemCount);
uint32_t GxBufSize(CGxBuf* buf);
void GxBufSetBase(CGxBuf* buf, uint32_t base);
uint32_t GxBufBase(CGxBuf* buf);
CGxPool* GxBufPool(CGxBuf* buf);
uint32_t GxBufValid(CGxBuf* buf);
void GxBufSetValid(CGxBuf* buf);
void GxBufInvalidate(CGxBuf* buf);
CGxBuf* GxBufStream(EGxPoolTarget target, uint32_t itemSize, uint32_t itemCount);
void GxBufDestroy(CGxBuf* buf);
void* GxBufLock(CGxBuf* buf);
void GxBufUnlock(CGxBuf* buf, uint32_t bytesWritten);
void GxBufData(CGxBuf* buf, const void* data, uint32_t bytes, uint32_t offset);

// ---- primitive drawing
uint32_t GxVertexFormatSize(uint32_t format);
uint32_t GxVertexAttribOffset(uint32_t format, uint32_t attrib);
void GxPrimVertexBuf(CGxBuf* buf, uint32_t format);
// Returns the first index of the buffer.
uint32_t GxPrimIndexBuf(CGxBuf* buf);
void GxPrimVertexPtr(uint32_t count, const NQuorrel::C3Vector* pos, uint32_t posStride,
                     const NQuorrel::C3Vector* normal, uint32_t normalStride, const NQuorrel::CImVector* color,
                     uint32_t colorStride, const NQuorrel::C2Vector* tex0, uint32_t tex0Stride,
                     const NQuorrel::C2Vector* tex1, uint32_t tex1Stride);
void GxPrimIndexPtr(uint32_t count, const uint16_t* indices);
void GxPrimLockVertexPtrs(uint32_t count, const NQuorrel::C3Vector* pos, uint32_t posStride,
                          const NQuorrel::C3Vector* normal, uint32_t normalStride, const NQuorrel::CImVector* color,
                          uint32_t colorStride, const void* bone, uint32_t boneStride, const NQuorrel::C2Vector* tex0,
                          uint32_t tex0Stride, const NQuorrel::C2Vector* tex1, uint32_t tex1Stride);
void GxPrimUnlockVertexPtrs();
void GxPrimDrawElements(EGxPrim primType, uint32_t count, const uint16_t* indices);
void GxPrimLockIndexPtr(EGxPrim primType, uint32_t count, const uint16_t* indices);
void GxPrimUnlockIndexPtr();
void GxPrimDrawLockedElements();
void GxPrimDrawBatches(const CGxBatch* batches, uint32_t count);
void GxPrimDrawBatch(const CGxBatch* batch);
void GxPrimBegin(EGxPrim primType);
void GxPrimVertex(const NQuorrel::C3Vector& position);
void GxPrimTexCoord(uint32_t unit, const NQuorrel::C2Vector& uv);
void GxPrimNormal(const NQuorrel::C3Vector& normal);
void GxPrimColor(NQuorrel::CImVector color);
void GxPrimEnd();
void GxPrimPointSize(float size);
void GxPrimLineWidth(float width);

// ---- textures
int32_t GxTexCreate(uint32_t width, uint32_t height, uint32_t format, const CGxTexFlags& flags, void* userArg,
                    GxTexCallback userFunc, CGxTex** out);
int32_t GxTexCreate(const CGxTexParms& parms, CGxTex** out);
int32_t GxTexCreateTarget(uint32_t target, uint32_t width, uint32_t height, uint32_t depth, uint32_t format,
                          uint32_t dataFormat, const CGxTexFlags& flags, void* userArg, GxTexCallback userFunc,
                          CGxTex** out);
int32_t GxTexCreateTarget(const CGxTexParmsEx& parms, CGxTex** out);
void GxTexUpdate(CGxTex* texId, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY, int32_t immediate);
void GxTexUpdateRect(CGxTex* texId, const CGxIRect& rect, int32_t immediate);
void GxTexSetUserFunc(CGxTex* texId, GxTexCallback userFunc, void* userArg);
void GxTexSetFlags(CGxTex* texId, const CGxTexFlags& flags);
void GxTexGetFlags(CGxTex* texId, CGxTexFlags* flags);
void GxTexGetParms(CGxTex* texId, CGxTexParms* parms);
void GxTexGetParmsEx(CGxTex* texId, CGxTexParmsEx* parms);
void GxTexGetSize(CGxTex* texId, uint32_t* width, uint32_t* height);
uint32_t GxTexNeedsUpdate(CGxTex* texId);
void GxTexSetDataFormat(CGxTex* texId, uint32_t dataFormat);
void GxTexDestroy(CGxTex* texId);
void GxRenderTargetSet(uint32_t index, CGxTex* texture, uint32_t value);
uint32_t GxTexFormatFromBlitFormat(uint32_t blitFormat);
uint32_t GxBlitFormatFromTexFormat(uint32_t texFormat);

// ---- shaders
void GxPixelShaderCreate(CGxPixelShader** shader, const char* fileName);
void GxVertexShaderCreate(CGxVertexShader** shader, const char* fileName);
void GxPixelShaderCreateMulti(CGxPixelShader** shaders, const char* fileName, uint32_t count);
void GxVertexShaderCreateMulti(CGxVertexShader** shaders, const char* fileName, uint32_t count);
void GxPixelShaderRelease(CGxPixelShader** shader);
void GxVertexShaderRelease(CGxVertexShader** shader);
void GxPixelShaderConstantsSet(uint32_t firstRegister, const float* values, uint32_t count);
void GxVertexShaderConstantsSet(uint32_t firstRegister, const float* values, uint32_t count);
// A parameter of the second list matching name in its first 63 characters (with case).
CGxShaderParam* GxShaderParamFind(CGxShader* shader, const char* name);
CGxShaderParam* GxShaderParamFirst(CGxShader* shader);
CGxShaderParam* GxShaderParamNext(CGxShaderParam* param);
void GxShaderParamSetVector4(CGxShader* shader, CGxShaderParam* param, const NQuorrel::C4Vector& value);
void GxShaderParamSetMatrix34(CGxShader* shader, CGxShaderParam* param, const float value[12]);
void GxShaderParamSetMatrix44(CGxShader* shader, CGxShaderParam* param, const NQuorrel::C44Matrix& value);

// ---- small services of the shell
// Frames per second over the last 64 intervals between calls (99 while they add up
// to at most 1,024 microseconds); each call adds one interval.
uint32_t FrameRateSample();
// Raises the minima and lowers the maxima of rect to the current render-target area.
void GxClampRectToWindow(CGxDevice* device, CGxIRect* rect);
// Disabled directional light along +z, white direct colour, attenuation 0, 0.7, 0.03.
void GxLightInit(CGxLight* light);

// The projection, view and viewport as they stand, put back by Restore after a pass
// that draws with its own.
struct GXSAVEDXFORMS {
  NQuorrel::C44Matrix projection, view;
  float viewport[6];

  GXSAVEDXFORMS() {
    GxXformProjection(&projection);
    GxXformView(&view);
    GxXformViewport(&viewport[0], &viewport[1], &viewport[2], &viewport[3], &viewport[4], &viewport[5]);
  }
  void Restore() const {
    GxXformSetProjection(projection);
    GxXformSetView(view);
    GxXformSetViewport(viewport[0], viewport[1], viewport[2], viewport[3], viewport[4], viewport[5]);
  }
};
