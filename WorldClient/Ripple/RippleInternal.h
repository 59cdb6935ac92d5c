// What the ripple start-up, ageing and drawing share.
#pragma once

#include "BTPLArray.h"
#include "BTPLList.h"
#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "RippleRecord.h"

struct RippleActiveLink {
  static TSLink<Water0Ripple>* Link(Water0Ripple* r, int32_t) { return &r->activeLink; }
};
struct RippleKindLink {
  static TSLink<Water0Ripple>* Link(Water0Ripple* r, int32_t) { return &r->kindLink; }
};
typedef TSList<Water0Ripple, RippleActiveLink> RippleList;
typedef TSList<Water0Ripple, RippleKindLink> RippleKindList;

extern TSFixedArray<Water0Ripple> g_ripples;
extern HTEXTURE g_rippleTextures[RIPPLE_KINDS];
// Live ripples in the order they were last started.
extern RippleList g_liveRipples;

// Replaces vertices with the corners of the liquid triangles within radius of centre
// (and a yard above and below it), world coordinates.
void RippleCollectSurface(const NQuorrel::C3Vector& centre, float radius,
                          TSGrowableArray<NQuorrel::C3Vector>* vertices);
// One frame of dt seconds at world time now: false once the ripple is over.
bool RippleAge(Water0Ripple* ripple, float now, float dt);
