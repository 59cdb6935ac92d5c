// Cameras and the collision mesh.
#include "Model/File/MdlSection.h"

namespace {

// The record's full size. 120 is the size word plus the 116 bytes of CameraFields (80 + 12 + 3 * 4
// + 12); the tracks follow. ReadCamera starts its byte count at the same 120, so a new fixed field
// has to change the constant on both sides.
uint32_t CameraSize(const MDLCAMERASECTION& c) {
  return 120 + MDLTrackBinarySize(c.translationKeys) + MDLTrackBinarySize(c.rollKeys) +
         MDLTrackBinarySize(c.targetTranslationKeys) + MDLTrackBinarySize(c.visibilityKeys);
}

// The 116 bytes after the record's size.
template <class Io, class Record>
void CameraFields(Io& io, Record& c) {
  io.Name(c.name, 80);
  io.Vector(c.position);
  io.F32(c.fieldOfView);
  io.F32(c.farClip);
  io.F32(c.nearClip);
  io.Vector(c.targetPosition);
}

// Reads one camera and adds its bytes to consumed only on success. The tracks after the fixed part
// may come in any order, since each is found by its tag.
bool ReadCamera(CMsgBufferReader& r, MDLCAMERASECTION& cam, CStatus* s, uint32_t& consumed) {
  if (!MDLNeed(r, 120, s, "Camera")) return false;
  uint32_t size = 0, c = 120;
  r.Get32(size);
  MDLFieldReader io{r};
  CameraFields(io, cam);
  auto lookup = [&](uint32_t tag, uint32_t& cc) {
    if (tag == MDLTag("KCRL"))
      return MDLSubChunkRead(MDLTrackReadBinary(cam.rollKeys, r, cc), s,
                             "Error reading roll keys in camera section.\n");
    if (tag == MDLTag("KCTR"))
      return MDLSubChunkRead(MDLTrackReadBinary(cam.translationKeys, r, cc), s,
                             "Error reading translation keys in camera section.\n");
    if (tag == MDLTag("KTTR"))
      return MDLSubChunkRead(MDLTrackReadBinary(cam.targetTranslationKeys, r, cc), s,
                             "Error reading target translation keys in camera section.\n");
    if (tag == MDLTag("KVIS"))
      return MDLSubChunkRead(MDLTrackReadBinary(cam.visibilityKeys, r, cc), s,
                             "Error reading visibility keys in camera section.\n");
    return -1;
  };
  // A size of 120 leaves the loop nothing to do, and the camera's tracks stay untouched.
  if (!MDLReadSubChunks(r, s, size, c, "Camera", lookup)) return false;
  consumed += c;
  return true;
}

}  // namespace

// The section's length decides how many cameras are read; the count only sizes the reservation.
// With length 244 and two records of 120 bytes, consumed goes 4, 124, 244 and the loop ends. After
// a failure the cameras read so far, including the incomplete one, stay in the array.
bool MDLCameraSectionRead(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  if (!MDLNeed(r, 4, s, "Camera")) return false;
  uint32_t count = 0, consumed = 4;
  r.Get32(count);
  m->cameras.SetCount(0);
  MDLReserveCapped(m->cameras, count, r.Bytes(), 120);
  while (consumed < length) {
    if (!ReadCamera(r, *m->cameras.New(), s, consumed)) {
      s->Add(2, "Failure reading camera section.\n");
      return false;
    }
  }
  if (consumed > length) {
    MDLErrorOverrun(s, "Camera");
    return false;
  }
  return true;
}

bool MDLCameraSectionWrite(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  MDLWriteRecords(w, MDLTag("CAMS"), m->cameras, CameraSize, [&](const MDLCAMERASECTION& c) {
    // MDLWriteRecords has already summed CameraSize into the section length, so the bytes put
    // below must match it exactly.
    w.Put32(CameraSize(c));
    MDLFieldWriter io{w};
    CameraFields(io, c);
    MDLTrackWriteBinary(c.translationKeys, MDLTag("KCTR"), w);
    MDLTrackWriteBinary(c.rollKeys, MDLTag("KCRL"), w);
    MDLTrackWriteBinary(c.targetTranslationKeys, MDLTag("KTTR"), w);
    MDLTrackWriteBinary(c.visibilityKeys, MDLTag("KVIS"), w);
  });
  return true;
}

bool MDLReadVectorChunk(CMsgBufferReader& r, uint32_t tag, const char* noun, TSGrowableArray<C3Vector>& array,
                        uint32_t& consumed, CStatus* s) {
  // word stays 0 when fewer than four bytes are left, so a cut-off file gets the same message as a
  // wrong tag.
  uint32_t word = 0, count = 0;
  if (r.Bytes() >= 4) r.Get32(word);
  if (word != tag) {
    s->Add(2, "Invalid %s section in Geoset.\n", noun);
    return false;
  }
  if (!MDLNeed(r, 4, s, "Collision")) return false;
  r.Get32(count);
  consumed += 8;
  // The product is taken in 64 bits: 357913942 * 12 would wrap to 8 in 32 bits and pass the test.
  if (uint64_t(count) * 12 > r.Bytes()) {
    MDLErrorOverrun(s, "Collision");
    return false;
  }
  // A count of 0 leaves the array as it was.
  if (!count) return true;
  array.SetCount(count);
  for (uint32_t i = 0; i < count; ++i) MDLGetVector(r, array[i]);
  consumed += 12 * count;
  return true;
}

// An empty array still gets its tag and a count of 0, because the reader expects the chunk in its
// place.
void MDLWriteVectorChunk(uint32_t tag, const TSGrowableArray<C3Vector>& array, CMsgBuffer& w) {
  w.Put32(tag);
  w.Put32(array.Count());
  for (uint32_t i = 0; i < array.Count(); ++i) MDLPutVector(w, array[i]);
}

// Reads vertices, triangle indices and facet normals in that fixed order, and repeats the group
// until length is used. A later group with nonzero counts replaces the arrays of an earlier one.
bool MDLCollisionSectionRead(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  uint32_t consumed = 0;
  while (consumed < length) {
    if (!MDLReadVectorChunk(r, MDLTag("VRTX"), "vertex", m->collisionVertices, consumed, s)) return false;
    uint32_t tag = 0, count = 0;
    if (r.Bytes() >= 4) r.Get32(tag);
    if (tag != MDLTag("TRI ")) {
      s->Add(2, "Invalid %s section.\n", "triangle index");
      return false;
    }
    if (!MDLNeed(r, 4, s, "Collision")) return false;
    r.Get32(count);
    consumed += 8;
    if (uint64_t(count) * 2 > r.Bytes()) {
      MDLErrorOverrun(s, "Collision");
      return false;
    }
    if (count) {
      m->collisionIndices.SetCount(count);
      for (uint32_t i = 0; i < count; ++i) r.Get16(m->collisionIndices[i]);
      consumed += 2 * count;
    }
    if (!MDLReadVectorChunk(r, MDLTag("NRMS"), "facet normal", m->collisionNormals, consumed, s)) return false;
    if (consumed > length) {
      s->Add(3, "Collision section overran read buffer.\n");
      return false;
    }
  }
  return true;
}

// Without vertices no section is written, even if there are indices or normals. The 24 is the tag
// and count words of three chunks: 8 vertices, 36 indices and 12 normals give 24 + 96 + 72 + 144 =
// 336.
bool MDLCollisionSectionWrite(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  if (!m->collisionVertices.Count()) return true;
  uint32_t length =
      24 + 12 * m->collisionVertices.Count() + 2 * m->collisionIndices.Count() + 12 * m->collisionNormals.Count();
  MDLPutHeader(w, MDLTag("CLID"), length);
  MDLWriteVectorChunk(MDLTag("VRTX"), m->collisionVertices, w);
  w.Put32(MDLTag("TRI "));
  w.Put32(m->collisionIndices.Count());
  for (uint32_t i = 0; i < m->collisionIndices.Count(); ++i) w.Put16(m->collisionIndices[i]);
  MDLWriteVectorChunk(MDLTag("NRMS"), m->collisionNormals, w);
  return true;
}
