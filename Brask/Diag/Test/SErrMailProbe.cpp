// Stands in for the crash mailer in tests: prints its arguments, one a line, then
// copies its standard input to standard output.
#include <cstdio>

int main(int argc, char** argv) {
  printf("mailer argc=%d\n", argc);
  for (int i = 1; i < argc; ++i) printf("mailer arg%d=[%s]\n", i, argv[i]);
  int ch;
  while ((ch = getchar()) != EOF) putchar(ch);
  printf("mailer end\n");
  return 0;
}
