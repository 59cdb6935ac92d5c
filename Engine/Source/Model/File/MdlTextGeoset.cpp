// Text form of the geosets.
#include "Model/File/MdlText.h"

namespace {

// The position is the batch type stored in the data, and ParseBatches tests these numbers
// directly: 1 is Lines, 3 is Triangles, 5 is TriangleFan. The length 6 is written out in both the
// parser and the printer.
const int32_t kPrimitiveTypes[] = {MDLTOK_KW_Points,    MDLTOK_KW_Lines,         MDLTOK_KW_LineStrip,
                                   MDLTOK_KW_Triangles, MDLTOK_KW_TriangleStrip, MDLTOK_KW_TriangleFan};

// A brace list of integers, each followed by ","; appends through add.
template <class Add>
int32_t ParseIntList(CMdlParser& p, Add add) {
  // The first token is fetched here because MDLReadListItems starts from a token already read. The
  // -1 stands for a list without a declared count, and the result is the number of items, which
  // ParseGroups stores as a group size.
  p.Expect('{');
  const char* text = nullptr;
  int32_t token = p.NextToken(&text);
  return MDLReadListItems(p, -1, nullptr, MDLTOK_LONG, token, text, [&](int32_t value, const char* valueText) {
    add(p.IntFromToken(value, valueText));
    p.Expect(',');
  });
}

void ParseTexCoords(CMdlParser& p, TSGrowableArray<C2Vec>& set) {
  // The brace that opens each pair is consumed as the item's token, so the callback starts at the
  // first number. It has to consume the closing brace and the comma itself.
  MDLReadCountedList(p, "vertices", '{', [&](int32_t, const char*) {
    C2Vec& uv = MDLAppend(set);
    uv.x = p.ReadFloat();
    p.Expect(',');
    uv.y = p.ReadFloat();
    p.Expect('}');
    p.Expect(',');
  });
}

// Reads blocks such as Triangles { { 0, 1, 2 }, { 2, 1, 3 }, }. Each inner list becomes one batch,
// so this example yields two batches of type 3, and it is the inner lists that are compared with
// the declared count.
void ParseBatches(CMdlParser& p, MDLGEOSETSECTION& g) {
  const char* text = nullptr;
  int32_t token = 0;
  int32_t count = p.ReadOptionalCount(&token, &text);
  // The second number of the header is skipped without a check; indices are counted as they are
  // read.
  if (count != -1 && token == MDLTOK_LONG) token = p.NextToken(&text);  // the index count
  p.Check('{', token, text);
  int32_t found = 0;
  token = p.NextToken(&text);
  // Token 0 ends the loop as well, so text that stops early cannot keep it running.
  while (token != '}' && token != 0) {
    int32_t type = -1;
    for (int32_t i = 0; i < 6; ++i)
      if (kPrimitiveTypes[i] == token) type = i;
    if (type < 0) {
      // Unknown words are reported and skipped one token at a time until a primitive keyword or
      // the closing brace turns up.
      p.ReportUnexpected(text);
      token = p.NextToken(&text);
      continue;
    }
    p.Expect('{');
    token = p.NextToken(&text);
    while (token == '{') {
      MDLBATCH& b = MDLAppend(g.primitives);
      b.type = uint32_t(type);
      // Taken before any index is added, so it is the offset of this batch in the shared index
      // array. The loop below appends to that array and not to primitives, which keeps b valid.
      b.firstIndex = g.primitiveIndices.Count();
      uint32_t n = 0;
      // Start values are reversed so that the first index replaces them. For 4, 2, 7 the batch
      // ends with minVertex 2, maxVertex 7 and indexCount 3.
      uint16_t lo = 0xFFFF, hi = 0;
      for (;;) {
        uint16_t index = uint16_t(p.ReadInt());
        MDLAppend(g.primitiveIndices) = index;
        if (index < lo) lo = index;
        if (index > hi) hi = index;
        ++n;
        token = p.NextToken(&text);
        if (token != ',') break;
      }
      b.indexCount = uint16_t(n);
      b.minVertex = n ? lo : 0;
      b.maxVertex = hi;
      // A count that does not fit the primitive is reported, but the batch stays in the array and
      // reading goes on. Seven indices under Triangles leave a remainder of 1 and are reported;
      // Points has no rule.
      const char* rule = nullptr;
      if (type == 1 && n % 2) rule = "an even number of entries";
      if (type == 2 && n < 2) rule = "at least two entries";
      if (type == 3 && n % 3) rule = "a multiple of three entries";
      if ((type == 4 || type == 5) && n < 3) rule = "at least three entries";
      if (rule) p.ReportExpected(rule);
      p.Check('}', token, text);
      p.Expect(',');
      ++found;
      token = p.NextToken(&text);
    }
    p.Check('}', token, text);
    token = p.NextToken(&text);
  }
  p.Check('}', token, text);
  if (count != -1 && count != found) p.WarnCount("primitives", count, found);
}

// Accepts two layouts, told apart by the first word in the braces. Group blocks carry a matrix
// list with a vertex count, from which the group of each vertex is worked out; bare Matrices lists
// leave vertexGroups alone, to be filled by a VertexGroup entry.
void ParseGroups(CMdlParser& p, MDLGEOSETSECTION& g) {
  const char* text = nullptr;
  int32_t token = 0;
  int32_t groups = p.ReadOptionalCount(&token, &text);
  int32_t matrices = -1;
  if (groups != -1 && token == MDLTOK_LONG) {
    matrices = p.IntFromToken(token, text);
    token = p.NextToken(&text);
  }
  p.Check('{', token, text);
  // Remembered so that the matrix count at the end covers just what this block added.
  uint32_t firstIndex = g.matrixIndices.Count();
  int32_t found = 0;
  token = p.NextToken(&text);
  auto addIndex = [&](int32_t v) { MDLAppend(g.matrixIndices) = uint32_t(v); };
  if (token == MDLTOK_KW_Group) {
    TSGrowableArray<uint32_t> vertexCounts;
    while (token == MDLTOK_KW_Group) {
      // A new set for each Group, so that the two keywords are tracked per block. One size and one
      // vertex count per Group are needed to keep both arrays in step, as k below is the group's
      // number.
      TSet set;
      set.Add(MDLTOK_KW_Matrices, true, false);
      set.Add(MDLTOK_KW_VertexCount, true, false);
      MDLReadBlock(p, set, [&](int32_t key, const char* inner) {
        if (key == MDLTOK_KW_Matrices)
          MDLAppend(g.matrixGroupSizes) = uint32_t(ParseIntList(p, addIndex));
        else if (key == MDLTOK_KW_VertexCount)
          MDLAppend(vertexCounts) = uint32_t(p.ReadInt());
        else
          p.ReportUnexpected(inner);
        p.Expect(',');
      });
      set.CheckRequired(p.Status());
      ++found;
      token = p.NextToken(&text);
    }
    // One entry per vertex: group k covers its VertexCount entries in turn; counts past
    // the vertices are cut there, entries no count covers take the last group.
    uint32_t vertices = g.vertices.Count();
    // The size comes from the vertices read so far, so in this layout Vertices has to come before
    // Groups in the text. Entries read earlier from VertexGroup are overwritten.
    g.vertexGroups.SetCount(vertices);
    uint32_t at = 0;
    // With 10 vertices and counts 4 and 3, entries 0 to 3 get group 0 and 4 to 6 get group 1; the
    // fill below gives 7 to 9 group 1 as well. With counts 8 and 5 the second group is cut to two
    // entries.
    for (uint32_t k = 0; k < vertexCounts.Count(); ++k)
      for (uint32_t n = 0; n < vertexCounts[k] && at < vertices; ++n) g.vertexGroups[at++] = uint8_t(k);
    uint8_t last = vertexCounts.Count() ? uint8_t(vertexCounts.Count() - 1) : 0;
    while (at < vertices) g.vertexGroups[at++] = last;
  } else {
    while (token == MDLTOK_KW_Matrices) {
      MDLAppend(g.matrixGroupSizes) = uint32_t(ParseIntList(p, addIndex));
      p.Expect(',');
      ++found;
      token = p.NextToken(&text);
    }
  }
  p.Check('}', token, text);
  if (groups != -1 && groups != found) p.WarnCount("groups", groups, found);
  int32_t read = int32_t(g.matrixIndices.Count() - firstIndex);
  if (matrices != -1 && matrices != read) p.WarnCount("matrices", matrices, read);
}

// The count is required here, unlike in the other lists. The loop also stops once the parser has
// failed, so a large count does not go on after an error, and a count of zero or less reads no
// words.
void ParseBoneWords(CMdlParser& p, TSGrowableArray<uint32_t>& words) {
  int32_t n = p.ReadInt();
  p.Expect('{');
  for (int32_t i = 0; i < n && !p.Failed(); ++i) {
    MDLAppend(words) = uint32_t(p.ReadInt());
    p.Expect(',');
  }
  p.Expect('}');
}

void ParseExtentBlock(CMdlParser& p, CMdlBounds& b) {
  TSet set;
  for (int32_t t : {MDLTOK_KW_MinimumExtent, MDLTOK_KW_MaximumExtent, MDLTOK_KW_BoundsRadius}) set.Add(t, false, false);
  MDLReadBlock(p, set, [&](int32_t token, const char* text) {
    if (token == MDLTOK_KW_MinimumExtent)
      MDLParseValue(p, b.min);
    else if (token == MDLTOK_KW_MaximumExtent)
      MDLParseValue(p, b.max);
    else if (token == MDLTOK_KW_BoundsRadius)
      b.radius = p.ReadFloat();
    else
      p.ReportUnexpected(text);
    p.Expect(',');
  });
}

}  // namespace

// Reads one geoset into a new record and checks the finished arrays against each other, as entries
// may come in varying order and no single one can be checked while the block is still open.
bool MDLGeosetSectionParse(CMdlParser& p, MDLDATA* m, CStatus*) {
  MDLGEOSETSECTION& g = MDLAppend(m->geosets);
  // Old files carry the geoset's animation inside its block.
  MDLGEOSETANIMSECTION* anim = nullptr;
  if (m->version <= 599) {
    anim = m->geosetAnims.New();
    // The geoset is already in the array, so its index is the count less one: 2 for the third
    // geoset.
    anim->geosetId = m->geosets.Count() - 1;
  }
  TSet set;
  for (int32_t t : {MDLTOK_KW_Vertices, MDLTOK_KW_Batches, MDLTOK_KW_Groups}) set.Add(t, true, false);
  for (int32_t t : {MDLTOK_KW_Normals, MDLTOK_KW_MaterialID, MDLTOK_KW_MinimumExtent, MDLTOK_KW_MaximumExtent,
                    MDLTOK_KW_BoundsRadius, MDLTOK_KW_SelectionGroup, MDLTOK_KW_Unselectable, MDLTOK_KW_Project2D,
                    MDLTOK_KW_ShaderSkin, MDLTOK_KW_BoneIndices, MDLTOK_KW_BoneWeights})
    set.Add(t, false, false);
  // Alpha and Color are registered only when there is an animation record to receive them. The
  // callback below has no case for either, so MDLReadGeosetAnimBlock has to deal with them itself.
  if (anim) {
    set.Add(MDLTOK_KW_Alpha, false, false);
    set.Add(MDLTOK_KW_Color, false, false);
  }
  MDLReadGeosetAnimBlock(p, set, anim, [&](int32_t token, const char* text) {
    // Cases that return are blocks ending at their brace; cases that break are values and flags,
    // which share the comma after the switch. A new entry has to pick the side that fits its form.
    switch (token) {
      case MDLTOK_KW_Vertices: MDLReadVectorList(p, "vertices", g.vertices); return;
      case MDLTOK_KW_Normals: MDLReadVectorList(p, "normals", g.normals); return;
      // Each such block appends another set, and each Anim block another extent, so their order in
      // the text becomes their index.
      case MDLTOK_KW_TVertices: ParseTexCoords(p, MDLAppend(g.texCoordSets)); return;
      case MDLTOK_KW_VertexGroup: ParseIntList(p, [&](int32_t v) { MDLAppend(g.vertexGroups) = uint8_t(v); }); return;
      case MDLTOK_KW_Batches: ParseBatches(p, g); return;
      case MDLTOK_KW_Groups: ParseGroups(p, g); return;
      case MDLTOK_KW_BoneIndices: ParseBoneWords(p, g.boneIndices); return;
      case MDLTOK_KW_BoneWeights: ParseBoneWords(p, g.boneWeights); return;
      case MDLTOK_KW_Anim: ParseExtentBlock(p, MDLAppend(g.sequenceExtents)); return;
      case MDLTOK_KW_Duplicates: {
        // The list's count is never checked: the entries are dropped.
        const char* inner = nullptr;
        int32_t key = 0;
        MDLOpenCountedList(p, key, inner);
        MDLReadListItems(p, -1, nullptr, MDLTOK_LONG, key, inner, [&](int32_t, const char*) { p.Expect(','); });
        return;
      }
      case MDLTOK_KW_MinimumExtent: MDLParseValue(p, g.extent.min); break;
      case MDLTOK_KW_MaximumExtent: MDLParseValue(p, g.extent.max); break;
      case MDLTOK_KW_BoundsRadius: g.extent.radius = p.ReadFloat(); break;
      case MDLTOK_KW_MaterialID: g.materialId = uint32_t(p.ReadInt()); break;
      case MDLTOK_KW_SelectionGroup: g.selectionGroup = uint32_t(p.ReadInt()); break;
      case MDLTOK_KW_Unselectable: g.flags |= 0x1; break;
      case MDLTOK_KW_Project2D: g.flags |= 0x10; break;
      case MDLTOK_KW_ShaderSkin: g.flags |= 0x20; break;
      default: p.ReportUnexpected(text); break;
    }
    p.Expect(',');
  });
  set.CheckRequired(p.Status());
  uint32_t v = g.vertices.Count();
  // Normals are not registered as required, yet a geoset with 8 vertices needs 8 of them, and 8
  // group entries, to pass. Group entries may come from VertexGroup or from the Group layout of
  // Groups.
  if (g.normals.Count() != v || g.vertexGroups.Count() != v) {
    p.Status()->Add(3, "Error (line %d): Vertex count doesn't match normals and group indices\n", p.LineNumber());
    return false;
  }
  // Having no texture coordinate sets is fine, but each one present must have an entry per vertex.
  for (uint32_t s = 0; s < g.texCoordSets.Count(); ++s) {
    if (g.texCoordSets[s].Count() == v) continue;
    p.Status()->Add(3, "Error (line %d): Vertex count doesn't match texture coordinates\n", p.LineNumber());
    return false;
  }
  return !p.Failed();
}

// Writes the layout with a separate VertexGroup list and bare Matrices lists, so reading it back
// goes through the second branch of ParseGroups. The group of a vertex is therefore written
// directly and not as counts.
bool MDLGeosetSectionPrint(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  auto kw = [](int32_t token) { return MDLTokenText(token); };
  for (uint32_t k = 0; k < m->geosets.Count(); ++k) {
    const MDLGEOSETSECTION& g = m->geosets[k];
    MDLPrintf(out, "%s {\n", kw(MDLTOK_KW_Geoset));
    MDLWriteVectorList(MDLTOK_KW_Vertices, g.vertices, out);
    MDLWriteVectorList(MDLTOK_KW_Normals, g.normals, out);
    for (uint32_t s = 0; s < g.texCoordSets.Count(); ++s) {
      const TSGrowableArray<C2Vec>& uv = g.texCoordSets[s];
      if (!uv.Count()) continue;
      MDLPrintf(out, "\t%s %d {\n", kw(MDLTOK_KW_TVertices), int32_t(uv.Count()));
      for (uint32_t i = 0; i < uv.Count(); ++i) MDLPrintf(out, "\t\t{ %g, %g },\n", double(uv[i].x), double(uv[i].y));
      MDLPrintf(out, "\t}\n");
    }
    MDLPrintf(out, "\t%s {\n", kw(MDLTOK_KW_VertexGroup));
    for (uint32_t i = 0; i < g.vertexGroups.Count(); ++i) MDLPrintf(out, "\t\t%u,\n", uint32_t(g.vertexGroups[i]));
    MDLPrintf(out, "\t}\n");
    MDLPrintf(out, "\t%s %d %d {\n", kw(MDLTOK_KW_Batches), int32_t(g.primitives.Count()),
              int32_t(g.primitiveIndices.Count()));
    for (uint32_t i = 0; i < g.primitives.Count(); ++i) {
      const MDLBATCH& b = g.primitives[i];
      // Each batch gets a block of its own, even when neighbours have the same type; the parser
      // makes the same batches from either layout. Types of 6 and up lie outside the table and
      // print the unknown token.
      MDLPrintf(out, "\t\t%s { {", b.type < 6 ? kw(kPrimitiveTypes[b.type]) : kw(MDLTOK_UNKNOWN));
      // Indices past the array (a damaged batch) are not printed.
      uint64_t end = uint64_t(b.firstIndex) + b.indexCount;
      // The sum is made in 64 bits because it could wrap in 32: 4294967295 plus 3 would give 2 and
      // slip under this limit.
      if (end > g.primitiveIndices.Count()) end = g.primitiveIndices.Count();
      for (uint64_t x = b.firstIndex; x < end; ++x)
        MDLPrintf(out, "%s%u", x == b.firstIndex ? " " : ", ", uint32_t(g.primitiveIndices[uint32_t(x)]));
      MDLPrintf(out, " }, }\n");
    }
    MDLPrintf(out, "\t}\n");
    MDLPrintf(out, "\t%s %u %u {\n", kw(MDLTOK_KW_Groups), g.matrixGroupSizes.Count(), g.matrixIndices.Count());
    // Runs on across the groups, since the sizes divide one flat index list. Sizes 2 and 1 over 5,
    // 6, 9 print { 5, 6 } and then { 9 }; the second loop condition stops sizes that add up to
    // more than the list holds.
    uint32_t at = 0;
    for (uint32_t i = 0; i < g.matrixGroupSizes.Count(); ++i) {
      MDLPrintf(out, "\t\t%s { ", kw(MDLTOK_KW_Matrices));
      for (uint32_t n = 0; n < g.matrixGroupSizes[i] && at < g.matrixIndices.Count(); ++n, ++at)
        MDLPrintf(out, "%s%u", n ? ", " : "", g.matrixIndices[at]);
      MDLPrintf(out, " },\n");
    }
    MDLPrintf(out, "\t}\n");
    // Both blocks are written even when empty, with a count of 0, which ParseBoneWords accepts.
    for (int32_t token : {MDLTOK_KW_BoneIndices, MDLTOK_KW_BoneWeights}) {
      const TSGrowableArray<uint32_t>& words = token == MDLTOK_KW_BoneIndices ? g.boneIndices : g.boneWeights;
      MDLPrintf(out, "\t%s %u {\n", kw(token), words.Count());
      for (uint32_t i = 0; i < words.Count(); ++i) MDLPrintf(out, "\t\t0x%08X,\n", words[i]);
      MDLPrintf(out, "\t}\n");
    }
    MDLPrintBounds("\t", g.extent, out);
    for (uint32_t i = 0; i < g.sequenceExtents.Count(); ++i) {
      MDLPrintf(out, "\t%s {\n", kw(MDLTOK_KW_Anim));
      MDLPrintBounds("\t\t", g.sequenceExtents[i], out);
      MDLPrintf(out, "\t}\n");
    }
    // The material number is left out when the model has no materials for it to refer to.
    if (m->materials.Count()) MDLPrintf(out, "\t%s %d,\n", kw(MDLTOK_KW_MaterialID), int32_t(g.materialId));
    MDLPrintf(out, "\t%s %d,\n", kw(MDLTOK_KW_SelectionGroup), int32_t(g.selectionGroup));
    // The bit values are written out here and in the parser's switch, so a change has to be made
    // in both.
    if (g.flags & 0x1) MDLPrintf(out, "\t%s,\n", kw(MDLTOK_KW_Unselectable));
    if (g.flags & 0x10) MDLPrintf(out, "\t%s,\n", kw(MDLTOK_KW_Project2D));
    if (g.flags & 0x20) MDLPrintf(out, "\t%s,\n", kw(MDLTOK_KW_ShaderSkin));
    MDLPrintf(out, "}\n");
  }
  return true;
}
