// The command line of the vekpack tool, kept beside the writer so that the archive
// tests pack with exactly the options the tool takes.
#pragma once

#include <cstdint>

#include "VekWriter.h"

#define VEKPACK_USAGE "usage: vekpack [-s shift] [-c mask] [-u] [-e] [-k] [-n] [-m] folder archive.VEK\n"

struct VekPackOptions {
  VekWriterOptions writer;
  uint32_t flags = 0x80000000u;  // block flags of every file
  uint32_t mask = 0;             // compression mask with -c
  int folderArg = 0;             // index of the folder argument
};

// Parses argv[1..argc-1]: options, then exactly a folder and an archive path. False
// for an unknown option, a missing or malformed value, a compression mask that is
// empty or names a method SComp.h does not have, or a sector shift outside 0-11.
bool VekPackParse(int argc, const char* const* argv, VekPackOptions* options);
