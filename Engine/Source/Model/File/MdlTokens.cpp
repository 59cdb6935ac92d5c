/*
 * Translates between token numbers and their text, and keeps track of which keys a block may, must
 * or did contain. Numbers below MDLTOK_FIRST_TOKEN stand for single characters and take their text
 * from a table filled on first use; higher ones index a fixed table directly. The reverse lookup
 * searches a sorted view of that same table, so both directions share one list of words. A TSet is
 * used in a fixed order: Add registers the keys, Mark records each one met, and Found and
 * CheckRequired are asked once the block has been read.
 */
#include "Model/File/MdlTokens.h"

#include <algorithm>
#include <cstring>

#include "Base/Status.h"
#include "Model/File/MdlLexer.h"
#include "SErr.h"

namespace {

struct TOKENTEXT {
  uint32_t token;
  const char* text;
};

// Entries must stay in token order without gaps, because MDLTokenText finds a row by subtracting
// MDLTOK_FIRST_TOKEN: token 268 is row 12, "Bone". The first three rows describe kinds of literal
// for messages and are kept out of the keyword search. Adding a row also changes the sizes 227 and
// 224.
const TOKENTEXT s_tokentext[227] = {
    {256, "Literal Long"},
    {257, "Literal Float"},
    {258, "Literal String"},
    {259, "Version"},
    {260, "Model"},
    {261, "Sequences"},
    {262, "GlobalSequences"},
    {263, "TextureAnims"},
    {264, "Textures"},
    {265, "Materials"},
    {266, "Geoset"},
    {267, "GeosetAnim"},
    {268, "Bone"},
    {269, "Mesh"},
    {270, "Light"},
    {271, "Helper"},
    {272, "Attachment"},
    {273, "PivotPoints"},
    {274, "ParticleEmitter"},
    {275, "ParticleEmitter2"},
    {276, "Camera"},
    {277, "EventObject"},
    {278, "HitTestShape"},
    {279, "CollisionShape"},
    {280, "RibbonEmitter"},
    {281, "Collision"},
    {282, "Additive"},
    {283, "AddAlpha"},
    {284, "Alpha"},
    {285, "AlphaKey"},
    {286, "AlwaysAnimate"},
    {287, "AmbColor"},
    {288, "AmbIntensity"},
    {289, "Ambient"},
    {290, "Anim"},
    {291, "AnimationFile"},
    {292, "AttachmentID"},
    {293, "Attenuation"},
    {294, "AttenuationStart"},
    {295, "AttenuationEnd"},
    {296, "Batches"},
    {297, "Bezier"},
    {298, "Billboarded"},
    {299, "BillboardedLockX"},
    {300, "BillboardedLockY"},
    {301, "BillboardedLockZ"},
    {302, "Bitmap"},
    {303, "Blend"},
    {304, "BlendColors"},
    {305, "BlendTime"},
    {306, "BoneIndices"},
    {307, "BoneWeights"},
    {308, "Both"},
    {309, "BoundsRadius"},
    {310, "Box"},
    {311, "Color"},
    {312, "Columns"},
    {313, "ComponentSkin"},
    {314, "Connect"},
    {315, "ConstantColor"},
    {316, "CoordId"},
    {317, "Cylinder"},
    {318, "DecayUVAnim"},
    {319, "Directional"},
    {320, "DontInherit"},
    {321, "DontInterp"},
    {322, "Drag"},
    {323, "Duplicates"},
    {324, "Duration"},
    {325, "EmissionRate"},
    {326, "EmitterUsesMDL"},
    {327, "EmitterUsesTGA"},
    {328, "EventTrack"},
    {329, "FarClip"},
    {330, "FieldOfView"},
    {331, "FilterMode"},
    {332, "FormatVersion"},
    {333, "FPS"},
    {334, "Frequency"},
    {335, "FullResolution"},
    {336, "GeosetId"},
    {337, "GeosetAnimId"},
    {338, "GlobalSeqId"},
    {339, "Gravity"},
    {340, "GroundTrack"},
    {341, "Group"},
    {342, "Groups"},
    {343, "Head"},
    {344, "Height"},
    {345, "HeightAbove"},
    {346, "HeightBelow"},
    {347, "Hermite"},
    {348, "Image"},
    {349, "InitVelocity"},
    {350, "InTan"},
    {351, "Intensity"},
    {352, "Interval"},
    {353, "Latitude"},
    {354, "Longitude"},
    {355, "Layer"},
    {356, "Length"},
    {357, "LifeSpan"},
    {358, "LifeSpanUVAnim"},
    {359, "Linear"},
    {360, "Lines"},
    {361, "LineEmitter"},
    {362, "LineLoop"},
    {363, "LineStrip"},
    {364, "Material"},
    {365, "MaterialID"},
    {366, "Matrices"},
    {367, "MaximumDistance"},
    {368, "MaximumExtent"},
    {369, "MinimumDistance"},
    {370, "MinimumExtent"},
    {371, "ModelSpace"},
    {372, "Modulate"},
    {373, "Modulate2x"},
    {374, "MoveSpeed"},
    {375, "Multiple"},
    {376, "NearClip"},
    {377, "NoDepthTest"},
    {378, "NoDepthSet"},
    {379, "NoFallback"},
    {380, "None"},
    {381, "NonLooping"},
    {382, "Normals"},
    {383, "NumAttachments"},
    {384, "NumBones"},
    {385, "NumEvents"},
    {386, "NumGeosets"},
    {387, "NumGeosetAnims"},
    {388, "NumHelpers"},
    {389, "NumLights"},
    {390, "NumMeshes"},
    {391, "NumParticleEmitters"},
    {392, "NumParticleEmitters2"},
    {393, "NumRibbonEmitters"},
    {394, "ObjectId"},
    {395, "Omnidirectional"},
    {396, "Opacity"},
    {397, "OutTan"},
    {398, "Parent"},
    {399, "Particle"},
    {400, "Particle0XKill"},
    {401, "ParticleExtrude"},
    {402, "ParticleFollow"},
    {403, "ParticleFollowParams"},
    {404, "ParticleInheritScale"},
    {405, "ParticleIVelLin"},
    {406, "ParticleIVelScale"},
    {407, "ParticleGeometryMdl"},
    {408, "ParticleProject"},
    {409, "ParticleRecursionMdl"},
    {410, "ParticleRotation"},
    {411, "ParticleScaling"},
    {412, "ParticleTumble"},
    {413, "ParticleTumbleR"},
    {414, "ParticleTwinkleOnOff"},
    {415, "ParticleTwinkleScale"},
    {416, "ParticleXYQuads"},
    {417, "ParticleZSource"},
    {418, "ParticleZVelOnly"},
    {419, "Path"},
    {420, "Pitch"},
    {421, "Plane"},
    {422, "Points"},
    {423, "Polygons"},
    {424, "Position"},
    {425, "PriorityPlane"},
    {426, "Project"},
    {427, "Project2D"},
    {428, "Quads"},
    {429, "QuadStrip"},
    {430, "ReplaceableId"},
    {431, "Replay"},
    {432, "Roll"},
    {433, "Rotation"},
    {434, "Rows"},
    {435, "Scaling"},
    {436, "SegmentColor"},
    {437, "SelectionGroup"},
    {438, "ShaderSkin"},
    {439, "Sphere"},
    {440, "SphereEnvMap"},
    {441, "Spline"},
    {442, "SortPrimsFarZ"},
    {443, "SortPrimsNearZ"},
    {444, "Speed"},
    {445, "Squirt"},
    {446, "static"},
    {447, "Tail"},
    {448, "TailGrows"},
    {449, "TailLength"},
    {450, "TailDecayUVAnim"},
    {451, "TailUVAnim"},
    {452, "Target"},
    {453, "TeamColor"},
    {454, "TextureID"},
    {455, "TextureSlot"},
    {456, "TFaces"},
    {457, "Time"},
    {458, "Translation"},
    {459, "Transparent"},
    {460, "Triangles"},
    {461, "TriangleFan"},
    {462, "TriangleStrip"},
    {463, "TVertexAnim"},
    {464, "TVertexAnimId"},
    {465, "TVertices"},
    {466, "TwoSided"},
    {467, "Type"},
    {468, "Unfogged"},
    {469, "Unselectable"},
    {470, "Unshaded"},
    {471, "Variation"},
    {472, "Vertex"},
    {473, "VertexCount"},
    {474, "VertexGroup"},
    {475, "Vertices"},
    {476, "Visibility"},
    {477, "Width"},
    {478, "Wind"},
    {479, "WrapHeight"},
    {480, "WrapWidth"},
    {481, "Yaw"},
    {482, "Unknown"},
};

// Each row is a one-character string with its terminator, so a character token can be returned as
// ordinary text.
char s_chars[256][2];
bool s_charsFilled = false;

}  // namespace

// Running this again writes the same bytes, so a repeated call changes nothing.
void MDLTokenFillCharTexts() {
  for (int i = 0; i < 256; ++i) {
    s_chars[i][0] = char(i);
    s_chars[i][1] = 0;
  }
  s_charsFilled = true;
}

// The returned pointer refers to static storage, so callers neither free it nor need to copy it.
// Every number gives some text and never null.
const char* MDLTokenText(int32_t token) {
  if (token >= 0 && token < MDLTOK_FIRST_TOKEN) {
    // The flag is tested on each character lookup, so callers need not fill the table beforehand.
    if (!s_charsFilled) MDLTokenFillCharTexts();
    return s_chars[token];
  }
  // Numbers outside the table are folded onto MDLTOK_UNKNOWN before the subtraction, which keeps
  // the index within the array. Both -1 and a number past the end come out as "Unknown".
  if (token > MDLTOK_UNKNOWN || token < 0) token = MDLTOK_UNKNOWN;
  // Catches a row that was inserted or moved without renumbering, which would otherwise pair
  // tokens with the wrong words.
  BRASK_ASSERT(s_tokentext[token - MDLTOK_FIRST_TOKEN].token == uint32_t(token));
  return s_tokentext[token - MDLTOK_FIRST_TOKEN].text;
}

// The match is exact and case-sensitive: "Bone" gives 268, while "bone" gives MDLTOK_UNKNOWN.
int32_t MDLTokenFromKeyword(const char* word) {
  // Keywords sorted once by text, searched by halving.
  static const TOKENTEXT* s_sorted[224];
  // The initializer of a function-level static runs once, on the first call, so the sort is paid
  // for a single time. Pointers are sorted rather than the rows, because MDLTokenText relies on
  // the original order.
  static bool s_ready = [] {
    // Starting at row 3 skips the three literal descriptions, which leaves 227 - 3 = 224 words.
    for (int i = 0; i < 224; ++i) s_sorted[i] = &s_tokentext[3 + i];
    std::sort(s_sorted, s_sorted + 224,
              [](const TOKENTEXT* a, const TOKENTEXT* b) { return std::strcmp(a->text, b->text) < 0; });
    return true;
  }();
  (void)s_ready;
  // The comparison must be the same strcmp order used for sorting, or the halving would miss
  // words.
  const TOKENTEXT* const* at = std::lower_bound(
      s_sorted, s_sorted + 224, word, [](const TOKENTEXT* a, const char* w) { return std::strcmp(a->text, w) < 0; });
  // lower_bound gives the first word not less than the one sought, so equality still has to be
  // tested: "Bon" lands on "Bone" and is rejected. The end test comes first because a word after
  // all others has no entry to read.
  if (at != s_sorted + 224 && std::strcmp((*at)->text, word) == 0) return int32_t((*at)->token);
  return MDLTOK_UNKNOWN;
}

void TSet::Add(int32_t token, bool required, bool repeatable) {
  // A set holds at most 64 keys. Adding a key twice is not detected, and the later entry would
  // never be reached, since Mark and Found stop at the first match.
  BRASK_ASSERT(m_count != 64);
  m_entries[m_count++] = Entry{token, required, repeatable, 0};
}

// Returns false just for a repeat of a key that is not repeatable. An unregistered token returns
// true and leaves no trace, so rejecting it is up to the caller's own handling.
bool TSet::Mark(int32_t token) {
  for (uint32_t i = 0; i < m_count; ++i) {
    if (m_entries[i].token != token) continue;
    if (m_entries[i].found && !m_entries[i].repeatable) return false;
    m_entries[i].found = 1;
    return true;
  }
  return true;
}

bool TSet::Found(int32_t token) const {
  for (uint32_t i = 0; i < m_count; ++i)
    if (m_entries[i].token == token) return m_entries[i].found != 0;
  // Asking about a key that was never added is a programming error, distinct from a key that was
  // added but not met, which returns false above.
  BRASK_ASSERTF(false, "TSet::Found: found unregistered token 0x%x", token);
  return false;
}

// Adds one error for each required key not met, so a single pass reports them all. The return
// value is the number of registered keys, not of missing ones; the camera and collision parsers
// ignore it and ask p.Failed() instead.
uint32_t TSet::CheckRequired(CStatus* status) const {
  BRASK_ASSERT(status);
  for (uint32_t i = 0; i < m_count; ++i)
    if (m_entries[i].required && !m_entries[i].found)
      status->Add(3, "Error: Expected \"%s\"\n", MDLTokenText(m_entries[i].token));
  return m_count;
}
