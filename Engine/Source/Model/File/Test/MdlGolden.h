// The golden text model and the binary image of the same model, written by hand from
// the two formats' descriptions.
#pragma once

#include <string>
#include <vector>

#include "MdlxTestWriter.h"

// Has to change together with GoldenImage, which holds the same model. Object ids run on across
// the node kinds: bones 0 and 1, helper 2, attachment 3, event 4. The counts in the Model block
// add up to the same five, and so does the number of pivot points, so a new node touches all of
// these. The name in a comment after Parent is only for the reader; the number makes the link.
inline const char* GoldenBody() {
  return "Version {\n"
         "\tFormatVersion 1500,\n"
         "}\n"
         "Model \"Golden\" {\n"
         "\tNumHelpers 1,\n"
         "\tNumBones 2,\n"
         "\tNumAttachments 1,\n"
         "\tNumEvents 1,\n"
         "\tMinimumExtent { -1, -2, -3 },\n"
         "\tMaximumExtent { 1, 2, 3 },\n"
         "\tBoundsRadius 4.5,\n"
         "\tGroundTrack { Pitch, Yaw },\n"
         "\tAlwaysAnimate,\n"
         "}\n"
         "Sequences 1 {\n"
         "\tAnim \"Stand\" {\n"
         "\t\tInterval { 0, 900 },\n"
         "\t\tNonLooping,\n"
         "\t\tMoveSpeed 150,\n"
         "\t\tFrequency 0.25,\n"
         "\t\tReplay { 2, 5 },\n"
         "\t\tBlendTime 150,\n"
         "\t\tMinimumExtent { -1, -1, 0 },\n"
         "\t\tMaximumExtent { 1, 1, 2 },\n"
         "\t\tBoundsRadius 4.5,\n"
         "\t}\n"
         "}\n"
         "GlobalSequences 1 {\n"
         "\tDuration 1000,\n"
         "}\n"
         "Textures 1 {\n"
         "\tBitmap {\n"
         "\t\tImage \"Textures\\Skin.qep\",\n"
         "\t\tReplaceableId 3,\n"
         "\t\tWrapWidth,\n"
         "\t}\n"
         "}\n"
         "TextureAnims 1 {\n"
         "\tTVertexAnim {\n"
         "\t\tTranslation 1 {\n"
         "\t\t\tLinear,\n"
         "\t\t\t0: { 0.5, 0, 0 },\n"
         "\t\t}\n"
         "\t\tRotation 1 {\n"
         "\t\t\tDontInterp,\n"
         "\t\t\t0: { 0, 0, 0, 1 },\n"
         "\t\t}\n"
         "\t}\n"
         "}\n"
         "Bone \"Root\" {\n"
         "\tObjectId 0,\n"
         "\tGeosetId 0,\n"
         "\tGeosetAnimId 0,\n"
         "\tTranslation 2 {\n"
         "\t\tLinear,\n"
         "\t\t0: { 0, 0, 0 },\n"
         "\t\t100: { 1, 2, 3 },\n"
         "\t}\n"
         "\tRotation 1 {\n"
         "\t\tHermite,\n"
         "\t\tGlobalSeqId 0,\n"
         "\t\t0: { 0, 0, 0.5, 0.866025 },\n"
         "\t\t\tInTan { 0, 0, 0.5, 0.866025 },\n"
         "\t\t\tOutTan { 0, 0, 0.5, 0.866025 },\n"
         "\t}\n"
         "}\n"
         "Bone \"Arm\" {\n"
         "\tObjectId 1,\n"
         "\tParent 0,\t// \"Root\"\n"
         "\tBillboarded,\n"
         "\tGeosetId Multiple,\n"
         "\tGeosetAnimId None,\n"
         "}\n"
         "Helper \"Helper\" {\n"
         "\tObjectId 2,\n"
         "\tDontInherit { Translation, Rotation },\n"
         "}\n"
         "Attachment \"Hand\" {\n"
         "\tObjectId 3,\n"
         "\tParent 0,\t// \"Root\"\n"
         "\tPath \"Weapon.mdx\",\n"
         "\tVisibility 1 {\n"
         "\t\tDontInterp,\n"
         "\t\t0: 1,\n"
         "\t}\n"
         "\tAttachmentID 4,\n"
         "}\n"
         "PivotPoints 5 {\n"
         "\t{ 0, 0.5, 0 },\n"
         "\t{ 1, 0.5, -1 },\n"
         "\t{ 2, 0.5, -2 },\n"
         "\t{ 3, 0.5, -3 },\n"
         "\t{ 4, 0.5, -4 },\n"
         "}\n"
         "Camera \"Portrait\" {\n"
         "\tPosition { 100, 0, 50 },\n"
         "\tRotation 1 {\n"
         "\t\tDontInterp,\n"
         "\t\t0: 0.5,\n"
         "\t}\n"
         "\tFieldOfView 0.75,\n"
         "\tFarClip 1000,\n"
         "\tNearClip 8,\n"
         "\tTarget {\n"
         "\t\tPosition { 0, 0, 40 },\n"
         "\t}\n"
         "}\n"
         "EventObject \"SNDxFOOT\" {\n"
         "\tObjectId 4,\n"
         "\tParent 0,\t// \"Root\"\n"
         "\tEventTrack 2 {\n"
         "\t\t100,\n"
         "\t\t600,\n"
         "\t}\n"
         "}\n"
         "Collision {\n"
         "\tVertices 3 {\n"
         "\t\t{ 0, 0, 0 },\n"
         "\t\t{ 1, 0, 0 },\n"
         "\t\t{ 0, 1, 0 },\n"
         "\t}\n"
         "\tTriangles 1 {\n"
         "\t\t{ 0, 1, 2 },\n"
         "\t}\n"
         "\tNormals 1 {\n"
         "\t\t{ 0, 0, 1 },\n"
         "\t}\n"
         "}\n";
}

// The two leading comment lines stay out of GoldenBody, so text can be checked against the body
// alone, without the version and export stamps.
inline std::string GoldenText() {
  return std::string("// MDLFile version\tAug 23 2004 18:13:19\n// Exported on Mon Jan  1 00:00:00 2024\n") +
         GoldenBody();
}

// Sections follow the order of the blocks in GoldenBody, with both Bone blocks in a single section
// headed by their count.
inline std::vector<uint8_t> GoldenImage() {
  // With 0.5 as the z part this makes a unit quaternion, 0.25 + 0.75 = 1. The text shows 0.866025
  // because %g prints six significant digits.
  const float w = 0.8660254f;
  MdlxTestWriter x;
  x.BeginSection("VERS");
  x.U32(1500);
  x.EndSection();
  x.BeginSection("MODL");
  x.Name("Golden", 80);
  x.Name("", 260);
  // The binary form puts the radius before the two corners, the text after them; the sequence
  // below does the same.
  x.F32(4.5f);
  x.Vec(-1, -2, -3);
  x.Vec(1, 2, 3);
  x.U8(5);
  x.U32(5);
  x.EndSection();
  x.BeginSection("SEQS");
  x.U32(1);
  x.Name("Stand", 80);
  x.U32(0);
  x.U32(900);
  x.F32(150);
  // NonLooping in the text is flag 1 here, stored between the move speed and the bounds.
  x.U32(1);
  x.F32(4.5f);
  x.Vec(-1, -1, 0);
  x.Vec(1, 1, 2);
  x.F32(0.25f);
  x.U32(2);
  x.U32(5);
  x.U32(150);
  x.EndSection();
  x.BeginSection("GLBS");
  // No count comes first, unlike in SEQS or BONE: a duration takes 4 bytes, so the section's size
  // gives the number. TEXS and PIVT have none either.
  x.U32(1000);
  x.EndSection();
  x.BeginSection("TEXS");
  x.U32(3);
  x.Name("Textures\\Skin.qep", 260);
  x.U32(1);
  x.EndSection();
  x.BeginSection("TXAN");
  x.U32(1);
  x.BeginRecord();
  // The arguments after the tag are the interpolation, the global sequence (-1 for none), the key
  // times, the values run together and the floats in each value.
  x.FloatTrack("KTAT", 1, -1, {0}, {0.5f, 0, 0}, 3);
  x.QuatTrack("KTAR", 0, -1, {0}, {0, 0, 0, 1});
  x.EndRecord();
  x.EndSection();
  x.BeginSection("BONE");
  x.U32(2);
  x.BeginRecord();
  x.Name("Root", 80);
  x.U32(0);
  x.I32(-1);
  x.U32(0x80);
  // Two keys of three floats: (0, 0, 0) at time 0 and (1, 2, 3) at time 100.
  x.FloatTrack("KGTR", 1, -1, {0, 100}, {0, 0, 0, 1, 2, 3}, 3);
  // Kind 2 is Hermite, so the single key needs twelve floats: the value, then the in tangent, then
  // the out tangent. The 0 before the times is global sequence 0.
  x.QuatTrack("KGRT", 2, 0, {0}, {0, 0, 0.5f, w, 0, 0, 0.5f, w, 0, 0, 0.5f, w});
  x.EndRecord();
  // The geoset and geoset animation ids come after the end of the record, not inside it.
  x.I32(0);
  x.I32(0);
  // 0x88 is the bone bit 0x80 plus 0x8 for billboarded; the 0 before it is the parent, "Root".
  x.GenObject("Arm", 1, 0, 0x88);
  // Both ids are -1, yet the text spells the first Multiple and the second None.
  x.I32(-1);
  x.I32(-1);
  x.EndSection();
  x.BeginSection("HELP");
  x.U32(1);
  // 0x5 is 0x1 plus 0x4, translation and rotation not inherited; a helper adds no kind bit.
  x.GenObject("Helper", 2, -1, 0x5);
  x.EndSection();
  x.BeginSection("ATCH");
  x.U32(1);
  x.U32(4);
  x.BeginRecord();
  x.GenObject("Hand", 3, 0, 0x400);
  x.U32(4);
  x.U8(0);
  x.Name("Weapon.mdx", 260);
  x.FloatTrack("KVIS", 0, -1, {0}, {1}, 1);
  x.EndRecord();
  x.EndSection();
  x.BeginSection("PIVT");
  // The sign is applied to the integer, so the first pivot gets a plain 0. Negating the float
  // would give -0, which %g prints as "-0" and the text does not have.
  for (int i = 0; i < 5; ++i) x.Vec(float(i), 0.5f, float(-i));
  x.EndSection();
  x.BeginSection("CAMS");
  x.U32(1);
  x.BeginRecord();
  x.Name("Portrait", 80);
  x.Vec(100, 0, 50);
  x.F32(0.75f);
  x.F32(1000);
  x.F32(8);
  x.Vec(0, 0, 40);
  x.FloatTrack("KCRL", 0, -1, {0}, {0.5f}, 1);
  x.EndRecord();
  x.EndSection();
  x.BeginSection("EVTS");
  x.U32(1);
  x.BeginRecord();
  x.GenObject("SNDxFOOT", 4, 0, 0x200);
  x.Tag("KEVT");
  x.U32(2);
  // The event track's global sequence, -1 for none, stands between the key count and the times.
  x.I32(-1);
  x.U32(100);
  x.U32(600);
  x.EndRecord();
  x.EndSection();
  x.BeginSection("CLID");
  x.Tag("VRTX");
  x.U32(3);
  x.Vec(0, 0, 0);
  x.Vec(1, 0, 0);
  x.Vec(0, 1, 0);
  x.Tag("TRI ");
  // Counts indices, not triangles: the text says Triangles 1 for these same three.
  x.U32(3);
  x.U16(0);
  x.U16(1);
  x.U16(2);
  x.Tag("NRMS");
  x.U32(1);
  x.Vec(0, 0, 1);
  x.EndSection();
  return x.Bytes();
}
