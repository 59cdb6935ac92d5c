// Turning game names into real paths.
#include "Os/OsFile.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "Os/Linux/OsFileState.h"
#include "SErr.h"
#include "SStr.h"

void OsFileNormalizePath(char* path) {
  for (char* p = path; *p; ++p)
    if (*p == '\\') *p = '/';
  // Dropping every "./" also turns a parent reference "../" into a single dot,
  // so a name can never climb out of the root it is joined to.
  for (char* at; (at = strstr(path, "./"));) memmove(at, at + 2, strlen(at + 2) + 1);
  for (char* at; (at = strstr(path, "//"));) memmove(at, at + 1, strlen(at + 1) + 1);
}

void OsFileMatchCase(char* path, char* relative) {
  struct stat st;
  char* component = relative;
  while (*component) {
    char* end = strchr(component, '/');
    char saved = end ? *end : '\0';
    if (end) *end = '\0';
    if (*component && stat(path, &st) != 0) {
      // The parent is the path up to the component's preceding '/'.
      char* sep = component > path ? component - 1 : nullptr;
      DIR* dir = nullptr;
      if (sep && *sep == '/') {
        *sep = '\0';
        dir = opendir(sep == path ? "/" : path);
        *sep = '/';
      } else {
        dir = opendir(".");
      }
      if (dir) {
        size_t len = strlen(component);
        while (dirent* e = readdir(dir)) {
          if (strlen(e->d_name) == len && !SStrCmpI(e->d_name, component)) {
            memcpy(component, e->d_name, len);
            break;
          }
        }
        closedir(dir);
      }
    }
    if (!end) break;
    *end = saved;
    component = end + 1;
  }
}

char* OsFileResolvePath(const char* name, const char* mode, char* buffer, uint32_t size) {
  BRASK_VALIDATE(g_osFile.prefpath[0] && g_osFile.datapath[0], "prefpath[0] && datapath[0]");
  char normal[OS_PATH_CHARS];
  SStrCopy(normal, name, sizeof(normal));
  OsFileNormalizePath(normal);

  char full[OS_PATH_CHARS * 2 + 2];
  uint32_t rootChars = 0;
  if (normal[0] == '/') {
    SStrCopy(full, normal, sizeof(full));
  } else if (mode[0] == 'r') {
    SStrPrintf(full, sizeof(full), "%s/%s", g_osFile.prefpath, normal);
    rootChars = SStrLen(g_osFile.prefpath) + 1;
    if (access(full, R_OK) != 0) {
      SStrPrintf(full, sizeof(full), "%s/%s", g_osFile.datapath, normal);
      rootChars = SStrLen(g_osFile.datapath) + 1;
    }
  } else {
    const char* root = g_osFile.writeToData ? g_osFile.datapath : g_osFile.prefpath;
    SStrPrintf(full, sizeof(full), "%s/%s", root, normal);
    rootChars = SStrLen(root) + 1;
  }
  // An absolute name is matched over its whole length, but its leading '/'
  // has no component before it.
  OsFileMatchCase(full, full + (rootChars ? rootChars : (full[0] == '/' ? 1 : 0)));
  SStrCopy(buffer, full, size);
  return buffer;
}
