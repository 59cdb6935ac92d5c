// Between casting and targeting mode: the placement preview of a spell that
// creates a game object. Main thread only.
#pragma once

class CGPlayer_C;
struct SpellRec;

// Resets the facing and, for a spell whose effect creates a game object, asks for
// the object's record and shows its model at the caster once the record is there.
// A preview still shown is released first.
void SpellTargetingBeginPreview(CGPlayer_C* caster, const SpellRec* spell);
void SpellTargetingReleasePreview();
