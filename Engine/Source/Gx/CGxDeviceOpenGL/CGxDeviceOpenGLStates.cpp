// The OpenGL state shadow, the render-state translation, the pre-draw synchronisation of
// lights, transforms, viewport and vertex arrays, and the initial state of a new context.
#include "Gx/CGxDeviceOpenGL/CGxDeviceOpenGL.h"

#include <cstring>

#include "Gx/CGxDeviceOpenGL/GlExt.h"

using namespace NQuorrel;

// Keeps a shadow copy of OpenGL state so that redundant calls are dropped, translates engine
// render states into GL calls and brings the context up to date before a draw. RsSync handles one
// render state, going through DsSet for what the shadow covers and calling GL directly for the
// rest. SyncDrawState runs the pre-draw steps in an order that matters, since lights and
// transforms share the modelview matrix and m_viewChanged. Per-unit shadow entries belong to the
// active texture unit, so Ds_ActiveTexture has to be set before them. InitGlState makes context
// and shadow agree, which the skipping in DsSet depends on.
bool CGxDeviceOpenGl::s_dsBypass = false;

namespace {

// Source and destination factor by blending mode. RsSync reads a row from GxBlend_Alpha upwards
// and turns blending off for the modes below it.
const GLenum s_blendFactors[GxBlends_Last][2] = {
    {0, 0},
    {0, 0},
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {GL_SRC_ALPHA, GL_ONE},
    {GL_DST_COLOR, GL_ZERO},
    {GL_DST_COLOR, GL_SRC_COLOR},
    {GL_DST_COLOR, GL_ONE},
    {GL_ONE_MINUS_SRC_ALPHA, GL_ONE},
    {GL_ONE_MINUS_SRC_ALPHA, GL_ZERO},
    {GL_SRC_ALPHA, GL_ZERO},
    {GL_ONE, GL_ONE},
};
const GLenum s_fogModes[GxFogStyles_Last] = {GL_LINEAR, GL_EXP, GL_EXP2};
const GLenum s_depthFuncs[GxCmps_Last] = {GL_LEQUAL, GL_EQUAL, GL_GEQUAL};
const GLenum s_texEnvModes[GxTexBlend_Device] = {GL_REPLACE, GL_MODULATE, GL_DECAL, GL_ADD};
// Component count and component type by attribute format. glNormalPointer takes no count, so for
// normals the first column reaches just the NV attribute call.
const GLenum s_attribTypes[GxVAFs_Last][2] = {{4, GL_UNSIGNED_BYTE}, {2, GL_FLOAT}, {3, GL_FLOAT}, {2, GL_SHORT}};

// Maps bytes to the 0..1 floats GL expects, in r, g, b, a order whatever the byte order inside
// CImVector: 255 gives 1.0 and 128 about 0.502.
void ColorFloats(CImVector c, float out[4]) {
  out[0] = float(c.r) / 255.0f;
  out[1] = float(c.g) / 255.0f;
  out[2] = float(c.b) / 255.0f;
  out[3] = float(c.a) / 255.0f;
}

void Enable(GLenum cap, bool on) {
  if (on) {
    glEnable(cap);
  } else {
    glDisable(cap);
  }
}

void ClientState(GLenum array, bool on) {
  if (on) {
    glEnableClientState(array);
  } else {
    glDisableClientState(array);
  }
}

// Relies on the sixteen floats lying contiguously from a0, row after row. The engine multiplies
// row vectors, so this layout already is what glLoadMatrixf reads as columns and no transpose is
// needed.
const float* Floats(const C44Matrix& m) { return &m.a0; }

// The engine's left-handed view space to OpenGL's right-handed one: the third column negated.
C44Matrix EngineToGlMatrix(const C44Matrix& m) {
  // With row vectors the third column produces z, so a point at depth 5 comes out at z = -5, in
  // front of a GL eye. LoadProjection negates the third row to cancel this again.
  C44Matrix r = m;
  r.a2 = -r.a2;
  r.b2 = -r.b2;
  r.c2 = -r.c2;
  r.d2 = -r.d2;
  return r;
}

template <class T>
bool StateInt(const T& v) {
  return v.Int() != 0;
}

}  // namespace

// ---- state shadow

void CGxDeviceOpenGl::DsReset() {
  // Changes the shadow alone and makes no GL call, so the context must already match. Zero means
  // off or unset. Ds_MatrixMode, Ds_BlendFunc and Ds_CullFace thus start at a value this code does
  // not request for them, and their first real setting is not skipped.
  memset(m_deviceStates, 0, sizeof(m_deviceStates));
  // Both write masks start enabled, as they do in a new GL context.
  m_deviceStates[Ds_DepthMask] = 1;
  m_deviceStates[Ds_ColorMask] = 1;
}

uint32_t CGxDeviceOpenGl::DsGet(uint32_t which) const {
  GX_ASSERTT(which < DeviceStates_Last, "which < DeviceStates_Last");
  return m_deviceStates[which];
}

// Sends one state to GL and records it. A value equal to the shadow is skipped unless force or
// s_dsBypass is set, so a GL call that changes shadowed state behind this method's back makes
// later settings disappear.
void CGxDeviceOpenGl::DsSet(uint32_t which, uint32_t value, int32_t force) {
  GX_ASSERTT(which < DeviceStates_Last, "which < DeviceStates_Last");
  uint32_t old = m_deviceStates[which];
  if (value == old && !force && !s_dsBypass) return;
  const GlExt& e = g_glExt;
  // Read before anything changes: the per-unit branches assert that the entry being set belongs to
  // this unit, because GL applies the call to whichever unit is active.
  uint32_t active = m_deviceStates[Ds_ActiveTexture];
  bool nv = e.nvVertexProgram;
  if (which == Ds_DepthMask) {
    glDepthMask(value != 0);
  } else if (which == Ds_ColorMask) {
    GLboolean on = value != 0;
    glColorMask(on, on, on, on);
  } else if (which == Ds_ActiveTexture) {
    GX_ASSERTT(value <= m_caps.m_numTmus, "newVal <= m_caps.m_numTmus");
    // With a single unit there is nothing to select, but the shadow is still updated. The client
    // unit moves together with the server unit so that texture coordinate pointers and array
    // enables address the same one.
    if (m_caps.m_numTmus > 1 && e.glActiveTextureARB) {
      e.glActiveTextureARB(GL_TEXTURE0_ARB + value);
      e.glClientActiveTextureARB(GL_TEXTURE0_ARB + value);
    }
  } else if (which < Ds_TexGenS0) {
    GX_ASSERTT(which - Ds_TexTarget0 == active, "(uint)(which - Ds_TexTarget0) == DsGet(Ds_ActiveTexture)");
    // For units from e.textureUnits upwards just the shadow changes.
    if (int32_t(which - Ds_TexTarget0) < e.textureUnits) {
      // The shadow holds the target enum itself, so the old target can be switched off before the
      // new one goes on; 0 stands for no target.
      if (old) glDisable(old);
      if (value) glEnable(value);
    }
  } else if (which < Ds_TexEnvMode0) {
    static const char* const s_texts[4] = {"(uint)(which - Ds_TexGenS0) == DsGet(Ds_ActiveTexture)",
                                           "(uint)(which - Ds_TexGenT0) == DsGet(Ds_ActiveTexture)",
                                           "(uint)(which - Ds_TexGenR0) == DsGet(Ds_ActiveTexture)",
                                           "(uint)(which - Ds_TexGenQ0) == DsGet(Ds_ActiveTexture)"};
    static const GLenum s_coords[4] = {GL_S, GL_T, GL_R, GL_Q};
    static const GLenum s_gens[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
    // The entries come in four groups of eight units, in the order S, T, R, Q. Offset 10 from
    // Ds_TexGenS0 gives coordinate 1, which is T, and unit 2.
    uint32_t coord = (which - Ds_TexGenS0) / 8;
    GX_ASSERTT((which - Ds_TexGenS0) % 8 == active, s_texts[coord]);
    if (value) {
      glTexGeni(s_coords[coord], GL_TEXTURE_GEN_MODE, GLint(value));
      // The shadow stores the generation mode, nonzero while enabled, so going from one mode to
      // another needs no second glEnable.
      if (!old) glEnable(s_gens[coord]);
    } else {
      glDisable(s_gens[coord]);
    }
  } else if (which < Ds_VertexAttrib1Array) {
    GX_ASSERTT(which - Ds_TexEnvMode0 == active, "(uint)(which - Ds_TexEnvMode0) == DsGet(Ds_ActiveTexture)");
    if (int32_t(which - Ds_TexEnvMode0) < e.textureUnits) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(value));
  } else if (which == Ds_VertexAttrib1Array || which == Ds_VertexAttrib7Array) {
    // These two indices must match the ones SyncVertexArrays passes to the attribute pointers: 1
    // for blend weights and 7 for blend indices.
    GLuint index = which == Ds_VertexAttrib1Array ? 1 : 7;
    if (e.arbVertexProgram) {
      if (value) {
        e.glEnableVertexAttribArrayARB(index);
      } else {
        e.glDisableVertexAttribArrayARB(index);
      }
    }
    // The NV array enums are consecutive, so adding the index selects the array. Conventional
    // arrays have NV twins as well: normals at 2, colours at 3, texture coordinates from 8.
    if (nv) ClientState(GL_VERTEX_ATTRIB_ARRAY0_NV + index, value != 0);
  } else if (which == Ds_NormalArray) {
    ClientState(GL_NORMAL_ARRAY, value != 0);
    if (nv) ClientState(GL_VERTEX_ATTRIB_ARRAY2_NV, value != 0);
  } else if (which == Ds_ColorArray) {
    ClientState(GL_COLOR_ARRAY, value != 0);
    if (nv) ClientState(GL_VERTEX_ATTRIB_ARRAY3_NV, value != 0);
  } else if (which < Ds_Unused63) {
    GX_ASSERTT(which - Ds_TextureArray0 == active, "(uint)(which - Ds_TextureArray0) == DsGet(Ds_ActiveTexture)");
    ClientState(GL_TEXTURE_COORD_ARRAY, value != 0);
    if (nv) ClientState(GL_VERTEX_ATTRIB_ARRAY8_NV + (which - Ds_TextureArray0), value != 0);
  } else {
    switch (which) {
      case Ds_PolygonOffsetFill: Enable(GL_POLYGON_OFFSET_FILL, value != 0); break;
      case Ds_PolygonOffset: {
        float f;
        // The shadow holds 32-bit integers, so RsSync passes the float as its bit pattern. A
        // numeric conversion here would destroy the value.
        memcpy(&f, &value, 4);
        glPolygonOffset(f, -1.0f);
        break;
      }
      case Ds_Blend: Enable(GL_BLEND, value != 0); break;
      case Ds_AlphaTest: Enable(GL_ALPHA_TEST, value != 0); break;
      case Ds_RegisterCombiners:
        // Enabling a capability of an unsupported extension is a GL error. Here and in the cases
        // below the call is then left out while the shadow still takes the value.
        if (e.registerCombiners) Enable(GL_REGISTER_COMBINERS_NV, value != 0);
        break;
      case Ds_PerStageConstants:
        if (e.registerCombiners2) Enable(GL_PER_STAGE_CONSTANTS_NV, value != 0);
        break;
      case Ds_TextureShader:
        if (e.textureShader) Enable(GL_TEXTURE_SHADER_NV, value != 0);
        break;
      case Ds_FragmentProgram:
        if (e.arbFragmentProgram) Enable(GL_FRAGMENT_PROGRAM_ARB, value != 0);
        break;
      case Ds_VertexProgram:
        if (e.arbVertexProgram) Enable(GL_VERTEX_PROGRAM_ARB, value != 0);
        break;
      case Ds_VertexProgramNv:
        if (nv) Enable(GL_VERTEX_PROGRAM_NV, value != 0);
        break;
      case Ds_MatrixMode: glMatrixMode(value); break;
      // Source factor in the upper half, destination in the lower. GL_SRC_ALPHA (0x0302) with
      // GL_ONE (1) is packed as 0x03020001, so one comparison covers both.
      case Ds_BlendFunc: glBlendFunc(value >> 16, value & 0xFFFF); break;
      case Ds_ArrayBuffer:
        if (e.glBindBufferARB) e.glBindBufferARB(GL_ARRAY_BUFFER_ARB, value);
        break;
      case Ds_ElementArrayBuffer:
        if (e.glBindBufferARB) e.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, value);
        break;
      case Ds_CullFace: glCullFace(value); break;
      default: GX_ASSERTT(false, "0");
    }
  }
  // Recorded after the branches because they need the old entry, and recorded even where a missing
  // extension suppressed the GL call.
  m_deviceStates[which] = value;
}

// ---- render states

void CGxDeviceOpenGl::TexGenSet(uint32_t unit, uint32_t value) {
  GX_ASSERTT(value < GxTexGens_Last, "0");
  // Column 0 serves both S and T, column 1 R and column 2 Q; a 0 switches generation off for that
  // coordinate. GL defines sphere mapping for S and T alone, so R stays off in that row.
  static const GLenum s_modes[GxTexGens_Last][3] = {
      {0, 0, 0},
      {GL_OBJECT_LINEAR, GL_OBJECT_LINEAR, 0},
      {GL_EYE_LINEAR, GL_EYE_LINEAR, 0},
      {GL_EYE_LINEAR, GL_EYE_LINEAR, 0},
      {GL_REFLECTION_MAP_ARB, GL_REFLECTION_MAP_ARB, 0},
      {GL_NORMAL_MAP_ARB, GL_NORMAL_MAP_ARB, 0},
      {GL_SPHERE_MAP, 0, 0},
  };
  // Selected first because the four DsSet calls below assert that their unit is active.
  DsSet(Ds_ActiveTexture, unit);
  DsSet(Ds_TexGenS0 + unit, s_modes[value][0]);
  DsSet(Ds_TexGenT0 + unit, s_modes[value][0]);
  DsSet(Ds_TexGenR0 + unit, s_modes[value][1]);
  DsSet(Ds_TexGenQ0 + unit, s_modes[value][2]);
  // SyncTransforms multiplies this matrix in front of the unit's own texture matrix, so it acts
  // directly on the generated coordinates.
  CGxMatrixStack& stack = m_texGenXforms[unit];
  if (value == GxTexGen_EyeLinearView) {
    // The inverse rotation of the view: transposed upper 3 x 3, negated translation.
    C44Matrix m = EngineToGlMatrix(m_xforms[GxXform_View].TopConst());
    float* f = &m.a0;
    auto swap = [f](int a, int b) {
      float t = f[a];
      f[a] = f[b];
      f[b] = t;
    };
    // An index is row * 4 + column, so 1 and 4 are a1 and b0. The three swaps mirror the
    // off-diagonal pairs and leave the diagonal alone.
    swap(1, 4);
    swap(2, 8);
    swap(6, 9);
    f[12] = -f[12];
    f[13] = -f[13];
    f[14] = -f[14];
    stack.Top() = m;
  } else if (value == GxTexGen_EyeLinear) {
    // GL's eye space looks down -z, the engine's down +z: the coordinates are given in
    // the engine's, so that eye depth grows away from the eye.
    C44Matrix m;
    m.c2 = -1.0f;
    stack.Top() = m;
  } else {
    // Modes without a correction get identity, which also clears a matrix left by an earlier
    // eye-linear mode.
    stack.SetIdentity();
  }
}

// Sets the combiner of the active unit. RsSync selects the unit and switches it to GL_COMBINE
// beforehand; these parameters have no shadow and are sent on each call.
void CGxDeviceOpenGl::TexCombineSet(uint32_t unit, EGxTexBlend blend) {
  auto source = [](GLenum which, GLenum src, GLenum operand) {
    glTexEnvi(GL_TEXTURE_ENV, which, GLint(src));
    // Each operand enum lies the same distance after its source enum, for RGB and alpha alike, so
    // one offset serves both: GL_SOURCE1_ALPHA 0x8589 leads to GL_OPERAND1_ALPHA 0x8599.
    glTexEnvi(GL_TEXTURE_ENV, which + (GL_OPERAND0_RGB - GL_SOURCE0_RGB), GLint(operand));
  };
  bool lit = blend == GxTexBlend_LitMaskNext || blend == GxTexBlend_Lit;
  if (blend == GxTexBlend_PrevAlphaMix) {
    // GL_INTERPOLATE computes arg0 * arg2 + arg1 * (1 - arg2). A previous alpha of 0.25 therefore
    // gives a quarter of this texture and three quarters of the previous colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
    source(GL_SOURCE0_RGB, GL_TEXTURE, GL_SRC_COLOR);
    source(GL_SOURCE1_RGB, GL_PREVIOUS, GL_SRC_COLOR);
    source(GL_SOURCE2_RGB, GL_PREVIOUS, GL_SRC_ALPHA);
  } else if (lit) {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
    source(GL_SOURCE0_RGB, GL_PREVIOUS, GL_SRC_COLOR);
    source(GL_SOURCE1_RGB, GL_PRIMARY_COLOR, GL_SRC_COLOR);
  } else {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    source(GL_SOURCE0_RGB, GL_PREVIOUS, GL_SRC_COLOR);
  }
  if (blend == GxTexBlend_MaskNext || blend == GxTexBlend_LitMaskNext) {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
    source(GL_SOURCE0_ALPHA, GL_TEXTURE, GL_SRC_ALPHA);
    // Names the texture of the following unit directly: unit 0 multiplies its own alpha by that of
    // GL_TEXTURE1. That unit has to hold the mask texture when the draw is made.
    source(GL_SOURCE1_ALPHA, GL_TEXTURE0 + unit + 1, GL_SRC_ALPHA);
  } else {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    source(GL_SOURCE0_ALPHA, GL_PREVIOUS, GL_SRC_ALPHA);
  }
}

// Translates the stored value of one render state into GL. It makes no comparison of its own, so
// states that bypass DsSet reach the driver on each call.
void CGxDeviceOpenGl::RsSync(EGxRenderState which) {
  const CGxStateValue& v = m_appRenderStates[which].m_value;
  float color[4];
  // A master bit overrides its state without altering the stored value: the feature is on when
  // both agree, and the state's own setting returns once the bit is set again and the state is
  // synchronised.
  auto master = [this](uint32_t id) { return (m_masterEnables & (1u << id)) != 0; };
  switch (which) {
    case GxRs_PolygonOffset: {
      // A state value of 1 becomes a factor of -16. At 0 the fill offset is merely disabled and
      // the old factor stays in the shadow.
      float f = v.Float() * -16.0f;
      if (f != 0.0f) {
        uint32_t bits;
        memcpy(&bits, &f, 4);
        DsSet(Ds_PolygonOffset, bits);
        DsSet(Ds_PolygonOffsetFill, 1);
      } else {
        DsSet(Ds_PolygonOffsetFill, 0);
      }
      return;
    }
    // Nothing is sent here. SyncVertexArrays passes this colour as the current GL colour when the
    // vertices carry none, and colour material feeds it to ambient and diffuse.
    case GxRs_MatDiffuse: return;
    case GxRs_MatEmissive:
      ColorFloats(v.Color(), color);
      glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, color);
      return;
    case GxRs_MatSpecular:
      ColorFloats(v.Color(), color);
      glMaterialfv(GL_FRONT, GL_SPECULAR, color);
      return;
    case GxRs_MatSpecularExp: glMaterialf(GL_FRONT, GL_SHININESS, v.Float()); return;
    case GxRs_NormalizeNormals: Enable(GL_NORMALIZE, StateInt(v)); return;
    case GxRs_SceneAmbient:
      ColorFloats(v.Color(), color);
      glLightModelfv(GL_LIGHT_MODEL_AMBIENT, color);
      return;
    case GxRs_BlendingMode: {
      // As an unsigned number a negative mode becomes very large, fails the upper bound and turns
      // blending off instead of indexing before the table.
      uint32_t mode = uint32_t(v.Int());
      if (mode >= GxBlend_Alpha && mode < GxBlends_Last) {
        DsSet(Ds_Blend, 1);
        DsSet(Ds_BlendFunc, s_blendFactors[mode][0] << 16 | s_blendFactors[mode][1]);
      } else {
        DsSet(Ds_Blend, 0);
      }
      return;
    }
    case GxRs_AlphaRef:
      // A reference of 128 passes alpha of about 0.502 and above. At 0 or below each fragment
      // would pass, so the test is switched off.
      if (v.Int() >= 1) {
        glAlphaFunc(GL_GEQUAL, float(v.Int()) / 255.0f);
        DsSet(Ds_AlphaTest, 1);
      } else {
        DsSet(Ds_AlphaTest, 0);
      }
      return;
    case GxRs_FogMode:
      // The unsigned comparison rejects negative values too; an unknown fog mode leaves the
      // previous one in force.
      if (uint32_t(v.Int()) < GxFogStyles_Last) glFogi(GL_FOG_MODE, GLint(s_fogModes[v.Int()]));
      return;
    case GxRs_FogStart: glFogf(GL_FOG_START, v.Float()); return;
    case GxRs_FogEnd: glFogf(GL_FOG_END, v.Float()); return;
    case GxRs_FogDensity: glFogf(GL_FOG_DENSITY, v.Float()); return;
    case GxRs_FogColor:
      ColorFloats(v.Color(), color);
      glFogfv(GL_FOG_COLOR, color);
      return;
    case GxRs_Lighting: Enable(GL_LIGHTING, master(GxMasterEnable_Lighting) && StateInt(v)); return;
    case GxRs_Fog: Enable(GL_FOG, master(GxMasterEnable_Fog) && StateInt(v)); return;
    case GxRs_DepthTest: Enable(GL_DEPTH_TEST, master(GxMasterEnable_DepthTest) && StateInt(v)); return;
    case GxRs_DepthFunc:
      if (uint32_t(v.Int()) < GxCmps_Last) glDepthFunc(s_depthFuncs[v.Int()]);
      return;
    // DsSet compares raw values, so a cleared master bit becomes a plain 0, which closes the mask.
    case GxRs_DepthWrite: DsSet(Ds_DepthMask, master(GxMasterEnable_DepthWrite) ? uint32_t(v.Int()) : 0); return;
    case GxRs_ColorWrite: DsSet(Ds_ColorMask, master(GxMasterEnable_ColorWrite) ? uint32_t(v.Int()) : 0); return;
    case GxRs_Culling: Enable(GL_CULL_FACE, master(GxMasterEnable_Culling) && StateInt(v)); return;
    // The void pointer is read back as CGxShader and then cast down, so this state has to be set
    // from a CGxShader pointer.
    case GxRs_PixelShader: SetPixelShader(static_cast<CGxPixelShader*>(static_cast<CGxShader*>(v.Ptr()))); return;
    case GxRs_VertexShader: SetVertexShader(static_cast<CGxVertexShader*>(static_cast<CGxShader*>(v.Ptr()))); return;
    default: break;
  }
  if (which >= GxRs_Texture0 && which <= GxRs_Texture7) {
    uint32_t unit = which - GxRs_Texture0;
    if (unit >= m_caps.m_numTmus) return;
    // TexBind asserts that this unit is active, and the texture target below is a per-unit entry.
    DsSet(Ds_ActiveTexture, unit);
    CGxTex* tex = static_cast<CGxTex*>(v.Ptr());
    if (!tex) {
      // Disabling the target is enough to stop sampling; the old object stays bound to the unit.
      DsSet(Ds_TexTarget0 + unit, 0);
      return;
    }
    DsSet(Ds_TexTarget0 + unit, GL_TEXTURE_2D);
    // An upload binds the texture itself; otherwise bind it here.
    bool uploads = tex->m_needsUpdate || tex->m_needsFlagUpdate;
    // TexUpload returns without binding while the context is not ready, so that case takes the
    // plain bind as well.
    if (m_contextReady && uploads) {
      TexUpload(tex, int32_t(unit));
      // With just m_needsFlagUpdate set and no object yet, TexUpload binds nothing. Binding name 0
      // here keeps the previous texture from showing through.
      if (!tex->m_apiSpecificData) TexBind(tex, int32_t(unit));
    } else {
      TexBind(tex, int32_t(unit));
    }
    TexMarkUsed(tex);
  } else if (which >= GxRs_ColorOp0 && which <= GxRs_ColorOp7) {
    uint32_t unit = which - GxRs_ColorOp0;
    if (unit >= m_caps.m_numTmus) return;
    DsSet(Ds_ActiveTexture, unit);
    uint32_t blend = uint32_t(v.Int());
    // Blends below GxTexBlend_Device map to a fixed environment mode, those above it need a
    // combiner. GxTexBlend_Device itself matches neither test and leaves the unit's environment
    // unchanged.
    if (blend < GxTexBlend_Device) {
      DsSet(Ds_TexEnvMode0 + unit, s_texEnvModes[blend]);
    } else if (blend > GxTexBlend_Device && unit < m_caps.m_numTexCombiners) {
      DsSet(Ds_TexEnvMode0 + unit, GL_COMBINE);
      TexCombineSet(unit, EGxTexBlend(blend));
    }
  } else if (which >= GxRs_TexLodBias0 && which <= GxRs_TexLodBias7) {
    uint32_t unit = which - GxRs_TexLodBias0;
    if (unit >= m_caps.m_numTmus || !g_glExt.lodBias) return;
    DsSet(Ds_ActiveTexture, unit);
    // This bias belongs to the texture unit and not to the bound texture, so the unit is selected
    // first.
    glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, v.Float());
  } else if (which >= GxRs_TexGen0 && which <= GxRs_TexGen7) {
    uint32_t unit = which - GxRs_TexGen0;
    if (unit >= m_caps.m_numTmus) return;
    TexGenSet(unit, uint32_t(v.Int()));
  }
}

// ---- transforms

void CGxDeviceOpenGl::XformSetProjection(const C44Matrix& matrix) {
  // The base class goes first because LoadProjection works from m_projection. Unlike the view, the
  // projection is sent at once.
  CGxDevice::XformSetProjection(matrix);
  LoadProjection();
}

void CGxDeviceOpenGl::XformSetView(const C44Matrix& matrix) {
  CGxDevice::XformSetView(matrix);
  // Just marks the change: SyncTransforms loads the matrix at the next draw, and SyncLights uses
  // the flag to send light positions again.
  m_viewChanged = 1;
}

void CGxDeviceOpenGl::LoadModelview(const C44Matrix& m) {
  // Takes a matrix in engine space and leaves GL_MODELVIEW as the current matrix mode.
  DsSet(Ds_MatrixMode, GL_MODELVIEW);
  C44Matrix gl = EngineToGlMatrix(m);
  glLoadMatrixf(Floats(gl));
}

void CGxDeviceOpenGl::LoadProjection() {
  C44Matrix p = m_projection;
  // Negating the third row undoes the z flip of the modelview matrix: -z times -c equals z times
  // c, so clip coordinates come out as the engine computed them.
  p.c0 = -p.c0;
  p.c1 = -p.c1;
  p.c2 = -p.c2;
  p.c3 = -p.c3;
  // While the NormalView bit is clear, a perspective matrix is shrunk: x, y and z are scaled by
  // 0.2 and w is kept, so 0.5 on screen becomes 0.1. An orthographic matrix has d3 equal to 1 and
  // is left alone.
  if (!(m_masterEnables & (1u << GxMasterEnable_NormalView)) && p.d3 != 1.0f) {
    C44Matrix scale(0.2f, 0, 0, 0, 0, 0.2f, 0, 0, 0, 0, 0.2f, 0, 0, 0, 0, 1.0f);
    p = p * scale;
  }
  bool target = m_activeTargets[0] || m_activeTargets[1];
  // When m_rttOriginFlip is set, neither y nor the cull face is touched here. Otherwise both must
  // change together, or the mirrored triangles would be culled on the wrong side.
  if (!m_caps.m_rttOriginFlip) {
    if (target) {
      // The copied image is upright: y mirrored, so the winding flips too.
      p.a1 = -p.a1;
      p.b1 = -p.b1;
      p.c1 = -p.c1;
      p.d1 = -p.d1;
      DsSet(Ds_CullFace, GL_FRONT);
    } else {
      DsSet(Ds_CullFace, GL_BACK);
    }
  }
  DsSet(Ds_MatrixMode, GL_PROJECTION);
  glLoadMatrixf(Floats(p));
}

void CGxDeviceOpenGl::ApplyViewport() {
  // The maximum corner is used as the size, which takes the window rectangle to start at 0, 0.
  float w = m_curWindowRect.maxX;
  float h = m_curWindowRect.maxY;
  // The size of target 0 replaces the window's. A target bound at index 1 alone keeps the window
  // size.
  if (m_renderTargets[0].m_texture && m_activeTargets[0]) {
    CGxTex* tex = m_activeTargets[0];
    w = float(tex->m_width);
    h = float(tex->m_height);
  }
  int32_t x = int32_t(m_viewport[0] * w);
  int32_t y = int32_t(m_viewport[2] * h);
  // Both edges are truncated before subtracting, so neighbouring viewports meet without a gap. At
  // a width of 1001, 0 to 0.5 covers 500 pixels and 0.5 to 1 starts at 500 and covers 501.
  int32_t width = int32_t(w * m_viewport[1]) - x;
  int32_t height = int32_t(h * m_viewport[3]) - y;
  glViewport(x, y, width, height);
  glDepthRange(m_viewport[4], m_viewport[5]);
  // The scissor follows the viewport because glClear ignores the viewport and would otherwise wipe
  // the whole target.
  glScissor(x, y, width, height);
  m_viewportDirty = 0;
}

// ---- pre-draw synchronisation

void CGxDeviceOpenGl::SyncLights() {
  // With lighting off nothing is sent, and the dirty bits stay set for a later draw.
  if (!m_appRenderStates[GxRs_Lighting].m_value.Int()) return;
  bool viewLoaded = false;
  bool positionSent = false;
  uint16_t specularMask = m_appRenderStates[GxRs_MatSpecularExp].m_value.Float() > 0.0f ? 0xFFEF : 0xFFFF;
  for (uint32_t i = 0; i < Gx_MaxLights; ++i) {
    CGxDevLight& light = m_lights[i];
    GLenum id = GL_LIGHT0 + i;
    uint16_t bits = light.m_dirty & light.m_relevant & specularMask;
    // GL transforms a light position by the modelview matrix at the moment it is set, so a new
    // view needs the position again even if the light has not moved.
    if (m_viewChanged) bits |= CGxDevLight::Dirty_Position;
    if (!bits) continue;
    if (bits & CGxDevLight::Dirty_Enable) {
      // A disabled light gets just the glDisable. Its other dirty bits are kept and go out after
      // it has been enabled again.
      if (!light.m_enable) {
        glDisable(id);
        light.m_dirty &= uint16_t(~CGxDevLight::Dirty_Enable);
        continue;
      }
      glEnable(id);
    } else if (!light.m_enable) {
      continue;
    }
    if (bits & CGxDevLight::Dirty_Position) {
      // Positions are in world space, so the view is loaded without the world matrix, once for the
      // whole loop.
      if (!viewLoaded) {
        LoadModelview(m_xforms[GxXform_View].TopConst());
        viewLoaded = true;
      }
      const C4Vector& p = light.m_position;
      float pos[4] = {p.x, p.y, p.z, p.w};
      // For a directional light GL expects the vector towards the light, and the stored one has
      // the opposite sense: (0, 0, -1, 0) is sent as (0, 0, 1, 0).
      if (p.w != 1.0f) {
        for (float& f : pos) f = -f;
      }
      glLightfv(id, GL_POSITION, pos);
      positionSent = true;
    }
    if (bits & CGxDevLight::Dirty_Atten0) glLightf(id, GL_CONSTANT_ATTENUATION, light.m_attenuation[0]);
    if (bits & CGxDevLight::Dirty_Atten1) glLightf(id, GL_LINEAR_ATTENUATION, light.m_attenuation[1]);
    if (bits & CGxDevLight::Dirty_Atten2) glLightf(id, GL_QUADRATIC_ATTENUATION, light.m_attenuation[2]);
    if (bits & CGxDevLight::Dirty_Ambient) glLightfv(id, GL_AMBIENT, &light.m_ambient.x);
    if (bits & CGxDevLight::Dirty_Diffuse) glLightfv(id, GL_DIFFUSE, &light.m_diffuse.x);
    if (bits & CGxDevLight::Dirty_Specular) glLightfv(id, GL_SPECULAR, &light.m_specular.x);
    // Clears what was sent; bits held back by m_relevant or the mask remain pending.
    light.m_dirty &= uint16_t(~bits);
  }
  // The modelview matrix now holds the view alone. Raising the flag makes SyncTransforms load
  // world times view, which is why it has to run after this method.
  if (positionSent) m_viewChanged = 1;
}

void CGxDeviceOpenGl::SyncTransforms() {
  CGxMatrixStack& world = m_xforms[GxXform_World];
  CGxMatrixStack& view = m_xforms[GxXform_View];
  if (m_viewChanged) {
    // Row vectors pass through the left factor first, so this goes from world to view. Both stacks
    // are clean afterwards, since SyncDrawState derives m_viewChanged from their flags.
    LoadModelview(world.TopConst() * view.TopConst());
    m_viewChanged = 0;
    world.m_dirty = 0;
    view.m_dirty = 0;
  }
  for (uint32_t unit = 0; unit < m_caps.m_numTmus; ++unit) {
    CGxMatrixStack& tex = m_xforms[GxXform_Tex0 + unit];
    CGxMatrixStack& gen = m_texGenXforms[unit];
    // A unit without a texture keeps its dirty flags, so its matrix is loaded at the first draw
    // after a texture is set.
    if (!m_appRenderStates[GxRs_Texture0 + unit].m_value.Ptr() || !(tex.m_dirty || gen.m_dirty)) continue;
    DsSet(Ds_ActiveTexture, unit);
    DsSet(Ds_MatrixMode, GL_TEXTURE);
    int32_t mode = m_appRenderStates[GxRs_TexTransform0 + unit].m_value.Int();
    if (mode == GxTS_PassThru) {
      glLoadIdentity();
    } else if (mode == GxTS_Transform || mode == GxTS_Proj) {
      // The correction for generated coordinates comes first, then the texture matrix.
      C44Matrix m = gen.TopConst() * tex.TopConst();
      glLoadMatrixf(Floats(m));
    } else {
      GX_ASSERTT(false, "0");
    }
    tex.m_dirty = 0;
    gen.m_dirty = 0;
  }
  DsSet(Ds_MatrixMode, GL_MODELVIEW);
}

void CGxDeviceOpenGl::SyncVertexArrays() {
  const GlExt& e = g_glExt;
  // glColor is not shadowed, and GL leaves the current colour undefined after a draw that used a
  // colour array, so it is sent at each draw without vertex colours.
  if (!(m_primVertexMask & (1u << GxVA_Color))) {
    float color[4];
    ColorFloats(m_appRenderStates[GxRs_MatDiffuse].m_value.Color(), color);
    glColor4fv(color);
  }
  for (uint32_t a = 0; a < GxVAs_Last; ++a) {
    if (!(m_primVertexDirty & (1u << a))) continue;
    // An attribute counts as present when the mask names it and a buffer is set for it.
    bool present = (m_primVertexMask & (1u << a)) && m_primVertexBuf[a];
    if (!present) {
      // Position has no off switch here: InitGlState enables its array once and it stays enabled.
      GX_ASSERTT(a != GxVA_Position, "0");
      if (a == GxVA_BlendWeight) DsSet(Ds_VertexAttrib1Array, 0);
      if (a == GxVA_BlendIndices) DsSet(Ds_VertexAttrib7Array, 0);
      if (a == GxVA_Normal) DsSet(Ds_NormalArray, 0);
      if (a == GxVA_Color) DsSet(Ds_ColorArray, 0);
      if (a >= GxVA_TexCoord0 && a - GxVA_TexCoord0 < m_caps.m_numTmus) {
        DsSet(Ds_ActiveTexture, a - GxVA_TexCoord0);
        DsSet(Ds_TextureArray0 + (a - GxVA_TexCoord0), 0);
      }
      continue;
    }
    const CGxVertexAttrib& attrib = m_primVertexFormat[a];
    GLint count = GLint(s_attribTypes[attrib.type][0]);
    GLenum type = s_attribTypes[attrib.type][1];
    GLsizei stride = GLsizei(attrib.bufSize);
    // A pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, so the address
    // is resolved against Ds_ArrayBuffer before any pointer is set.
    const void* addr = reinterpret_cast<const void*>(BufAddress(m_primVertexBuf[a], Ds_ArrayBuffer) + attrib.offset);
    switch (a) {
      case GxVA_Position:
        glVertexPointer(count, type, stride, addr);
        if (e.nvVertexProgram) e.glVertexAttribPointerNV(0, count, type, stride, addr);
        break;
      case GxVA_BlendWeight:
      case GxVA_BlendIndices: {
        GLuint index = a == GxVA_BlendWeight ? 1 : 7;
        // GL_TRUE normalises integer components: a blend index stored as byte 3 arrives in an ARB
        // program as 3/255.
        if (e.arbVertexProgram) e.glVertexAttribPointerARB(index, count, type, GL_TRUE, stride, addr);
        if (e.nvVertexProgram) e.glVertexAttribPointerNV(index, count, type, stride, addr);
        DsSet(a == GxVA_BlendWeight ? Ds_VertexAttrib1Array : Ds_VertexAttrib7Array, 1);
        break;
      }
      case GxVA_Normal:
        glNormalPointer(type, stride, addr);
        if (e.nvVertexProgram) e.glVertexAttribPointerNV(2, count, type, stride, addr);
        DsSet(Ds_NormalArray, 1);
        break;
      case GxVA_Color:
        glColorPointer(count, type, stride, addr);
        if (e.nvVertexProgram) e.glVertexAttribPointerNV(3, count, type, stride, addr);
        DsSet(Ds_ColorArray, 1);
        break;
      default: {
        uint32_t unit = a - GxVA_TexCoord0;
        if (unit >= m_caps.m_numTmus) break;
        DsSet(Ds_ActiveTexture, unit);
        glTexCoordPointer(count, type, stride, addr);
        // DsSet enables NV array 8 + unit for these coordinates, so a + 3 must equal that, which
        // holds when GxVA_TexCoord0 is 5.
        if (e.nvVertexProgram) e.glVertexAttribPointerNV(a + 3, count, type, stride, addr);
        DsSet(Ds_TextureArray0 + unit, 1);
        break;
      }
    }
  }
  m_primVertexDirty = 0;
}

void CGxDeviceOpenGl::SyncIndexSource() {
  if (!m_primIndexDirty) return;
  // The resolved address is cached until the index buffer changes, so draws with the same buffer
  // skip this step.
  m_primIndexAddr = BufAddress(m_primIndexBuf, Ds_ElementArrayBuffer);
  m_primIndexDirty = 0;
}

void CGxDeviceOpenGl::SyncDrawState() {
  // Has to precede SyncLights, which decides by m_viewChanged whether positions must be sent
  // again.
  if (m_xforms[GxXform_World].m_dirty || m_xforms[GxXform_View].m_dirty) m_viewChanged = 1;
  // Runs before SyncTransforms because a texture generation state rewrites the m_texGenXforms
  // matrix loaded there.
  RsApplyDirty(0);
  SyncLights();
  // Fill mode is the one master bit applied here; the others used in this code act in RsSync and
  // LoadProjection.
  if (m_masterEnables != m_appliedMasterEnables) {
    if ((m_masterEnables ^ m_appliedMasterEnables) & (1u << GxMasterEnable_PolygonFill))
      glPolygonMode(GL_FRONT_AND_BACK, (m_masterEnables & (1u << GxMasterEnable_PolygonFill)) ? GL_FILL : GL_LINE);
    m_appliedMasterEnables = m_masterEnables;
  }
  SyncTransforms();
  ApplyViewport();
  SyncVertexArrays();
  SyncIndexSource();
}

// ---- initial state

void CGxDeviceOpenGl::InitGlState() {
  // SDL may keep the old context when only the window size changes: OpenGL is put into the
  // state the reset shadow describes rather than assumed to be fresh.
  const GlExt& e = g_glExt;
  // Counts down so that unit 0 is active at the end, as the reset shadow says. GL is called
  // directly because the shadow cannot yet be relied on to skip correctly.
  for (int32_t unit = int32_t(m_caps.m_numTmus) - 1; unit >= 0; --unit) {
    if (e.glActiveTextureARB && m_caps.m_numTmus > 1) {
      e.glActiveTextureARB(GL_TEXTURE0_ARB + unit);
      e.glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
    }
    if (unit < e.textureUnits) glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_TEXTURE_GEN_Q);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  if (e.arbVertexProgram) {
    e.glDisableVertexAttribArrayARB(1);
    e.glDisableVertexAttribArrayARB(7);
    glDisable(GL_VERTEX_PROGRAM_ARB);
  }
  if (e.arbFragmentProgram) glDisable(GL_FRAGMENT_PROGRAM_ARB);
  if (e.registerCombiners) glDisable(GL_REGISTER_COMBINERS_NV);
  if (e.glBindBufferARB) {
    e.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    e.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
  }
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Uses the applied bits, not the requested ones, so that the comparison in SyncDrawState still
  // detects a pending change.
  glPolygonMode(GL_FRONT_AND_BACK, (m_appliedMasterEnables & (1u << GxMasterEnable_PolygonFill)) ? GL_FILL : GL_LINE);
  // Comes after the direct calls above: from here on DsSet may skip values equal to the shadow.
  DsReset();
  DsSet(Ds_MatrixMode, GL_MODELVIEW, 1);
  // GL transforms an eye plane by the inverse of the current modelview matrix when it is set, so
  // this must be identity before the loop below.
  glLoadIdentity();
  // GL starts with zero planes for R and Q, which would generate 0. These pass z through as R and
  // w through as Q.
  static const float s_planeR[4] = {0, 0, 1, 0};
  static const float s_planeQ[4] = {0, 0, 0, 1};
  for (uint32_t unit = 0; unit < m_caps.m_numTmus; ++unit) {
    DsSet(Ds_ActiveTexture, unit, 1);
    glTexGenfv(GL_R, GL_EYE_PLANE, s_planeR);
    glTexGenfv(GL_R, GL_OBJECT_PLANE, s_planeR);
    glTexGenfv(GL_Q, GL_EYE_PLANE, s_planeQ);
    glTexGenfv(GL_Q, GL_OBJECT_PLANE, s_planeQ);
  }
  // The records are switched off and fully dirty, so the first SyncLights with lighting on sends a
  // glDisable to each light not enabled by then.
  for (CGxDevLight& light : m_lights) {
    light.m_enable = 0;
    light.m_dirty = CGxDevLight::Dirty_All;
    light.m_relevant = CGxDevLight::Dirty_All;
  }
  static const float s_black[4] = {0, 0, 0, 0};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, s_black);
  // Adds the specular part after texturing, so highlights are not darkened by the texture.
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  LoadModelview(m_xforms[GxXform_World].TopConst() * m_xforms[GxXform_View].TopConst());
  m_viewChanged = 0;
  glEnableClientState(GL_VERTEX_ARRAY);
  // The NV twin of the position array, likewise left enabled for good.
  if (g_glExt.nvVertexProgram) glEnableClientState(GL_VERTEX_ATTRIB_ARRAY0_NV);
  glEnable(GL_COLOR_MATERIAL);
  // The vertex colour, or the glColor4fv from SyncVertexArrays, now supplies ambient and diffuse.
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  // Stays enabled; ApplyViewport keeps the rectangle current.
  glEnable(GL_SCISSOR_TEST);
  // Rows are packed without padding. Three 16-bit texels take 6 bytes, where the default alignment
  // of 4 would step 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A new context has every array pointer unset: all attributes go out with the next draw.
  m_primVertexDirty = (1u << GxVAs_Last) - 1;
  m_primIndexDirty = 1;
}
