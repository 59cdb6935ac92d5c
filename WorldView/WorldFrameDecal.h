// The ground decal's patch: what the world frame's decal and its tests share.
#pragma once

#include "Quorrel/C3Vector.h"
#include "Quorrel/CAaBox.h"

// A spell without a radius still shows a patch this wide (yards from the centre).
constexpr float kWorldFrameDecalDefaultRadius = 1.388889f;
// The largest radius shown.
constexpr float kWorldFrameDecalMaxRadius = 20.0f;

// The box the patch covers: radius around the centre across, 2 yards up and down.
NQuorrel::CAaBox WorldFrameDecalBox(const NQuorrel::C3Vector& centre, float radius);
