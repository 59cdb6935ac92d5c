// mdlconvert: reads a model file (text ".mdl" or binary ".mdx") and writes it in
// the form named by the output's extension, normally text in, binary out.
//
//   mdlconvert input.mdl output.mdx
#include <cstdio>
#include <filesystem>
#include <string>

#include "Base/Status.h"
#include "Model/File/MdlFile.h"
#include "Os/OsFile.h"
#include "SLog.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fputs("usage: mdlconvert input.mdl output.mdx\n", stderr);
    return 2;
  }
  // Absolute before the file layer changes the working directory; an absolute name
  // is never looked for in the per-user folder.
  const std::string input = std::filesystem::absolute(argv[1]).string();
  const std::string output = std::filesystem::absolute(argv[2]).string();
  OsFileInitialize(argv, false, true);
  SLogInitialize();
  MDLFileInitialize();
  MDLDATA model;
  CStatus status;
  bool ok = MDLFileLoad(input.c_str(), &model, &status) && MDLFileSave(output.c_str(), &model, &status);
  char messages[4096];
  status.GetText(messages, sizeof(messages), 0);
  fputs(messages, stderr);
  MDLFileShutdown();
  return ok ? 0 : 1;
}
