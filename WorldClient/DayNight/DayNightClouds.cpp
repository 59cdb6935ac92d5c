/*
 * Makes the cloud texture a band of rows at a time and maps sky directions onto it. A step sums
 * octaves of lattice noise into s_clouds, takes slopes from them, turns the sum into density
 * through the falloff table, lights the texels and uploads the band; after the last row the
 * counter moves on and the next pass draws a slightly drifted pattern. DNCloudsSetLod has to size
 * the arrays before a step does anything, and until DNCloudsBuildFalloff fills its table every
 * density is 0. The dome mesh is built separately.
 */
#include "DayNightClouds.h"

#include <cmath>
#include <cstdlib>

#include "DayNight.h"
#include "DayNightSkyInternal.h"
#include "Gx/CGxDevice/CGxTex.h"
#include "Gx/CGxDevice/CGxTypes.h"
#include "Gx/GxApi/GxApi.h"
#include "Quorrel/CMath.h"
#include "SErr.h"

using NQuorrel::C2Vector;
using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kCos45 = 0.70710677f;
constexpr int32_t kDefaultRows = 32;

// The noise's lattice: random values, blend weights and the hashing permutation.
struct NoiseTables {
  float random[256];
  float weight[256];
  uint8_t perm[256];
  NoiseTables() {
    for (float& r : random) r = 1.0f - 2.0f * float(double(rand()) / 2147483648.0);
    // A cosine ease from 0 towards 1, with 0.5 at 128. It is flat at both ends, so neighbouring
    // cells join without a crease.
    for (int32_t i = 0; i < 256; ++i) weight[i] = (1.0f - std::cos(float(i) * kPi / 256.0f)) * 0.5f;
    // These must stay distinct: 16 heads and the 240 other bytes fill perm exactly, while a
    // repeated head would push the loop below past its end.
    static const uint8_t kHead[16] = {225, 155, 210, 108, 175, 199, 221, 144, 203, 116, 70, 213, 69, 158, 33, 252};
    bool used[256] = {};
    for (int32_t i = 0; i < 16; ++i) {
      perm[i] = kHead[i];
      used[kHead[i]] = true;
    }
    // Any order of the rest hashes as well; an odd multiplier scrambles it.
    int32_t n = 16;
    for (int32_t i = 0; i < 256; ++i) {
      uint8_t v = uint8_t(i * 167 + 91);
      if (!used[v]) perm[n++] = v;
    }
  }
};
const NoiseTables s_tables;

// Steps per texel in 8.8 fixed point, per level and octave.
const uint16_t kFrequency[2][4] = {{16, 32, 64, 128}, {8, 16, 32, 64}};

// The strength is 0 at 4:50 and 22:10, the moments LightTexturePos changes between moon and sun,
// so the light's jump across the sky isn't seen.
const DNCurvePoint kLightCurve[8] = {
    {0.1666667f, 1.0f}, {0.1944444f, 0.0f}, {0.2013889f, 0.0f}, {0.2291667f, 1.0f},
    {0.8958333f, 1.0f}, {0.9236111f, 0.0f}, {0.9513889f, 0.5f}, {0.9791667f, 1.0f},
};

DNClouds s_clouds;
// Density by how far the noise rises above the density offset; entry 0 stays 0, which is clear
// sky.
uint8_t s_falloff[256];

// One octave's trilinear value over the lattice cell around (X, Y, T), 8.8 fixed point.
// Along a row only the integer x changes, so the lattice's inner two hashes (of y and
// t) are taken once, and a step to the next cell keeps the side the two cells share.
struct Octave {
  float wy = 0.0f, wt = 0.0f;
  // No cell fetched yet. X >> 8 is at most 255, so a real column never equals this.
  uint32_t cachedX = ~0u;
  uint8_t inner[2][2] = {};         // P[(j + P[l mod 256]) mod 256] for j = iy, iy + 1 and l = it, it + 1
  float corners[2] = {0.0f, 0.0f};  // the cell's two x sides, each blended in y and t

  Octave(uint32_t iy, uint32_t it, float weightY, float weightT) : wy(weightY), wt(weightT) {
    const uint8_t* p = s_tables.perm;
    for (uint32_t b = 0; b < 2; ++b)
      for (uint32_t c = 0; c < 2; ++c) inner[b][c] = p[(iy + b + p[(it + c) & 255]) & 255];
  }
  // The side at lattice column i, blended in y then t.
  float Side(uint32_t i) const {
    const uint8_t* p = s_tables.perm;
    const float* r = s_tables.random;
    const float v00 = r[p[(i + inner[0][0]) & 255]], v01 = r[p[(i + inner[0][1]) & 255]];
    const float v10 = r[p[(i + inner[1][0]) & 255]], v11 = r[p[(i + inner[1][1]) & 255]];
    // The first index of v is the y side and the second the t side, matching inner; the same hash
    // as DNCloudsLattice.
    const float t0 = v00 + (v10 - v00) * wy;
    const float t1 = v01 + (v11 - v01) * wy;
    return t0 + (t1 - t0) * wt;
  }
  void Fetch(uint32_t ix) {
    // Without the first test, ~0u + 1 wraps to 0 and column 0 would take over a side that was
    // never computed.
    corners[0] = cachedX != ~0u && ix == cachedX + 1 ? corners[1] : Side(ix);
    corners[1] = Side(ix + 1);
    cachedX = ix;
  }
  float At(uint16_t X) {
    uint32_t ix = uint32_t(X >> 8);
    if (ix != cachedX) Fetch(ix);
    // The high byte picks the column and the low byte the place in it: 0x0340 is column 3,
    // fraction 64, weight about 0.15.
    return corners[0] + (corners[1] - corners[0]) * s_tables.weight[X & 255];
  }
};

void FillClouds(EGxTexCommand command, uint32_t, uint32_t, uint32_t, uint32_t, void*, uint32_t& pitch,
                const void*& pixels) {
  if (command != GxTex_Latch) return;
  pitch = uint32_t(s_clouds.size) * 4;
  // Hands out the array itself, so it must not be resized while the texture lives; DNCloudsSetLod
  // destroys the texture before it resizes.
  pixels = s_clouds.pixels.Ptr();
}

uint8_t ToByte(float v) {
  BRASK_VALIDATE(v >= 0.0f && v < 256.0f, "value >= 0.0f && value < 256.0f");
  return uint8_t(v);
}

void NoiseRows(int32_t first, int32_t count) {
  DNClouds& c = s_clouds;
  // 16/256 of a cell per texel over 128 texels and 8/256 over 256 both span 8 cells, so the two
  // levels show the same pattern at different detail. There are four columns, so octaves can't
  // exceed 4.
  const uint16_t* freq = kFrequency[c.lod];
  // 1 at level 0 and 2 at level 1: texels half as wide differ half as much, and this brings the
  // slopes back to the same scale.
  const float m = float(1 << (c.shift - 7));
  for (int32_t y = first; y < first + count; ++y) {
    float* noise = &c.noise[uint32_t(y * c.size)];
    C2Vector* gradient = &c.gradient[uint32_t(y * c.size)];
    for (int32_t x = 0; x < c.size; ++x) noise[x] = 0.0f;
    for (int32_t k = 0; k < c.octaves; ++k) {
      const uint16_t f = freq[k];
      const float amplitude = 1.0f / float(1 << k);
      const uint16_t Y = uint16_t(y * f), T = c.counter;
      // Y's and T's blends follow x's in the order of the weights: x, y, t.
      Octave o(uint32_t(Y >> 8), uint32_t(T >> 8), s_tables.weight[Y & 255], s_tables.weight[T & 255]);
      // The counter shifts x as well as t, so the pattern both drifts and changes shape, by 1/256
      // of a cell per pass. The 16-bit wrap is seamless because the lattice repeats after 256
      // columns.
      for (int32_t x = 0; x < c.size; ++x) noise[x] += o.At(uint16_t(c.counter + x * f)) * amplitude;
      // Slopes come from the first three octaves; the fourth adds detail to the density but not to
      // the lighting.
      if (k != 2) continue;
      float previous = 0.0f;
      for (int32_t x = 0; x < c.size; ++x) {
        const float s = noise[x];
        gradient[x].x = (previous - s) * m;
        gradient[x].y = (c.prevRow[uint32_t(x)] - s) * m;
        // Kept in s_clouds rather than locally, so the first row of a band finds the row above it
        // although an earlier step made that one.
        c.prevRow[uint32_t(x)] = s;
        previous = s;
      }
    }
    uint8_t* density = &c.density[uint32_t(y * c.size)];
    for (int32_t x = 0; x < c.size; ++x) {
      // The octaves sum to at most 1.875 either way, so the index before the offset lies between 8
      // and 248 and stays inside the table. Noise 0.5 with offset 100 gives 160 - 100 = entry 60.
      const int32_t k = int32_t(noise[x] * 64.0f + 128.0f) - int32_t(c.densityOffset);
      density[x] = k < 0 ? 0 : s_falloff[k];
    }
  }
}

// The light source's texture position: where its direction meets the dome sphere.
C2Vector LightTexturePos(const DNState& state) {
  const float t = state.dayFraction;
  const C3Vector source = (t < 0.2013889f || t > 0.9236111f) ? DayNightMoonPosition() : DayNightSunPosition();
  C3Vector d = source - state.cameraPos;
  const float length = d.Mag();
  // A source at the camera has no direction; the texture's centre, straight up, stands in.
  if (length <= NQuorrel::CMath::s_minLength) return C2Vector(float(s_clouds.size) * 0.5f, float(s_clouds.size) * 0.5f);
  d *= 1.0f / length;
  // |t d - c|^2 = 1 with the sphere's centre c = (0, 0, -cos 45): the larger root.
  float r0 = 0.0f, r1 = 0.0f;
  // The constant term is -0.5, so one root lies ahead of the camera and one behind. Straight up,
  // the one ahead is 1 - 0.707 = 0.293, the dome's height above the camera.
  if (!NQuorrel::CMath::SolveQuadratic(1.0f, 2.0f * kCos45 * d.z, kCos45 * kCos45 - 1.0f, &r0, &r1)) r1 = 1.0f;
  return DNCloudsTexturePos(d * r1);
}

void LightRows(int32_t first, int32_t count) {
  DNClouds& c = s_clouds;
  const DNState& state = *DayNightGetState();
  const C2Vector l = LightTexturePos(state);
  const CImVector* tracks = state.light.trackColors;
  auto real = [](const CImVector& v, float* out) {
    out[0] = float(v.r) / 255.0f;
    out[1] = float(v.g) / 255.0f;
    out[2] = float(v.b) / 255.0f;
  };
  float lit[3], base[3], ambient[3];
  real(tracks[10], lit);
  real(tracks[11], base);
  real(tracks[12], ambient);
  const float strength = DNCloudsLightStrength(state.dayFraction);
  for (int32_t y = first; y < first + count; ++y) {
    const uint32_t row = uint32_t(y * c.size);
    for (int32_t x = 0; x < c.size; ++x) {
      const uint8_t D = c.density[row + uint32_t(x)];
      CImVector& pixel = c.pixels[row + uint32_t(x)];
      if (D == 0) {
        // A clear texel takes its left neighbour's colour, as linear filtering would otherwise mix
        // an unrelated colour into the cloud's edge.
        if (x > 0) pixel = c.pixels[row + uint32_t(x) - 1];
        pixel.a = 0;
        continue;
      }
      const C2Vector& g = c.gradient[row + uint32_t(x)];
      const C3Vector L(l.x - float(x), l.y - float(y), 16.0f);
      const C3Vector n(g.x, g.y, 1.0f);
      // The cosine between the direction to the light, held 16 texels above the layer, and a
      // normal tilted by the noise slopes.
      const float z = NQuorrel::Dot(L, n) * NQuorrel::CMath::InvSqrtApprox(L.SquaredMag() * n.SquaredMag());
      // Thicker cloud is darker underneath: density 1 gives 191/255, density 255 gives 64/255.
      const float shade = float(191 - D / 2) / 255.0f;
      float rgb[3];
      for (int32_t i = 0; i < 3; ++i) {
        float v = shade * base[i] + ambient[i];
        if (z > 0.0f) v += z * strength * lit[i];
        // The cap keeps the value times 255 inside ToByte's range.
        rgb[i] = v > 1.0f ? 1.0f : v;
      }
      pixel = CImVector(ToByte(rgb[2] * 255.0f), ToByte(rgb[1] * 255.0f), ToByte(rgb[0] * 255.0f), D);
    }
  }
}

void StepRows(int32_t rows) {
  DNClouds& c = s_clouds;
  const DNState& state = *DayNightGetState();
  DNCloudsSetDensity(state.light.cloudDensity);
  if (c.size <= 0) return;
  NoiseRows(c.nextRow, rows);
  // Reads the density and slopes of the same rows, so it follows the noise, and the upload follows
  // both.
  LightRows(c.nextRow, rows);
  if (c.texture) GxTexUpdate(c.texture, 0, c.nextRow, c.size, c.nextRow + rows, 0);
  c.nextRow += rows;
  if (c.nextRow >= c.size) {
    c.nextRow = 0;
    // Moves on only after the last row, so all bands of a pass share one counter and their noise
    // meets without a seam.
    ++c.counter;
  }
  c.fogColor = state.fog.color;
  c.fogStart = 4.1666665f;
  c.fogEnd = 8.333333f;
}

}  // namespace

DNClouds& DNCloudsGet() { return s_clouds; }

float DNCloudsLattice(uint32_t i, uint32_t j, uint32_t l) {
  const uint8_t* p = s_tables.perm;
  return s_tables.random[p[(i + p[(j + p[l & 255]) & 255]) & 255]];
}

float DNCloudsBlendWeight(uint32_t fraction) { return s_tables.weight[fraction & 255]; }

float DNCloudsLightStrength(float dayFraction) { return DayNightCurve(kLightCurve, 8, dayFraction); }

void DNCloudsBuildMesh(float radius) {
  static const float kPolar[12] = {0.0f,  0.025f, 0.05f,  0.075f, 0.1f,   0.125f,
                                   0.15f, 0.175f, 0.205f, 0.23f,  0.245f, 0.25f};
  DNClouds& c = s_clouds;
  uint32_t v = 0, n = 0, previous = 0;
  for (uint32_t ring = 0; ring < 12; ++ring) {
    const float t = kPolar[ring] * kPi;
    const float texRadius = float(ring) / 11.0f * 0.5f;
    const uint8_t alpha = ring <= 8 ? 255 : ring == 9 ? 128 : 0;
    const uint32_t start = v;
    const uint32_t count = ring == 0 ? 1 : 16;
    for (uint32_t j = 0; j < count; ++j) {
      const float phi = float(j) * kPi / 8.0f;
      // With radius 1 the outermost ring, 45 degrees from the top, lies at height 0, level with
      // the camera.
      c.positions[v] = C3Vector(radius * std::sin(t) * std::sin(phi), radius * std::sin(t) * std::cos(phi),
                                radius * std::cos(t) - kCos45);
      c.texCoords[v] = C2Vector(std::sin(phi) * texRadius + 0.5f, std::cos(phi) * texRadius + 0.5f);
      c.colors[v] = CImVector(255, 255, 255, alpha);
      ++v;
    }
    if (ring > 0) {
      const bool previousIsPoint = ring == 1;
      // Pairs alternate between the ring above and this one, and k = 16 returns to vertex 0 to
      // close the circle. Eleven bands of 34 fill the 374 indices exactly, so another ring or
      // segment needs larger arrays.
      for (uint32_t k = 0; k <= 16; ++k) {
        c.indices[n++] = uint16_t(previous + (previousIsPoint ? 0 : k % 16));
        c.indices[n++] = uint16_t(start + k % 16);
      }
    }
    previous = start;
  }
  c.vertexCount = uint16_t(v);
  c.indexCount = uint16_t(n);
}

void DNCloudsDestroyTexture() {
  if (s_clouds.texture) GxTexDestroy(s_clouds.texture);
  s_clouds.texture = nullptr;
}

void DNCloudsSetLod(int32_t level, int32_t rowsPerStep) {
  DNClouds& c = s_clouds;
  // Comes first: the old texture has the old size and reads from the pixel array that is resized
  // below.
  DNCloudsDestroyTexture();
  c.lod = level <= 0 ? 0 : 1;
  c.size = c.lod ? 256 : 128;
  c.shift = c.lod ? 8 : 7;
  // Zero or less means 32 rows, four steps per pass at level 0; more rows than the texture has are
  // cut to its size.
  c.rowsPerStep = rowsPerStep > 0 ? (rowsPerStep < c.size ? rowsPerStep : c.size) : kDefaultRows;
  const uint32_t texels = uint32_t(c.size * c.size);
  c.pixels.SetCount(texels);
  for (uint32_t i = 0; i < texels; ++i) c.pixels[i] = CImVector(0xFF, 0xFF, 0xFF, 0xFF);
  c.density.SetCount(texels);
  c.noise.SetCount(texels);
  c.gradient.SetCount(texels);
  c.prevRow.SetCount(uint32_t(c.size));
  for (uint32_t i = 0; i < texels; ++i) {
    c.density[i] = 0;
    c.noise[i] = 0.0f;
    c.gradient[i] = C2Vector();
  }
  for (uint32_t i = 0; i < uint32_t(c.size); ++i) c.prevRow[i] = 0.0f;
  c.nextRow = 0;
  // Without a graphics device (tools, headless tests) the layer has pixels but no texture.
  if (!g_theGxDevicePtr) return;
  CGxTexFlags flags;
  flags.m_filter = GxTex_Linear;
  flags.m_maxAnisotropy = 1;
  GxTexCreate(uint32_t(c.size), uint32_t(c.size), GxTex_Argb8888, flags, nullptr, FillClouds, &c.texture);
}

void DNCloudsSetDensity(float density) {
  DNClouds& c = s_clouds;
  // An override of 0 counts as none, so it can't be used to ask for an empty sky.
  const float d = c.densityOverride != 0.0f ? c.densityOverride : density;
  const float offset = (1.0f - d) * 255.0f;
  // The light's density is a table value: keep the byte inside its range (not a
  // number: all clouds).
  c.densityOffset = offset >= 255.0f ? 255 : offset > 0.0f ? uint8_t(offset) : 0;
}

void DNCloudsSetDensityOverride(float density) {
  s_clouds.densityOverride = density;
  // Clearing the override passes 0 here and sets the offset to 255 for the moment; the next step
  // puts in the light's density.
  DNCloudsSetDensity(density);
}

void DNCloudsBuildFalloff(float base) {
  DNClouds& c = s_clouds;
  c.falloffBase = base;
  const float s = float(255 - c.densityOffset) / 256.0f;
  s_falloff[0] = 0;
  // Rises steeply, then levels off: with base 0.96 and offset 0, entry 60 is already 232. The base
  // must lie above 0 and not above 1, or the result leaves the byte's range.
  for (int32_t i = 1; i < 256; ++i) s_falloff[i] = uint8_t(255.0f - std::pow(base, float(i) * s) * 255.0f);
}

void DNCloudsSetEnabled(int32_t enabled) { s_clouds.enabled = enabled; }

void DNCloudsStep() {
  DNClouds& c = s_clouds;
  if (!c.enabled) return;
  c.countdown -= DayNightGetState()->elapsed;
  if (c.countdown > 0.0f) return;
  // Set rather than added to, so a long frame leads to one step, not several to catch up.
  c.countdown = 0.1f;
  // The last band is cut to what is left: 128 rows in steps of 50 go 50, 50, 28.
  StepRows(c.nextRow + c.rowsPerStep <= c.size ? c.rowsPerStep : c.size - c.nextRow);
}

void DNCloudsRefreshAll() {
  DNClouds& c = s_clouds;
  c.countdown = 0.0f;
  // Starting at row 0 makes the full count end exactly at the last row, whatever band was due.
  c.nextRow = 0;
  StepRows(c.size);
}

C2Vector DNCloudsTexturePos(const C3Vector& fromCamera) {
  C3Vector v = fromCamera;
  // Moves the origin from the camera to the dome sphere's centre, 0.707 below it, where the angle
  // from straight up is measured.
  v.z += kCos45;
  const float length = v.Mag();
  float a = length > 0.0f ? std::acos(std::fmax(-1.0f, std::fmin(1.0f, v.z / length))) : 0.0f;
  // Directions below the rim are held on it, so rho stays within 0.5.
  if (a > kPi / 4.0f) a = kPi / 4.0f;
  const float rho = a / (kPi / 4.0f) * 0.5f;
  float ux = 0.0f, uy = 0.0f;
  const float flat = std::sqrt(v.x * v.x + v.y * v.y);
  // Straight up there is no sideways direction; ux and uy stay 0 and the result is the centre,
  // (64, 64) at level 0.
  if (flat > 0.00001f) {
    ux = v.x / flat;
    uy = v.y / flat;
  }
  const float size = float(s_clouds.size);
  return C2Vector((ux * rho + 0.5f) * size, (uy * rho + 0.5f) * size);
}

float DNCloudsDensityAt(const C3Vector& point) {
  const DNClouds& c = s_clouds;
  // Before DNCloudsSetLod the density array is empty, and the size test keeps it from being
  // indexed.
  if (!c.enabled || c.size <= 0) return 0.0f;
  const C2Vector t = DNCloudsTexturePos(point - DayNightGetState()->cameraPos);
  // The rim lies at size itself: keep the lookup inside the map.
  const int32_t size = c.size;
  auto clampTexel = [size](float f) {
    int32_t i = int32_t(f);
    return i < 0 ? 0 : i >= size ? size - 1 : i;
  };
  const int32_t u = clampTexel(t.x), v = clampTexel(t.y);
  return float(c.density[uint32_t(v * c.size + u)]) / 255.0f;
}
