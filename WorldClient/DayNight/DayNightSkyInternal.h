// The sky's objects, shared by their per-frame steps and their drawing: the dome, the
// three celestial discs, the stars, the two glares and the override skies.
//
// Threads: main thread only.
#pragma once

#include <cstdint>

#include "BTPLHash.h"
#include "Base/Base.h"
#include "DayNight.h"
#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CImVector.h"

#define DN_DOME_VERTICES 168
#define DN_DOME_INDICES 300
#define DN_QUAD_VERTICES 6
#define DN_QUAD_INDICES 8

struct DNSkyDome {
  NQuorrel::C3Vector positions[DN_DOME_VERTICES];
  NQuorrel::CImVector colors[DN_DOME_VERTICES];
  uint16_t indices[DN_DOME_INDICES] = {};
  uint16_t segments = 24;
  uint16_t vertexCount = 0;
  uint16_t indexCount = 0;
};

struct DNCelestial {
  NQuorrel::C3Vector position;
  NQuorrel::CImVector color;
  HTEXTURE texture = nullptr;
  float size = 0.0f;
  float scale = 1.0f;
  float period = 0.0f;  // days: the second moon's orbit
};

struct DNStars {
  HMODEL model = nullptr;
  NQuorrel::CImVector color;  // alpha: the stars' visibility
  NQuorrel::C3Vector position;
};

// The disc geometry one frame draws: positions, texture coordinates, colours, a strip.
struct DNCelestialQuad {
  NQuorrel::C3Vector positions[DN_QUAD_VERTICES];
  NQuorrel::C2Vector texCoords[DN_QUAD_VERTICES];
  NQuorrel::CImVector colors[DN_QUAD_VERTICES];
  uint16_t indices[DN_QUAD_INDICES] = {};
  uint32_t vertexCount = 0;
  uint32_t indexCount = 0;
};

class GlareBase {
public:
  virtual ~GlareBase() = default;
  virtual void Update(float elapsed) = 0;
  virtual void Render() = 0;
  virtual bool IsUnoccluded() = 0;
};

class DNGlare : public GlareBase {
public:
  void Update(float elapsed) override;
  void Render() override;
  bool IsUnoccluded() override;
  virtual float GetCloudFactor() = 0;
  // Nothing of the world between the camera and the glare. The update asks this
  // rather than IsUnoccluded, whose answer for a glare of no intensity would keep an
  // unseen glare unseen for ever.
  bool SegmentClear() const;

  int32_t enabled = 0;
  NQuorrel::C3Vector position;
  NQuorrel::CImVector color;
  HTEXTURE texture = nullptr;
  float baseScale = 1.0f;
  float size = 0.0f;
  float fadeSpeed = 1.0f;
  float visibility = 0.0f;
  float target = 0.0f;
  const DNCurvePoint* dayCurve = nullptr;  // four points
  float edgeSize = 0.0f;
  float centreSize = 0.0f;
  float viewThreshold = 0.7f;
  float edgeAlpha = 0.0f;
  float centreAlpha = 1.0f;
};

class DNSunGlare : public DNGlare {
public:
  float GetCloudFactor() override;
};

class DNMoonGlare : public DNGlare {
public:
  float GetCloudFactor() override;
};

struct DNOverrideSky : TSHashObject<DNOverrideSky, HASHKEY_STRI> {
  HMODEL model = nullptr;
};

struct DNSky {
  DNSky();
  DNSkyDome dome;
  DNCelestial sun;
  DNCelestial moon;
  DNCelestial moon2;
  DNStars stars;
  DNSunGlare sunGlare;
  DNMoonGlare moonGlare;
  int32_t glareSwitch = 0;  // gates every glare's Render and IsUnoccluded
  TSHashTable<DNOverrideSky, HASHKEY_STRI> overrideSkies;
};

DNSky& DayNightSky();
void DNSkyBuildDome(float radius);
// The disc's geometry for this frame (no vertex: nothing to draw).
void DNCelestialBuildQuad(const DNCelestial& disc, DNCelestialQuad* quad);
// A rotation whose first axis points along d; a vertical d takes x as its second
// axis. Fatal for a direction not longer than 1.1920929e-7.
void MakeBillboardMatrix(const NQuorrel::C3Vector& d, NQuorrel::C44Matrix* m);
// Where the clouds take their light from.
NQuorrel::C3Vector DayNightSunPosition();
NQuorrel::C3Vector DayNightMoonPosition();

// The dome, or with lowestRing false all but its lowest ring (the horizon ring joined
// to the point below), for a caller that has cleared to that ring's colour.
void DrawSkyDome(const DNSkyDome& dome, bool lowestRing);
// The colour every vertex of the dome's lowest ring has, or false when they differ.
bool DNSkyDomeLowestRingColor(const DNSkyDome& dome, NQuorrel::CImVector* color);
void DrawStars(const DNStars& stars);
void DrawCelestialDisc(const DNCelestial& disc);
// The cloud layer, or with transparentRings false all but its outer rings where every
// vertex is transparent (they change no pixel).
void DrawClouds(bool transparentRings);
