// vekpack: packs a folder of files into one VEK archive.
//
//   vekpack [-s shift] [-c mask] [-u] [-e] [-k] [-n] [-m] folder archive.VEK
//
// -s sector size 512 << shift (default 3); -c compress every file with the method
// mask (hex, SComp.h bits, e.g. 2 = zlib); -u single-unit files; -e enciphered,
// -k position-keyed; -n no "(listfile)"; -m MD5 digests in "(attributes)". Names are the paths below the folder
// with '\' separators.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SFile2Format.h"
#include "VekWriter.h"

namespace {

int Usage() {
  fprintf(stderr, "usage: vekpack [-s shift] [-c mask] [-u] [-e] [-k] [-n] [-m] folder archive.VEK\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  VekWriterOptions options;
  uint32_t flags = VEK_FLAG_EXISTS;
  uint32_t mask = 0;
  int arg = 1;
  for (; arg < argc && argv[arg][0] == '-'; ++arg) {
    const char* a = argv[arg];
    if (!strcmp(a, "-s") && arg + 1 < argc) {
      options.sectorShift = uint16_t(atoi(argv[++arg]));
    } else if (!strcmp(a, "-c") && arg + 1 < argc) {
      mask = uint32_t(strtoul(argv[++arg], nullptr, 16));
      flags |= VEK_FLAG_COMPRESS;
    } else if (!strcmp(a, "-u")) {
      flags |= VEK_FLAG_SINGLE_UNIT;
    } else if (!strcmp(a, "-e")) {
      flags |= VEK_FLAG_ENCRYPTED;
    } else if (!strcmp(a, "-k")) {
      flags |= VEK_FLAG_ENCRYPTED | VEK_FLAG_FIX_KEY;
    } else if (!strcmp(a, "-n")) {
      options.listfile = false;
    } else if (!strcmp(a, "-m")) {
      options.attributeFlags |= VEK_ATTR_MD5;
    } else {
      return Usage();
    }
  }
  if (argc - arg != 2) return Usage();

  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path root(argv[arg]);
  std::vector<VekWriterFile> files;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    VekWriterFile f;
    f.name = fs::relative(it->path(), root).generic_string();
    for (char& c : f.name)
      if (c == '/') c = '\\';
    std::ifstream in(it->path(), std::ios::binary);
    f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      fprintf(stderr, "vekpack: cannot read %s\n", it->path().c_str());
      return 1;
    }
    f.flags = flags;
    f.compMask = mask;
    auto stamp = fs::last_write_time(it->path(), ec);
    f.fileTime = ec ? 0 : uint64_t(stamp.time_since_epoch().count());
    files.push_back(std::move(f));
  }
  if (ec) {
    fprintf(stderr, "vekpack: cannot list %s: %s\n", argv[arg], ec.message().c_str());
    return 1;
  }
  std::string error;
  if (!VekWriteArchiveFile(argv[arg + 1], options, files, &error)) {
    fprintf(stderr, "vekpack: %s\n", error.c_str());
    return 1;
  }
  printf("vekpack: %zu files written to %s\n", files.size(), argv[arg + 1]);
  return 0;
}
