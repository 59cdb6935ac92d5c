// Parts of the OpenGL device that need no context: the extension-list match and its
// environment switch, the vertex-program rewrite and the video-card search.
#include "Gx/CGxDeviceOpenGL/CGxDeviceOpenGL.h"
#include "Gx/CGxDeviceOpenGL/GlExt.h"
#include "Gx/CGxDeviceOpenGL/GxApiOpenGl.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TEST(GlExtMatch, PrefixMatchWithoutCaseOverBlankSeparatedNames) {
  struct Case {
    const char* list;
    const char* name;
    bool found;
  } cases[] = {
      {"GL_ARB_multitexture GL_EXT_bgra", "GL_EXT_bgra", true},
      {"  GL_ARB_multitexture   GL_EXT_bgra  ", "GL_ARB_multitexture", true},
      {"gl_arb_multitexture", "GL_ARB_multitexture", true},
      {"GL_NV_register_combiners2", "GL_NV_register_combiners", true},
      {"GL_NV_texture_shader2", "GL_NV_texture_shader", true},
      {"GL_NV_texture_shader2", "GL_NV_texture_shader3", false},
      {"GL_ARB_multi", "GL_ARB_multitexture", false},
      {"", "GL_EXT_bgra", false},
      {nullptr, "GL_EXT_bgra", false},
  };
  unsetenv("GL_EXT_bgra");
  unsetenv("GL_ARB_multitexture");
  for (const Case& c : cases) EXPECT_EQ(GlExtIsSupportedIn(c.list, c.name), c.found) << c.name << " in " << c.list;
}

TEST(GlExtMatch, EnvironmentValueThatReadsAsZeroSwitchesOff) {
  struct Case {
    const char* value;  // null: unset
    bool found;
  } cases[] = {{nullptr, true}, {"1", true}, {"7", true}, {"0", false}, {"no", false}, {"", false}};
  const char* name = "GL_ARB_vertex_buffer_object";
  for (const Case& c : cases) {
    if (c.value) {
      setenv(name, c.value, 1);
    } else {
      unsetenv(name);
    }
    EXPECT_EQ(GlExtIsSupportedIn("GL_ARB_vertex_buffer_object", name), c.found) << (c.value ? c.value : "(unset)");
  }
  unsetenv(name);
}

std::string Patch(const std::string& text, uint32_t maxConsts) {
  TSGrowableArray<uint8_t> out;
  CGxDeviceOpenGl::PatchVertexProgram(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()), maxConsts,
                                      out);
  return std::string(reinterpret_cast<const char*>(out.Ptr()), out.Count());
}

TEST(VertexProgramPatch, Cases) {
  struct Case {
    const char* in;
    uint32_t maxConsts;
    const char* out;
  } cases[] = {
      // The one array widens to every environment register, padded to the old line length.
      {"!!ARBvp1.0\nPARAM c0[8] = { program.local[0..7] };\nEND\n", 96,
       "!!ARBvp1.0\nPARAM c0[96]={program.env[0..95]};    \nEND\n"},
      // Scalars keep their declarations, reading the environment.
      {"PARAM c4 = { program.local[4] };\nPARAM c5 = { program.local[5] };\n", 96,
       "PARAM c4 = { program.env  [4] };\nPARAM c5 = { program.env  [5] };\n"},
      // A replacement longer than its line grows the text instead of overrunning it.
      {"PARAM c0[2] = { program.local[0..1] };\nX", 100000, "PARAM c0[100000]={program.env[0..99999]};\nX"},
      // A later scalar above the array's end leaves the array alone.
      {"PARAM c0[2] = { program.local[0..1] };\nPARAM c9 = { program.local[9] };\n", 96,
       "PARAM c0[2] = { program.env  [0..1] };\nPARAM c9 = { program.env  [9] };\n"},
      // Declarations that do not read local parameters are not touched.
      {"PARAM c0[4] = { state.matrix.mvp };\n", 96, "PARAM c0[4] = { state.matrix.mvp };\n"},
      // No environment registers beyond the array: nothing to widen.
      {"PARAM c0[8] = { program.local[0..7] };", 0, "PARAM c0[8] = { program.env  [0..7] };"},
      // The last line without a line feed.
      {"PARAM c0[8] = { program.local[0..7] };", 16, "PARAM c0[16]={program.env[0..15]};    "},
  };
  for (const Case& c : cases) EXPECT_EQ(Patch(c.in, c.maxConsts), c.out) << c.in;
}

}  // namespace
