// The specks floating around the camera while it is in a liquid: up to 4000 textured,
// camera-facing quads in a cube centred on the camera, drifting with a slowly changing
// current and wrapping round the cube's faces. One object per world; the world
// creates it, updates it and has it drawn while the camera is in liquid, and the world
// scene switches it on, off and between liquids as the camera's liquid changes.
//
// No allocation after Initialize: the particles live in the object and drawing uses
// the device's stream buffers, at most 666 quads a frame. Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CRandom.h"

class CWaterParticulates {
public:
  static constexpr uint32_t MAX_PARTICLES = 4000;
  static constexpr uint32_t MAX_QUADS = 666;

  struct PARTICLE {
    NQuorrel::C3Vector position;  // relative to the camera
    float size;
  };
  // The device's vertex format 8 (position, colour, texture coordinate).
  struct VERTEX {
    NQuorrel::C3Vector position;
    uint32_t color;
    NQuorrel::C2Vector texCoord;
  };

  // Clears the cloud and the current, takes every particle (density 1), stores size
  // and box, loads the texture, scatters the cloud as ocean specks and picks a current.
  // Stays disabled until the world scene turns it on. random is the client's shared
  // generator; it must outlive the object.
  void Initialize(float size, float boxSize, const char* textureName, NQuorrel::CRandom* random);
  // Releases the texture.
  void Destroy();

  // percent of the 4000 particles in use; outside 0..1 is fatal.
  void SetDensity(float percent);
  void SetSize(float size) { m_size = size; }
  void SetBoxSize(float boxSize) { m_boxSize = boxSize; }
  // Releases the texture and creates textureName's (load errors go to the system
  // messages; a missing file gives the default texture).
  void LoadTexture(const char* textureName);
  // Scatters the particles in use over the cube with sizes of 0.5 to 1.5 times the
  // base size; mode's low two bits become the basic liquid.
  void Randomize(uint32_t mode);

  // The world scene's switch, each frame while the world's particulates flag is set,
  // with the liquid type at the camera (15: none). A new water or ocean type scatters
  // fine specks, a new magma type coarse ones, and both enable the cloud; slime
  // disables it; leaving liquid changes nothing.
  void SelectLiquid(uint32_t liquidType);

  // Follows the camera by elapsedSec of drift (nothing while disabled).
  void Update(const NQuorrel::C3Vector& camera, float elapsedSec);
  // Draws the visible particles under view (nothing while disabled): at most 666 quads,
  // the first in the array first.
  void Render();
  // The quads Render draws under view, written to vertices (4 a quad) and indices (6 a
  // quad); returns the quad count.
  uint32_t BuildQuads(const NQuorrel::C44Matrix& view, VERTEX* vertices, uint16_t* indices) const;

  PARTICLE m_particles[MAX_PARTICLES];
  uint32_t m_count = 0;
  NQuorrel::C3Vector m_lastCamera;
  HTEXTURE m_texture = nullptr;
  bool m_enabled = false;
  float m_size = 0.0f;
  float m_boxSize = 0.0f;
  uint32_t m_mode = 0;
  NQuorrel::C3Vector m_currentDir;
  float m_currentFreq = 0.0f;
  float m_currentPhase = 0.0f;
  float m_currentAmp = 0.0f;

private:
  void NewCurrent();
  NQuorrel::CRandom* m_random = nullptr;
  uint32_t m_liquidType = 15;
};

// The atlas cell particle index shows in mode (0..3).
uint32_t WaterParticleCell(uint32_t mode, uint32_t index);
