// Writes the seeds of the texture and profile fuzzers, made by the test-only writers of
// the formats: QEP files of every storage form, Targa files of every supported type, and
// settings texts.
//
//   TextureFuzzSeeds qep-folder tga-folder profile-folder
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "TestQepWriter.h"
#include "TestTgaWriter.h"
#include "Texture/Mip.h"

namespace {

// mkdir makes one level only, so the parent must exist; its result is ignored because the folder
// may be there already. Empty bytes still make an empty file.
void Save(const std::string& folder, const std::string& name, const Bytes& bytes) {
  mkdir(folder.c_str(), 0755);
  FILE* f = fopen((folder + "/" + name).c_str(), "wb");
  if (!f) return;
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// Without mips there is one level, the full size.
QepSpec Direct(uint8_t format, uint32_t w, uint32_t h, bool mips) {
  QepSpec s;
  s.pixelFormat = format;
  s.hasMips = mips;
  s.width = w;
  s.height = h;
  uint32_t levels = mips ? MipLevelCount(w, h) : 1;
  for (uint32_t l = 0; l < levels; ++l) {
    Bytes level(size_t(MipLevelSize(l, w, h, EPixelFormat(format))));
    // The level number shifts the pattern, so levels differ from their first byte: level 0 starts
    // 0, 13, 26 and level 1 starts 1, 14, 27.
    for (size_t i = 0; i < level.size(); ++i) level[i] = uint8_t(i * 13 + l);
    s.levels.push_back(level);
  }
  return s;
}

// The size is fixed at 16 x 8, and each palette entry holds its own index in bytes 0 and 2.
QepSpec Palette(uint8_t alphaBits, bool mips) {
  QepSpec s;
  s.compression = 1;
  s.alphaBits = alphaBits;
  s.pixelFormat = 8;
  s.hasMips = mips;
  s.width = 16;
  s.height = 8;
  for (int i = 0; i < 256; ++i) s.palette[i][0] = s.palette[i][2] = uint8_t(i);
  uint32_t levels = mips ? MipLevelCount(16, 8) : 1;
  // The index x * 9 + y is at most 15 * 9 + 7 = 142, so it stays inside the 256 palette entries.
  for (uint32_t l = 0; l < levels; ++l)
    s.levels.push_back(QepPaletteLevel(
        QepSide(16, l), QepSide(8, l), alphaBits, l, [](uint32_t x, uint32_t y, uint32_t) { return x * 9 + y; },
        [](size_t j, uint32_t) { return uint32_t(j); }));
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: %s qep-folder tga-folder profile-folder\n", argv[0]);
    return 2;
  }
  std::string qep = argv[1], tga = argv[2], profile = argv[3];
  for (uint8_t format : {0, 1, 7, 2, 3, 4, 5})
    Save(qep, "direct" + std::to_string(format) + ".qep", QepBytes(Direct(format, 16, 8, true)));
  for (uint8_t alpha : {0, 1, 4, 8}) {
    Save(qep, "palette" + std::to_string(alpha) + ".qep", QepBytes(Palette(alpha, false)));
    Save(qep, "palette" + std::to_string(alpha) + "mips.qep", QepBytes(Palette(alpha, true)));
  }
  TgaSpec plain;
  plain.width = 4;
  plain.height = 3;
  plain.data = TgaPattern(4, 3, 3);
  Save(tga, "plain24.tga", TgaBytes(plain));
  // The copy keeps the 4 x 3 size. Descriptor 0x28 means 8 alpha bits and rows stored top first.
  TgaSpec alpha = plain;
  alpha.depth = 32;
  alpha.descriptor = 8 | 0x20;
  alpha.data = TgaPattern(4, 3, 4);
  Save(tga, "top32.tga", TgaBytes(alpha));
  TgaSpec rle = plain;
  rle.imageType = 10;
  // 0x84 repeats one pixel 5 times, past the end of the first row of 4; 0x06 brings 7 literal
  // pixels in 21 bytes. Together they make the 12 pixels of 4 x 3.
  rle.data = {0x84, 1, 2, 3, 0x06, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
  Save(tga, "rle24.tga", TgaBytes(rle));
  // The map's first entry has index 2 and there are three, so the pixels may use 2 to 4 only.
  TgaSpec mapped;
  mapped.imageType = 1;
  mapped.width = 4;
  mapped.height = 2;
  mapped.depth = 8;
  mapped.mapFirst = 2;
  mapped.mapLength = 3;
  mapped.map = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  mapped.data = {2, 3, 4, 2, 3, 4, 2, 3};
  Save(tga, "mapped.tga", TgaBytes(mapped));
  // The same map and size, run-length encoded: 0x83 repeats index 2 four times and 0x03 brings
  // four literal indexes, 8 pixels in all.
  mapped.imageType = 9;
  mapped.data = {0x83, 2, 0x03, 3, 4, 2, 3};
  Save(tga, "mappedrle.tga", TgaBytes(mapped));
  // The text mixes both line ends, a comment, quotes around a comma, an empty value, a section
  // without its closing bracket and a last line without an end.
  std::string ini =
      "[Kel Config]\r\nRegion=2\r\nLanguage=en\r\nCountry=US\r\n//c\r\n[S]\nk=\"a,b\",c\nq='ab'\ne=\n[Broken\nx=1 // n";
  Save(profile, "kel.ini", Bytes(ini.begin(), ini.end()));
  return 0;
}
