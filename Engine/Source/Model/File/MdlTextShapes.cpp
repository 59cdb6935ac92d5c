// Text form of the hit-test shapes.
#include "Model/File/MdlText.h"

// Radius and vertices are kept in locals while the block is read, because the shape keyword that
// decides their slots may come after them. They are packed into h.shape once the block is closed.
bool MDLHitTestShapeSectionParse(CMdlParser& p, MDLDATA* m, CStatus*) {
  MDLHITTESTSHAPE& h = MDLAppend(m->hitTestShapes);
  TSet set;
  float radius = 0.0f;
  TSGrowableArray<C3Vector> vertices;
  bool hadId = MDLReadNodeBlock(p, set, h.obj, nullptr, nullptr, [&](int32_t token, const char* text, bool) {
    switch (token) {
      case MDLTOK_KW_Box: h.shapeType = 0; break;
      case MDLTOK_KW_Cylinder: h.shapeType = 1; break;
      case MDLTOK_KW_Sphere: h.shapeType = 2; break;
      case MDLTOK_KW_Plane: h.shapeType = 3; break;
      case MDLTOK_KW_BoundsRadius: radius = p.ReadFloat(); break;
      case MDLTOK_KW_Length: h.shape[0] = p.ReadFloat(); break;
      case MDLTOK_KW_Width: h.shape[1] = p.ReadFloat(); break;
      // The list returns early because no comma follows its closing brace.
      case MDLTOK_KW_Vertices: MDLReadVectorList(p, "vertices", vertices); return;
      default: p.ReportUnexpected(text); break;
    }
    p.Expect(',');
  });
  // A shape needs its vertices: two for a box or a cylinder, one for a sphere.
  uint32_t needed = h.shapeType < 2 ? 2 : h.shapeType == 2 ? 1 : 0;
  // This test also guards the indexing below, which reads vertices[0] and, for a box or cylinder,
  // vertices[1]. With too few vertices the error is reported and nothing is packed. A plane needs
  // none, as Length and Width were stored directly.
  if (vertices.Count() < needed) {
    p.ReportExpected(MDLTokenText(MDLTOK_KW_Vertices));
  } else if (h.shapeType == 0) {
    const C3Vector& a = vertices[0];
    const C3Vector& b = vertices[1];
    const float box[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
    for (int i = 0; i < 6; ++i) h.shape[i] = box[i];
  } else if (h.shapeType == 1 || h.shapeType == 2) {
    const C3Vector& a = vertices[0];
    h.shape[0] = a.x;
    h.shape[1] = a.y;
    h.shape[2] = a.z;
    if (h.shapeType == 1) {
      // A cylinder keeps a height instead of a second point: base z 10 and second z 35 store 25.
      // The second vertex's x and y are dropped.
      h.shape[3] = vertices[1].z - a.z;
      h.shape[4] = radius;
    } else {
      h.shape[3] = radius;
    }
  }
  return MDLEndNode(p, m, m->hitTestShapes, MDLOBJKIND_HITTEST, hadId, set);
}

// Unlike the bone and helper writers, this one does not test MDLHasAnimationFile. The slots must
// match the parser's packing for each shape type.
bool MDLHitTestShapeSectionPrint(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  MDLPrintNodes(m, m->hitTestShapes, MDLTOK_KW_HitTestShape, out, [&](const MDLHITTESTSHAPE& h, uint32_t) {
    const float* f = h.shape;
    const char* vertices = MDLTokenText(MDLTOK_KW_Vertices);
    auto vector = [&](float x, float y, float z) {
      MDLPrintf(out, "\t\t{ %g, %g, %g },\n", double(x), double(y), double(z));
    };
    switch (h.shapeType) {
      case 0:
        MDLPrintf(out, "\t%s,\n", MDLTokenText(MDLTOK_KW_Box));
        MDLPrintf(out, "\t%s 2 {\n", vertices);
        vector(f[0], f[1], f[2]);
        vector(f[3], f[4], f[5]);
        MDLPrintf(out, "\t}\n");
        break;
      case 1:
        MDLPrintf(out, "\t%s,\n", MDLTokenText(MDLTOK_KW_Cylinder));
        MDLPrintf(out, "\t%s 2 {\n", vertices);
        vector(f[0], f[1], f[2]);
        // The second point is rebuilt straight above the base, so base z 10 and height 25 give
        // back 35.
        vector(f[0], f[1], f[2] + f[3]);
        MDLPrintf(out, "\t}\n");
        MDLPrintf(out, "\t%s %g,\n", MDLTokenText(MDLTOK_KW_BoundsRadius), double(f[4]));
        break;
      case 2:
        MDLPrintf(out, "\t%s,\n", MDLTokenText(MDLTOK_KW_Sphere));
        MDLPrintf(out, "\t%s 1 {\n", vertices);
        vector(f[0], f[1], f[2]);
        MDLPrintf(out, "\t}\n");
        // A sphere has no height, so its radius sits in slot 3, where a cylinder has it in slot 4.
        MDLPrintf(out, "\t%s %g,\n", MDLTokenText(MDLTOK_KW_BoundsRadius), double(f[3]));
        break;
      case 3:
        MDLPrintf(out, "\t%s,\n", MDLTokenText(MDLTOK_KW_Plane));
        MDLPrintf(out, "\t%s %g,\n", MDLTokenText(MDLTOK_KW_Length), double(f[0]));
        MDLPrintf(out, "\t%s %g,\n", MDLTokenText(MDLTOK_KW_Width), double(f[1]));
        break;
      // A shape of any other type still gets its node text, but no shape lines.
      default: break;
    }
  });
  return true;
}
