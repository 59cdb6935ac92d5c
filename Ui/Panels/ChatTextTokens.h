// Outgoing chat's text rewriting: the target tokens and drunk speech. The chat
// module reaches both through its world table (PanelsInstall fills the entries).
// Main thread only.
#pragma once

#include <cstdint>

// Copies text into out (size > 0, always terminated, cut to fit) with %t, %T, %n
// and %N replaced by the current target's name, or the global string
// TARGET_TOKEN_NOT_FOUND without a target. False when another '%' token was left.
bool ChatExpandTokens(const char* text, char* out, uint32_t size);
// Copies text into out as drunk speech at strength 0..1: an 's' may become "sh" and
// a " ...hic!" may follow, more often the stronger; colour and link escapes are
// copied unchanged. Always terminated, cut to fit.
void SlurDrunkText(const char* text, char* out, uint32_t size, float strength);
