// Area shard effects: a circle on the ground filled with short-lived shard models
// falling at random places and moments (area spells whose kit asks for one), drawn
// through a world doodad's render callback. Objects and shards are recycled on free
// lists; a stopped object ends by itself when its last shard is gone. Main thread
// only.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"

class CMapDoodadDef;

// The area models a kit's parameter chooses from.
#define QUILLMAR_NUM_MODELS 6u

class QuillmarObject : public TSLinkedNode<QuillmarObject> {
public:
  struct Shard : public TSLinkedNode<Shard> {
    NQuorrel::C3Vector point;
    HMODEL model;
    uint32_t startTime;  // world time, ms
  };

  void Init(const NQuorrel::C3Vector& centre, float radius, uint32_t modelIndex, float rate);
  // Returns false once the object has ended (it is back on the free list).
  bool Update();
  void ReleaseShards();

  HMODEL m_shardModel = nullptr;
  CMapDoodadDef* m_doodad = nullptr;
  NQuorrel::C3Vector m_centre;
  float m_radius = 0.0f;
  float m_accumulator = 0.0f;  // fractional shards owed
  float m_rate = 0.0f;         // shards per second
  uint8_t m_stopping = 0;
  TSList<Shard> m_shards;
};

// A shard object at the point; null for a model index outside the six area models.
QuillmarObject* QuillmarObjectCreate(const NQuorrel::C3Vector& point, float radius, uint32_t modelIndex, float rate);
// The object stops spawning and ends with its last shard; the reference is cleared.
void QuillmarObjectStop(QuillmarObject** object);
// Every shard object updated (once per frame), and all of them gone with their
// doodads (world leave, before the map goes; shutdown).
void QuillmarObjectsUpdate();
void QuillmarObjectsDestroyAll();
// The recycled objects and shards back to the heap (shutdown).
void QuillmarObjectsFreeUnused();
uint32_t QuillmarObjectActiveCount();

// The world scene's drawing of an object's doodad, and the shards' model events.
void QuillmarObjectRenderCallback(void* user, const NQuorrel::C44Matrix& world);
void QuillmarShardOnModelEvent(const char* event, const NQuorrel::C3Vector& position, void* user, int32_t sinceKey);
