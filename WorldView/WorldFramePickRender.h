// What the world calls of the world frame for each client object: its drawing
// step and its collision in the world's segment queries. Main thread only.
#pragma once

#include <cstdint>

class CGWorldFrame;

// The drawing step of one client object the world scene sees in a pass: its model
// is brought up to date (loaded checks, animation, position, the frame's update),
// placed at the object's world matrix relative to the camera, recorded as one of
// the frame's picking candidates and added to the scene, with the object's own
// steps between. A missing, disabled or not yet drawable object, or one without a
// model, is left. Without a frame the model is drawn unrecorded. Returns 1.
int32_t ObjectRenderCallback(CGWorldFrame* frame, uint32_t pass, uint64_t guid);

// The world's visibility report of one object (its GUID in the first two owner
// values): an object seen this frame (state 1) is drawn for the current world
// frame. The world's object-visibility entry while the world frame shows.
void WorldFrameObjectVisible(uint32_t state, const uint32_t ownerValues[3]);

// The world's entity query the program registers at start-up: the world's segment and
// facet queries ask the objects' collision (ObjectCollisionCallback) for the object
// whose GUID the first two owner values hold.
struct CEntityQueryRecord;
bool WorldViewEntityQuery(uint32_t v0, uint32_t v1, uint32_t v2, CEntityQueryRecord* record, uint32_t flags);
