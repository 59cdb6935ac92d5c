// Geosets, geoset animations and materials.
#include "Model/File/MdlSection.h"

namespace {

// The number of zero indices that fill the list up to a multiple of 8, which is 16 bytes. 10
// indices need 6; for 16 the inner term is 8 and the outer % 8 turns it into 0.
uint32_t IndexPad(uint32_t indices) { return (8 - indices % 8) % 8; }

// The bytes of one geoset, though they are not contiguous: the 64-byte headers of all geosets come
// first, then the arrays. 4 vertices, 1 primitive and 6 indices give 64 + 192 + 16 + 2 * (6 + 2) =
// 288.
uint32_t GeosetSize(const MDLGEOSETSECTION& g) {
  uint32_t i = g.primitiveIndices.Count();
  return 64 + 48 * g.vertices.Count() + 16 * g.primitives.Count() + 2 * (i + IndexPad(i));
}

const char kGeosetOverrun[] = "Geoset section overran read buffer.\n";

}  // namespace

// Reads in two passes, as the file is laid out: all headers, then the arrays of each geoset. The
// counts in the headers define the extent, and they are checked against the bytes left in the
// reader.
bool MDLGeosetsReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  (void)length;
  if (r.Bytes() < 4) {
    s->Add(3, "%s", kGeosetOverrun);
    return false;
  }
  uint32_t n = 0;
  r.Get32(n);
  // Makes sure that all n headers are present before n sizes anything, so the header loop needs no
  // checks of its own.
  if (uint64_t(n) * 64 > r.Bytes()) {
    s->Add(3, "%s", kGeosetOverrun);
    return false;
  }
  m->geosets.SetCount(0);
  m->geosets.SetCount(n);
  // Headers first; the counts are checked against the bytes that follow before any
  // array is sized.
  uint64_t data = 0;
  // Vertex, primitive and index counts, three entries per geoset, kept until the second pass
  // because the arrays start only after the last header.
  TSGrowableArray<uint32_t> counts;
  counts.SetCount(3 * n);
  for (uint32_t k = 0; k < n; ++k) {
    MDLGEOSETSECTION& g = m->geosets[k];
    uint32_t word = 0, v = 0, p = 0, i = 0;
    C3Vector centre;
    float radius = 0;
    r.Get32(g.materialId);
    MDLGetVector(r, centre);
    r.Get32(radius);
    // The file holds a sphere, which becomes the cube around it: centre (1, 2, 3) and radius 2
    // give min (-1, 0, 1) and max (3, 4, 5). The writer stores the middle of the box and the
    // radius, so a box that is not such a cube does not survive a round trip.
    g.extent.min = C3Vector(centre.x - radius, centre.y - radius, centre.z - radius);
    g.extent.max = C3Vector(centre.x + radius, centre.y + radius, centre.z + radius);
    g.extent.radius = radius;
    r.Get32(g.selectionGroup);
    // word takes the header values that are not kept: the geoset's index, the three tags and the
    // last eight bytes. They are not compared with anything.
    r.Get32(word);
    r.Get32(g.flags);
    r.Get32(word);
    r.Get32(v);
    r.Get32(word);
    r.Get32(p);
    r.Get32(word);
    r.Get32(i);
    r.Get32(word);
    r.Get32(word);
    counts[3 * k] = v;
    counts[3 * k + 1] = p;
    counts[3 * k + 2] = i;
    // Summed in 64 bits, as 48 * v alone can exceed 32 bits.
    data += 48 * uint64_t(v) + 16 * uint64_t(p) + 2 * (uint64_t(i) + IndexPad(i));
  }
  // This single check covers all the arrays, so the loops below read without testing again.
  if (data > r.Bytes()) {
    s->Add(3, "%s", kGeosetOverrun);
    return false;
  }
  for (uint32_t k = 0; k < n; ++k) {
    MDLGEOSETSECTION& g = m->geosets[k];
    uint32_t v = counts[3 * k], p = counts[3 * k + 1], i = counts[3 * k + 2];
    g.vertices.SetCount(v);
    g.normals.SetCount(v);
    g.boneIndices.SetCount(v);
    g.boneWeights.SetCount(v);
    g.texCoordSets.SetCount(0);
    g.texCoordSets.SetCount(1);
    // The reference is taken after the set list has its final size, since resizing it could move
    // the element.
    TSGrowableArray<C2Vec>& uv = g.texCoordSets[0];
    uv.SetCount(v);
    for (uint32_t x = 0; x < v; ++x) {
      // The file has two texture coordinate pairs per vertex. Only the first is kept, but the
      // second must be read to hold the 48-byte stride.
      C2Vec dropped;
      MDLGetVector(r, g.vertices[x]);
      r.Get32(g.boneWeights[x]);
      r.Get32(g.boneIndices[x]);
      MDLGetVector(r, g.normals[x]);
      r.Get32(uv[x].x);
      r.Get32(uv[x].y);
      r.Get32(dropped.x);
      r.Get32(dropped.y);
    }
    g.primitives.SetCount(p);
    for (uint32_t x = 0; x < p; ++x) {
      MDLBATCH& b = g.primitives[x];
      // Fills the batch up to 16 bytes; the value is discarded.
      uint16_t zero = 0;
      r.Get32(b.type);
      r.Get32(b.firstIndex);
      r.Get16(b.indexCount);
      r.Get16(b.minVertex);
      r.Get16(b.maxVertex);
      r.Get16(zero);
    }
    g.primitiveIndices.SetCount(i);
    for (uint32_t x = 0; x < i; ++x) r.Get16(g.primitiveIndices[x]);
    // The padding has to be read too, or the next geoset's vertices would start at the wrong byte.
    for (uint32_t x = 0; x < IndexPad(i); ++x) {
      uint16_t pad = 0;
      r.Get16(pad);
    }
  }
  return true;
}

// Writes all headers before any arrays, the layout the reader's two passes expect. Geosets are
// written whether or not the model has an animation file.
bool MDLGeosetsWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  uint32_t n = m->geosets.Count();
  if (!n) return true;
  uint32_t length = 4;
  for (uint32_t k = 0; k < n; ++k) length += GeosetSize(m->geosets[k]);
  MDLPutHeader(w, MDLTag("GEOS"), length);
  w.Put32(n);
  for (uint32_t k = 0; k < n; ++k) {
    const MDLGEOSETSECTION& g = m->geosets[k];
    const CMdlBounds& e = g.extent;
    w.Put32(g.materialId);
    MDLPutVector(w, C3Vector((e.min.x + e.max.x) * 0.5f, (e.min.y + e.max.y) * 0.5f, (e.min.z + e.max.z) * 0.5f));
    w.Put32(e.radius);
    w.Put32(g.selectionGroup);
    // The geoset's position in the list; the reader skips it.
    w.Put32(k);
    w.Put32(g.flags);
    w.Put32(MDLTag("PVTX"));
    w.Put32(g.vertices.Count());
    w.Put32(MDLTag("PTYP"));
    w.Put32(g.primitives.Count());
    w.Put32(MDLTag("PVTX"));
    w.Put32(g.primitiveIndices.Count());
    w.Put64(uint64_t(0));
  }
  for (uint32_t k = 0; k < n; ++k) {
    const MDLGEOSETSECTION& g = m->geosets[k];
    // Arrays shorter than the vertices (and missing texture sets) are written as zeros.
    for (uint32_t x = 0; x < g.vertices.Count(); ++x) {
      MDLPutVector(w, g.vertices[x]);
      w.Put32(x < g.boneWeights.Count() ? g.boneWeights[x] : 0u);
      w.Put32(x < g.boneIndices.Count() ? g.boneIndices[x] : 0u);
      MDLPutVector(w, x < g.normals.Count() ? g.normals[x] : C3Vector());
      for (uint32_t set = 0; set < 2; ++set) {
        C2Vec uv;
        if (set < g.texCoordSets.Count() && x < g.texCoordSets[set].Count()) uv = g.texCoordSets[set][x];
        w.Put32(uv.x);
        w.Put32(uv.y);
      }
    }
    for (uint32_t x = 0; x < g.primitives.Count(); ++x) {
      const MDLBATCH& b = g.primitives[x];
      w.Put32(b.type);
      w.Put32(b.firstIndex);
      w.Put16(b.indexCount);
      w.Put16(b.minVertex);
      w.Put16(b.maxVertex);
      w.Put16(uint16_t(0));
    }
    uint32_t i = g.primitiveIndices.Count();
    for (uint32_t x = 0; x < i; ++x) w.Put16(g.primitiveIndices[x]);
    for (uint32_t x = 0; x < IndexPad(i); ++x) w.Put16(uint16_t(0));
  }
  return true;
}

namespace {

// The 28 is seven words: size, geoset id, alpha, three colour floats and flags.
uint32_t GeosetAnimSize(const MDLGEOSETANIMSECTION& a) {
  return 28 + MDLTrackBinarySize(a.alphaKeys) + MDLTrackBinarySize(a.colorKeys);
}

}  // namespace

// Reads records until length is used. The leading count word is included in length, hence consumed
// starts at 4.
bool MDLGeosetAnimsReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  if (!MDLNeed(r, 4, s, "GeosetAnim")) return false;
  uint32_t count = 0, consumed = 4;
  r.Get32(count);
  m->geosetAnims.SetCount(0);
  MDLReserveCapped(m->geosetAnims, count, r.Bytes(), 28);
  // Sets c to the bytes the record really took; the caller adds it to consumed and checks that
  // against the section.
  auto readRecord = [&](MDLGEOSETANIMSECTION& a, uint32_t& c) {
    if (!MDLNeed(r, 28, s, "GeosetAnim keys")) return false;
    uint32_t size = 0;
    c = 28;
    r.Get32(size);
    r.Get32(a.geosetId);
    r.Get32(a.alpha);
    MDLGetColor(r, a.color);
    r.Get32(a.flags);
    while (c < size) {
      if (!MDLNeed(r, 4, s, "GeosetAnim keys")) return false;
      uint32_t tag = 0;
      r.Get32(tag);
      c += 4;
      // A failed track does not end the record: its byte count decides.
      if (tag == MDLTag("KGAC"))
        MDLTrackReadBinary(a.colorKeys, r, c);
      else if (tag == MDLTag("KGAO"))
        MDLTrackReadBinary(a.alphaKeys, r, c);
      else
        MDLSkipSubChunk(r, c);
      // Tested after each chunk, so a track that runs past the record fails before another tag is
      // read.
      if (c > size) {
        MDLErrorOverrun(s, "GeosetAnim keys");
        return false;
      }
    }
    return true;
  };
  while (consumed < length) {
    uint32_t c = 0;
    if (!readRecord(*m->geosetAnims.New(), c)) {
      s->Add(2, "Error reading Geoset anim section.\n");
      return false;
    }
    consumed += c;
    if (consumed > length) {
      MDLErrorOverrun(s, "GeosetAnim");
      return false;
    }
  }
  return true;
}

bool MDLGeosetAnimsWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  if (MDLHasAnimationFile(m)) return true;
  MDLWriteRecords(w, MDLTag("GEOA"), m->geosetAnims, GeosetAnimSize, [&](const MDLGEOSETANIMSECTION& a) {
    w.Put32(GeosetAnimSize(a));
    w.Put32(a.geosetId);
    w.Put32(a.alpha);
    MDLPutColor(w, a.color);
    w.Put32(a.flags);
    MDLTrackWriteBinary(a.alphaKeys, MDLTag("KGAO"), w);
    MDLTrackWriteBinary(a.colorKeys, MDLTag("KGAC"), w);
  });
  return true;
}

namespace {

// Seven words including the size, then the two optional tracks.
uint32_t LayerSize(const MDLTEXLAYER& l) {
  return 28 + MDLTrackBinarySize(l.alphaKeys) + MDLIntTrackBinarySize(l.textureIdKeys);
}

// Three words (size, priority plane, layer count) and the layers, whose sizes include their own
// size words.
uint32_t MaterialSize(const MDLMATERIALSECTION& mat) {
  uint32_t size = 12;
  for (uint32_t i = 0; i < mat.layers.Count(); ++i) size += LayerSize(mat.layers[i]);
  return size;
}

// Reads one layer and adds its bytes to the material's count. The results of the track reads are
// not used; the byte count after the loop decides whether the layer is good.
bool ReadLayer(CMsgBufferReader& r, MDLTEXLAYER& l, CStatus* s, uint32_t& consumed) {
  if (!MDLNeed(r, 28, s, "TexLayer")) return false;
  uint32_t size = 0, c = 28;
  r.Get32(size);
  r.Get32(l.filterMode);
  r.Get32(l.flags);
  r.Get32(l.textureId);
  r.Get32(l.textureAnimId);
  r.Get32(l.coordId);
  r.Get32(l.alpha);
  while (c < size) {
    if (!MDLNeed(r, 4, s, "TexLayer")) return false;
    uint32_t tag = 0;
    r.Get32(tag);
    c += 4;
    if (tag == MDLTag("KMTA"))
      MDLTrackReadBinary(l.alphaKeys, r, c);
    else if (tag == MDLTag("KMTF"))
      MDLIntTrackReadBinary(l.textureIdKeys, r, c);
    else
      MDLSkipSubChunk(r, c);
  }
  if (c > size) {
    MDLErrorOverrun(s, "TexLayer");
    return false;
  }
  consumed += c;
  return true;
}

}  // namespace

// The section starts with two words, so consumed starts at 8. The second is the writer's count of
// animated layers, which nothing here depends on.
bool MDLMaterialsReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  if (!MDLNeed(r, 8, s, "MaterialSection")) return false;
  uint32_t count = 0, ignored = 0, consumed = 8;
  r.Get32(count);
  r.Get32(ignored);
  m->materials.SetCount(0);
  MDLReserveCapped(m->materials, count, r.Bytes(), 12);
  while (consumed < length) {
    MDLMATERIALSECTION& mat = *m->materials.New();
    if (!MDLNeed(r, 12, s, "Material")) return false;
    uint32_t size = 0, layers = 0, c = 12;
    r.Get32(size);
    r.Get32(mat.priorityPlane);
    r.Get32(layers);
    // A layer takes at least 28 bytes, so a layer count that cannot fit in the bytes left is
    // rejected before the array is sized.
    if (uint64_t(layers) * 28 > r.Bytes()) {
      MDLErrorOverrun(s, "Material");
      return false;
    }
    mat.layers.SetCount(0);
    mat.layers.SetCount(layers);
    for (uint32_t i = 0; i < layers; ++i)
      if (!ReadLayer(r, mat.layers[i], s, c)) return false;
    // The layers advanced c themselves; together with the 12 header bytes they must stay within
    // the material's stated size.
    if (c > size) {
      MDLErrorOverrun(s, "Material");
      return false;
    }
    consumed += c;
    if (consumed > length) {
      MDLErrorOverrun(s, "MaterialSection");
      return false;
    }
  }
  return true;
}

bool MDLMaterialsWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  uint32_t n = m->materials.Count();
  if (!n) return true;
  uint32_t length = 8, animated = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const MDLMATERIALSECTION& mat = m->materials[i];
    length += MaterialSize(mat);
    for (uint32_t k = 0; k < mat.layers.Count(); ++k)
      if (mat.layers[k].alphaKeys.keys.Count() || mat.layers[k].textureIdKeys.keys.Count()) ++animated;
  }
  MDLPutHeader(w, MDLTag("MTLS"), length);
  w.Put32(n);
  w.Put32(animated);
  for (uint32_t i = 0; i < n; ++i) {
    const MDLMATERIALSECTION& mat = m->materials[i];
    w.Put32(MaterialSize(mat));
    w.Put32(mat.priorityPlane);
    w.Put32(mat.layers.Count());
    for (uint32_t k = 0; k < mat.layers.Count(); ++k) {
      const MDLTEXLAYER& l = mat.layers[k];
      w.Put32(LayerSize(l));
      w.Put32(l.filterMode);
      w.Put32(l.flags);
      w.Put32(l.textureId);
      w.Put32(l.textureAnimId);
      // With flag 0x2 set the file gets -1 in place of the coordinate id. The layer in memory
      // keeps its own value, but reading the file back yields -1.
      w.Put32((l.flags & 0x2) ? -1 : l.coordId);
      w.Put32(l.alpha);
      MDLTrackWriteBinary(l.alphaKeys, MDLTag("KMTA"), w);
      MDLIntTrackWriteBinary(l.textureIdKeys, MDLTag("KMTF"), w);
    }
  }
  return true;
}
