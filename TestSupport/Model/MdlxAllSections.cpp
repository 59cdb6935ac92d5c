// The all-sections fixture: every section of the binary form with values that are
// exact in binary floating point, ids positional in file order. A value that also has
// a track keeps its default, as the text form carries only one of the two.
#include "MdlxTestWriter.h"

namespace {

// A generic object record with a translation, a rotation and a scaling track.
void AnimatedGenObject(MdlxTestWriter& out, const char* name, uint32_t id, int32_t parent, uint32_t flags) {
  // The size word has to cover the tracks too, so GenObject with its fixed 96 cannot be used. Here
  // the record comes to 220 bytes: 96 for the object, then 48, 44 and 32 for the three tracks.
  out.BeginRecord();
  out.Name(name, 80);
  out.U32(id);
  out.I32(parent);
  out.U32(flags);
  out.FloatTrack("KGTR", 1, -1, {0, 100}, {0, 0, 0, 1, 2, 3}, 3);
  // Rotations whose w prints and reads back exactly through the text form.
  const float w = 0.8660254f;
  // Kind 2 keeps a value and two tangents per key, so this one time needs three quaternions,
  // twelve floats.
  out.QuatTrack("KGRT", 2, 0, {0}, {0, 0, 0.5f, w, 0.5f, 0, 0, w, 0, 0.5f, 0, w});
  out.FloatTrack("KGSC", 0, -1, {50}, {1, 1, 1}, 3);
  out.EndRecord();
}

}  // namespace

// Counts, ids and inner sizes are typed by hand and nothing checks them against what follows.
// Inserting an object shifts the ids after it, the parents that refer to them and the object total
// in MODL.
std::vector<uint8_t> MdlxAllSectionsFixture() {
  MdlxTestWriter w;
  w.BeginSection("VERS");
  w.U32(1500);
  w.EndSection();

  w.BeginSection("MODL");
  w.Name("Everything", 80);
  w.Name("", 260);
  w.F32(10.5f);
  w.Vec(-1, -2, -3);
  w.Vec(1, 2, 3);
  w.U8(1);
  // Ids 0 (Root) to 10 (Head).
  w.U32(11);  // object table entries
  w.EndSection();

  w.BeginSection("SEQS");
  w.U32(2);
  for (int i = 0; i < 2; ++i) {
    w.Name(i ? "Walk" : "Stand", 80);
    // The two records get 0 and 900, then 1000 and 1900, so their ranges do not overlap.
    w.U32(1000 * i);
    w.U32(1000 * i + 900);
    w.F32(i ? 150.0f : 0.0f);
    w.U32(uint32_t(i));
    w.F32(4.5f);
    w.Vec(-1, -1, 0);
    w.Vec(1, 1, 2);
    w.F32(0.25f);
    w.U32(2);
    w.U32(5);
    w.U32(150);
  }
  w.EndSection();

  // No count is written; the payload of 8 bytes implies two entries. Tracks refer to them by
  // index: KGRT above uses 0, KTAS below uses 1, and -1 means none.
  w.BeginSection("GLBS");
  w.U32(1000);
  w.U32(2500);
  w.EndSection();

  w.BeginSection("MTLS");
  w.U32(2);
  w.U32(1);
  w.BeginRecord();
  w.I32(-1);
  // The layer count must match the records nested before the material closes, here two. Each
  // layer's size word is filled in first, and the material's then includes both.
  w.U32(2);
  w.BeginRecord();
  w.U32(2);     // filter mode
  w.U32(0x11);  // flags
  w.U32(0);     // texture id
  w.I32(0);     // texture animation
  w.U32(1);     // coordinate set
  w.F32(1);     // animated below
  w.FloatTrack("KMTA", 1, -1, {0, 500}, {1, 0.25f}, 1);
  w.IntTrack("KMTF", 1, {0, 250}, {0, 1});
  w.EndRecord();
  w.BeginRecord();
  w.U32(0);
  w.U32(0);
  w.U32(1);
  w.I32(-1);
  w.U32(0);
  w.F32(1);
  w.EndRecord();
  w.EndRecord();
  // A material without layers: its record is just 12 bytes, the size word and two more.
  w.BeginRecord();
  w.I32(3);
  w.U32(0);
  w.EndRecord();
  w.EndSection();

  // Like GLBS this section has no count. An entry takes 4 + 260 + 4 = 268 bytes, so the payload of
  // 536 means two textures, the ids 0 and 1 used by the layers.
  w.BeginSection("TEXS");
  w.U32(0);
  w.Name("Textures\\Skin.qep", 260);
  w.U32(3);
  w.U32(1);
  w.Name("", 260);
  w.U32(0);
  w.EndSection();

  w.BeginSection("TXAN");
  w.U32(1);
  w.BeginRecord();
  w.FloatTrack("KTAT", 1, -1, {0}, {0.5f, 0, 0}, 3);
  w.QuatTrack("KTAR", 0, -1, {0}, {0, 0, 0, 1});
  // Kind 3 at width 3 takes nine floats for the single key: the value, then two tangents.
  w.FloatTrack("KTAS", 3, 1, {0}, {1, 1, 1, 0, 0, 0, 0.5f, 0.5f, 0.5f}, 3);
  w.EndRecord();
  w.EndSection();

  w.BeginSection("GEOS");
  w.U32(1);
  w.U32(0);              // material
  w.Vec(0.5f, 0.5f, 0);  // centre
  w.F32(2);              // radius
  w.U32(7);              // selection group
  w.U32(0);              // own index
  w.U32(0x21);           // flags
  // The inner blocks carry an element count after the tag, not a byte length, so Tag and U32 are
  // used instead of BeginSection.
  w.Tag("PVTX");
  w.U32(3);
  w.Tag("PTYP");
  w.U32(1);
  w.Tag("PVTX");
  w.U32(3);
  w.U32(0);
  w.U32(0);
  // Vertices are interleaved, 48 bytes each, so position, normal and texture coordinates of one
  // vertex stay together.
  for (int v = 0; v < 3; ++v) {
    w.Vec(float(v), float(v & 1), 0.25f * float(v));
    w.U32(0x000000FF);
    w.U32(0x00000100 * uint32_t(v));
    w.Vec(0, 0, 1);
    w.F32(0.5f * float(v));
    w.F32(0.25f);
    w.F32(0);  // texture coordinate 1 is not kept
    w.F32(0);
  }
  w.U32(3);
  w.U32(0);
  w.U16(3);
  w.U16(0);
  w.U16(2);
  w.U16(0);
  for (uint16_t i = 0; i < 3; ++i) w.U16(i);
  // Five zeros after the three indices fill the block up to eight 16-bit words, 16 bytes.
  for (int i = 0; i < 5; ++i) w.U16(0);
  w.EndSection();

  w.BeginSection("GEOA");
  w.U32(1);
  w.BeginRecord();
  w.U32(0);
  w.F32(1);  // animated below
  w.Vec(1, 1, 1);
  w.U32(1);
  w.FloatTrack("KGAO", 0, -1, {0, 10}, {1, 0}, 1);
  w.FloatTrack("KGAC", 1, -1, {0}, {0.5f, 0.5f, 1}, 3);
  w.EndRecord();
  w.EndSection();

  w.BeginSection("BONE");
  w.U32(2);
  AnimatedGenObject(w, "Root", 0, -1, 0x80);
  // These two words come after the object's record has closed, so its size does not count them.
  w.I32(0);
  w.I32(0);
  w.GenObject("Arm", 1, 0, 0x80 | 0x8);
  w.I32(-1);
  w.I32(-1);
  w.EndSection();

  w.BeginSection("LITE");
  w.U32(1);
  w.BeginRecord();
  // The object's own size stays 96; the light's values and tracks count towards the enclosing
  // record alone.
  w.GenObject("Lamp", 2, 1, 0x100);
  w.U32(1);
  w.F32(0);  // animated below
  w.F32(200);
  w.Vec(1, 1, 1);  // animated below
  w.F32(1.5f);
  w.Vec(0.25f, 0.25f, 0.25f);
  w.F32(0.5f);
  w.FloatTrack("KLAS", 1, -1, {0}, {70}, 1);
  w.FloatTrack("KLAC", 0, -1, {0}, {1, 1, 0}, 3);
  w.FloatTrack("KVIS", 0, -1, {0, 500}, {1, 0}, 1);
  w.EndRecord();
  w.EndSection();

  w.BeginSection("HELP");
  w.U32(1);
  w.GenObject("Helper", 3, -1, 0);
  w.EndSection();

  w.BeginSection("ATCH");
  w.U32(1);
  w.U32(4);
  w.BeginRecord();
  w.GenObject("Hand", 4, 0, 0x400);
  w.U32(4);
  w.U8(0);  // nearest bone "Root": geoset 0, geoset animation 0
  w.Name("Weapon.mdx", 260);
  w.FloatTrack("KVIS", 0, -1, {0}, {1}, 1);
  w.EndRecord();
  w.EndSection();

  w.BeginSection("PIVT");
  for (int i = 0; i < 10; ++i) w.Vec(float(i), 0.5f, float(-i));
  w.EndSection();

  w.BeginSection("PREM");
  w.U32(1);
  w.BeginRecord();
  w.GenObject("Smoke", 5, -1, 0x800 | 0x8000);
  w.F32(0);  // animated below
  w.F32(-1);
  w.F32(0.25f);
  w.F32(0.5f);
  w.Name("Smoke.mdx", 260);
  w.F32(2);
  w.F32(3);
  w.FloatTrack("KPEE", 0, -1, {0}, {5}, 1);
  w.FloatTrack("KVIS", 0, -1, {0}, {1}, 1);
  w.EndRecord();
  w.EndSection();

  w.BeginSection("PRE2");
  w.U32(1);
  w.BeginRecord();
  w.GenObject("Sparks", 6, -1, 0x800);
  // The fields from this word through the count after the 21 floats take 791 bytes, and the one
  // point that follows adds 12. Another point would add 12 more.
  w.U32(791 + 12);
  w.U32(3);
  // Index 6 would be 3.0 by the formula, but it stays 0 because the KLIF track below carries the
  // life span.
  for (int i = 0; i < 10; ++i) w.F32(i == 6 ? 0.0f : 0.5f * float(i));  // life span animated
  w.U32(4);
  w.U32(2);
  w.U32(1);
  w.F32(1.5f);
  w.F32(0.5f);
  for (int i = 0; i < 9; ++i) w.F32(0.125f * float(i));
  w.U8(255);
  w.U8(128);
  w.U8(0);
  w.Vec(1, 2, 3);
  for (int i = 0; i < 12; ++i) w.U32(uint32_t(i));
  w.U32(1);
  w.U32(0);
  w.I32(-2);
  w.U32(0);
  w.Name("Geometry.mdx", 260);
  w.Name("", 260);
  for (int i = 0; i < 21; ++i) w.F32(0.25f * float(i));
  w.U32(1);
  w.Vec(1, 2, 3);
  w.U32(1);
  w.FloatTrack("KP2S", 1, -1, {0, 100}, {1, 2}, 1);
  w.FloatTrack("KVIS", 0, -1, {0}, {1}, 1);
  w.FloatTrack("KLIF", 0, -1, {0}, {3}, 1);
  w.EndRecord();
  w.EndSection();

  w.BeginSection("RIBB");
  w.U32(1);
  w.BeginRecord();
  w.GenObject("Trail", 7, -1, 0x2000);
  // Fourteen 4-byte words, this one included, make 56; the tracks after them are not counted.
  w.U32(56);
  w.F32(0);  // animated below
  w.F32(5);
  w.F32(1);
  w.Vec(1, 1, 1);  // animated below
  w.F32(2);
  w.U32(0);
  w.U32(30);
  w.U32(0);  // rows and columns stay 0 as read
  w.U32(0);
  w.U32(1);
  w.F32(0);
  w.FloatTrack("KRHA", 1, -1, {0}, {10}, 1);
  w.FloatTrack("KRCO", 0, -1, {0}, {1, 0, 0}, 3);
  w.IntTrack("KRTX", -1, {0, 100}, {0, 1});
  w.EndRecord();
  w.EndSection();

  w.BeginSection("CAMS");
  w.U32(1);
  w.BeginRecord();
  // A camera has a name but no object record, so it takes no id: Trail is 7 and the next object is
  // 8.
  w.Name("Portrait", 80);
  w.Vec(100, 0, 50);
  w.F32(0.75f);
  w.F32(1000);
  w.F32(8);
  w.Vec(0, 0, 40);
  w.FloatTrack("KCTR", 1, -1, {0}, {1, 2, 3}, 3);
  w.FloatTrack("KCRL", 0, -1, {0}, {0.5f}, 1);
  w.FloatTrack("KTTR", 1, -1, {0}, {0, 0, 1}, 3);
  w.EndRecord();
  w.EndSection();

  w.BeginSection("EVTS");
  w.U32(1);
  w.BeginRecord();
  w.GenObject("SNDxFOOT", 8, 0, 0x200);
  // Event keys are bare times with neither a kind word nor values, so IntTrack would write the
  // wrong layout.
  w.Tag("KEVT");
  w.U32(2);
  w.I32(-1);
  w.U32(100);
  w.U32(600);
  w.EndRecord();
  w.EndSection();

  w.BeginSection("HTST");
  w.U32(2);
  w.BeginRecord();
  w.GenObject("Body", 9, 0, 0x1000);
  // This byte decides which fields follow: 0 is followed by two corners, 2 by a centre and a
  // radius.
  w.U8(0);
  w.Vec(-1, -1, 0);
  w.Vec(1, 1, 2);
  w.EndRecord();
  w.BeginRecord();
  w.GenObject("Head", 10, 0, 0x1000);
  w.U8(2);
  w.Vec(0, 0, 2);
  w.F32(0.5f);
  w.EndRecord();
  w.EndSection();

  w.BeginSection("CLID");
  w.Tag("VRTX");
  w.U32(3);
  w.Vec(0, 0, 0);
  w.Vec(1, 0, 0);
  w.Vec(0, 1, 0);
  w.Tag("TRI ");
  // This counts indices, not triangles: three indices make one triangle, which has the single
  // normal below.
  w.U32(3);
  w.U16(0);
  w.U16(1);
  w.U16(2);
  w.Tag("NRMS");
  w.U32(1);
  w.Vec(0, 0, 1);
  w.EndSection();
  return w.Bytes();
}
