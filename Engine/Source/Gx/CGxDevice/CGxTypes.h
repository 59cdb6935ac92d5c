// Enumerations, limits and plain records of the graphics device. Records that the
// concrete device reads or that mirror file layouts keep exact widths, checked below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CImVector.h"
#include "SErr.h"

// Fatal check whose report text differs from the expression.
#define GX_ASSERTT(expr, text)                                                       \
  do {                                                                               \
    if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, text, 0, 1); \
  } while (0)

enum EGxApi : uint32_t { GxApi_OpenGl = 0, GxApi_D3d = 1, GxApis_Last = 2 };

enum EGxRenderState : uint32_t {
  GxRs_PolygonOffset = 0,
  GxRs_MatDiffuse = 1,
  GxRs_MatEmissive = 2,
  GxRs_MatSpecular = 3,
  GxRs_MatSpecularExp = 4,
  GxRs_NormalizeNormals = 5,
  GxRs_SceneAmbient = 6,
  GxRs_BlendingMode = 7,
  GxRs_AlphaRef = 8,
  GxRs_FogMode = 9,
  GxRs_FogStart = 10,
  GxRs_FogEnd = 11,
  GxRs_FogDensity = 12,
  GxRs_FogColor = 13,
  GxRs_Lighting = 14,
  GxRs_Fog = 15,
  GxRs_DepthTest = 16,
  GxRs_DepthFunc = 17,
  GxRs_DepthWrite = 18,
  GxRs_ColorWrite = 19,
  GxRs_Culling = 20,
  GxRs_Texture0 = 21,
  GxRs_Texture7 = 28,
  GxRs_ColorOp0 = 29,
  GxRs_ColorOp7 = 36,
  GxRs_TexLodBias0 = 37,
  GxRs_TexLodBias7 = 44,
  GxRs_TexGen0 = 45,
  GxRs_TexGen7 = 52,
  GxRs_TexTransform0 = 53,
  GxRs_TexTransform7 = 60,
  GxRs_PixelShader = 61,
  GxRs_VertexShader = 62,
  GxRenderStates_Last = 63,
};

enum EGxBlend {
  GxBlend_Opaque,
  GxBlend_AlphaKey,
  GxBlend_Alpha,
  GxBlend_Add,
  GxBlend_Mod,
  GxBlend_Mod2x,
  GxBlend_ModAdd,
  GxBlend_InvSrcAlphaAdd,
  GxBlend_InvSrcAlphaOpaque,
  GxBlend_SrcAlphaOpaque,
  GxBlend_NoAlphaAdd,
  GxBlends_Last
};
enum EGxFogStyle { GxFog_Linear, GxFog_Exp, GxFog_Exp2, GxFogStyles_Last };
enum EGxCmp { GxCmp_LEqual, GxCmp_Equal, GxCmp_GEqual, GxCmps_Last };
enum EGxTexBlend {
  GxTexBlend_Opaque,
  GxTexBlend_Modulate,
  GxTexBlend_Decal,
  GxTexBlend_Add,
  GxTexBlend_Device,
  // Combiner forms, for units below GxCaps().m_numTexCombiners. "Lit" is the vertex
  // colour after lighting; "previous" what the unit before produced.
  GxTexBlend_MaskNext,      // colour: previous; alpha: this texture's x the next unit's texture's
  GxTexBlend_LitMaskNext,   // colour: previous x lit; alpha: as MaskNext
  GxTexBlend_PrevAlphaMix,  // colour: previous mixed toward this texture by previous alpha; alpha: previous
  GxTexBlend_Lit,           // colour: previous x lit; alpha: previous
  GxTexBlends_Last
};
enum EGxTexGen {
  GxTexGen_Disable,
  GxTexGen_ObjectLinear,
  GxTexGen_EyeLinearView,
  GxTexGen_EyeLinear,
  GxTexGen_ReflectionMap,
  GxTexGen_NormalMap,
  GxTexGen_SphereMap,
  GxTexGens_Last
};
enum EGxTexTransform { GxTS_PassThru = 0, GxTS_Transform = 1, GxTS_Proj = 2 };

enum EGxXform : uint32_t {
  GxXform_Tex0 = 0,
  GxXform_Tex7 = 7,
  GxXform_World = 8,
  GxXform_Spare = 9,
  GxXform_View = 10,
  GxXforms_Last = 11,
};

enum EGxMasterEnable : uint32_t {
  GxMasterEnable_Lighting,
  GxMasterEnable_Fog,
  GxMasterEnable_DepthTest,
  GxMasterEnable_DepthWrite,
  GxMasterEnable_ColorWrite,
  GxMasterEnable_Culling,
  GxMasterEnable_Reserved6,
  GxMasterEnable_Reserved7,
  GxMasterEnable_NormalView,
  GxMasterEnable_PolygonFill,
  GxMasterEnables_Last
};

enum EGxOverride : uint32_t {
  GxOverride_PixelShaderTarget,
  GxOverride_BufferObjects,
  GxOverride_VertexStreamBufferObjects,
  GxOverride_IndexStreamBufferObjects,
  GxOverride_VertexStreamBroker,
  GxOverride_IndexStreamBroker,
  GxOverride_Reserved6,
  GxOverrides_Last = GxOverride_Reserved6
};

enum EGxPerfCounter : uint32_t {
  GxPerfCounter_FrameRate,
  GxPerfCounter_FrameNumber,
  GxPerfCounter_Vertices,
  GxPerfCounter_Primitives,
  GxPerfCounter_Batches,
  GxPerfCounter_Textures,
  GxPerfCounter_TextureBytes,
  GxPerfCounter_TextureUpdates,
  GxPerfCounter_TextureUpdateBytes,
  GxPerfCounter_TexturesUsed,
  GxPerfCounter_TexturesUsedBytes,
  GxPerfCounter_VertexBytes,
  GxPerfCounter_IndexBytes,
  GxPerfCounter_AgpBytes,
  GxPerfCounter_BufferUploadBytes,
  GxPerfCounters_Last
};

enum EGxPoolTarget : uint32_t { GxPoolTarget_Vertex, GxPoolTarget_Index, GxPoolTargets_Last };
enum EGxPoolUsage : uint32_t { GxPoolUsage_Static, GxPoolUsage_Dynamic, GxPoolUsage_Stream, GxPoolUsages_Last };

enum EGxVA : uint32_t {
  GxVA_Position,
  GxVA_BlendWeight,
  GxVA_BlendIndices,
  GxVA_Normal,
  GxVA_Color,
  GxVA_TexCoord0,
  GxVA_TexCoord1,
  GxVA_TexCoord7 = 12,
  GxVAs_Last = 13
};
enum EGxVAF : uint32_t { GxVAF_UByte4, GxVAF_Float2, GxVAF_Float3, GxVAF_Short2, GxVAFs_Last };
enum EGxVertexBufferFormat : uint32_t {
  GxVBF_P,
  GxVBF_PN,
  GxVBF_PNC,
  GxVBF_PNT0,
  GxVBF_PNCT0,
  GxVBF_PNT0T1,
  GxVBF_PNCT0T1,
  GxVBF_PC,
  GxVBF_PCT0,
  GxVBF_PCT0T1,
  GxVBF_PT0,
  GxVBF_PT0T1,
  GxVBF_PBNT0T1,
  GxVertexBufferFormats_Last
};

// What a fragment count counts: the fragment shader's runs as the driver counts them,
// or the samples that passed the depth and stencil tests (the pixels written, per draw).
enum EGxFillCount : uint32_t { GxFillCount_Shaded, GxFillCount_Passed, GxFillCounts_Last };

enum EGxPrim : uint32_t {
  GxPrim_Points,
  GxPrim_Lines,
  GxPrim_LineStrip,
  GxPrim_Triangles,
  GxPrim_TriangleStrip,
  GxPrim_TriangleFan,
  GxPrims_Last
};

enum EGxTexFormat : uint32_t {
  GxTex_Unknown,
  GxTex_Argb8888,
  GxTex_Argb4444,
  GxTex_Argb1555,
  GxTex_Rgb565,
  GxTex_Dxt1,
  GxTex_Dxt3,
  GxTex_Dxt5,
  GxTexFormats_Last
};
enum EGxTexFilter : uint32_t {
  GxTex_Nearest,
  GxTex_Linear,
  GxTex_NearestMipNearest,
  GxTex_LinearMipNearest,
  GxTex_LinearMipLinear,
  GxTex_Anisotropic,
  GxTexFilters_Last
};
enum EGxTexTarget : uint32_t { GxTex_2d, GxTex_3d, GxTex_CubeMap, GxTexTargets_Last };
// Commands of a texture fill callback.
enum EGxTexCommand : uint32_t { GxTex_Lock = 0, GxTex_Latch = 1, GxTex_Unlock = 2 };

// Limits.
constexpr uint32_t Gx_MaxRsStackDepth = 32;
constexpr uint32_t Gx_MaxMatrixStackDepth = 4;
constexpr uint32_t Gx_MaxLights = 4;
constexpr uint32_t Gx_MaxTmus = 8;
constexpr uint32_t Gx_MaxBufSize = 0x2000000;
constexpr uint32_t Gx_MaxVertices = 0x8000;
constexpr uint32_t Gx_MaxIndices = 0x20000;
constexpr uint32_t Gx_MaxBatchCount = 2;
constexpr uint32_t Gx_StreamVertexPoolSize = 0x160000;
constexpr uint32_t Gx_StreamIndexPoolSize = 0x40000;
constexpr uint32_t Gx_MinTexWidth = 8;
constexpr uint32_t Gx_MinTexHeight = 8;
constexpr uint32_t Gx_MaxTexWidth = 2048;
constexpr uint32_t Gx_MaxTexHeight = 2048;
constexpr float Gx_MinTexAspect = 0.125f;
constexpr float Gx_MaxTexAspect = 8.0f;

// A rectangle of floats or integers, stored minimum y, minimum x, maximum y, maximum x.
struct CGxRect {
  float minY = 0.0f, minX = 0.0f, maxY = 0.0f, maxX = 0.0f;
};
struct CGxIRect {
  int32_t minY = 0, minX = 0, maxY = 0, maxX = 0;
  int32_t Width() const { return maxX - minX; }
  int32_t Height() const { return maxY - minY; }
};
static_assert(sizeof(CGxRect) == 16 && sizeof(CGxIRect) == 16);

// Video format, copied whole by value.
class CGxFormat {
public:
  // Colour and depth formats share one numbering (names as the log prints them).
  enum Format : uint32_t {
    Fmt_Rgb565,
    Fmt_ArgbX888,
    Fmt_Argb8888,
    Fmt_Argb2101010,
    Fmt_Ds160,
    Fmt_Ds24X,
    Fmt_Ds248,
    Fmt_Ds320,
    Formats_Last
  };

  CGxFormat() = default;
  CGxFormat(bool window, const NQuorrel::C2iVector& size, Format colorFormat, Format depthFormat, uint32_t refresh,
            bool vsync, bool flag0, bool flag1)
      : m_flag0(flag0),
        m_flag1(flag1),
        m_window(window),
        m_depthFormat(depthFormat),
        m_size(size),
        m_colorFormat(colorFormat),
        m_refreshRate(refresh),
        m_vsync(vsync) {}

  // Name of a format id; "?" beyond the table.
  static const char* FormatName(uint32_t format);

  uint8_t m_flag0 = 0;  // two flags the shell sets and the device never reads
  uint8_t m_flag1 = 0;
  uint8_t m_window = 0;  // 1 windowed, 0 full screen
  uint32_t m_depthFormat = Fmt_Ds24X;
  NQuorrel::C2iVector m_size;  // width, height in pixels
  uint32_t m_colorFormat = Fmt_Argb8888;
  uint32_t m_refreshRate = 0;
  uint8_t m_vsync = 0;
};
static_assert(sizeof(CGxFormat) == 28 && std::is_trivially_copyable_v<CGxFormat>);

struct CGxMonitorMode {
  NQuorrel::C2iVector m_size;
  uint32_t m_bpp = 0;
  uint32_t m_refreshRate = 0;
};
static_assert(sizeof(CGxMonitorMode) == 16);

// Capability record; all zero until the concrete device fills it.
struct CGxCaps {
  uint32_t m_numTmus;
  uint32_t m_pixelCenterOnEdge;
  uint32_t m_numStreams;
  uint32_t m_colorFormat;  // 1: vertex colours are written with red and blue exchanged
  uint32_t m_texFmtDxt;
  uint32_t m_generateMipMaps;
  uint32_t m_rttFormat[GxTexFormats_Last];
  uint32_t m_rttOriginFlip;
  int32_t m_pixelShaderTarget;  // -1 none
  int32_t m_vertexShaderTarget;
  uint32_t m_maxVertexShaderConsts;
  uint32_t m_texFilterAnisotropic;
  uint32_t m_maxTexAnisotropy;
  uint32_t m_texLodBias;
  float m_maxTexLodBias;
  uint32_t m_maxTextureSize;   // largest side of a texture in texels
  uint32_t m_numTexCombiners;  // units that take the combiner blends (0: none)
};
static_assert(sizeof(CGxCaps) == 96 && std::is_trivially_copyable_v<CGxCaps>);

// A caller's light description (GxLightInit gives the defaults).
struct CGxLight {
  uint8_t m_isEnabled : 1;
  uint8_t m_isPoint : 1;  // positional
  uint8_t m_unusedFlags : 6;
  NQuorrel::C3Vector m_position;  // point light position, or unit direction
  NQuorrel::CImVector m_ambColor;
  NQuorrel::CImVector m_dirColor;
  NQuorrel::CImVector m_specColor;
  float m_ambIntensity;
  float m_dirIntensity;
  float m_specIntensity;
  float m_constantAttenuation;
  float m_linearAttenuation;
  float m_quadraticAttenuation;
  uint32_t m_unused[2];  // carried, never read by the device
};
static_assert(sizeof(CGxLight) == 60 && std::is_trivially_copyable_v<CGxLight>);

// One indexed draw.
struct CGxBatch {
  uint32_t m_primType;
  uint32_t m_start;     // first index
  uint16_t m_count;     // index count
  uint16_t m_minIndex;  // lowest vertex addressed
  uint16_t m_maxIndex;  // highest vertex addressed
  uint16_t m_pad;
};
static_assert(sizeof(CGxBatch) == 16 && std::is_trivially_copyable_v<CGxBatch>);

// One attribute of a vertex-buffer format.
struct CGxVertexAttrib {
  uint32_t attrib;   // EGxVA
  uint32_t type;     // EGxVAF
  uint32_t offset;   // bytes within a vertex
  uint32_t bufSize;  // stride: the format's vertex size
  bool operator==(const CGxVertexAttrib& o) const {
    return attrib == o.attrib && type == o.type && offset == o.offset && bufSize == o.bufSize;
  }
  bool operator!=(const CGxVertexAttrib& o) const { return !(*this == o); }
};
static_assert(sizeof(CGxVertexAttrib) == 16);
