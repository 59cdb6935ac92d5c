// A program for the launch tests: writes its session id and its arguments, one per
// line, to the file named by KEL_PROBE_OUT (through a rename, so the file appears
// complete).
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* out = getenv("KEL_PROBE_OUT");
  if (!out) return 2;
  std::string temp = std::string(out) + ".tmp";
  FILE* f = fopen(temp.c_str(), "w");
  if (!f) return 3;
  fprintf(f, "%d\n", int(getsid(0)));
  for (int i = 0; i < argc; ++i) fprintf(f, "%s\n", argv[i]);
  fclose(f);
  return rename(temp.c_str(), out) == 0 ? 0 : 4;
}
