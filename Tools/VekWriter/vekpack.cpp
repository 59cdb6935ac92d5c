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

#include "VekPackOptions.h"

int main(int argc, char** argv) {
  VekPackOptions parsed;
  if (!VekPackParse(argc, argv, &parsed)) {
    fputs(VEKPACK_USAGE, stderr);
    return 2;
  }
  const VekWriterOptions& options = parsed.writer;
  const uint32_t flags = parsed.flags;
  const uint32_t mask = parsed.mask;
  const int arg = parsed.folderArg;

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
