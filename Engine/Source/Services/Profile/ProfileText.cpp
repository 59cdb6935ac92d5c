// Reading and writing the text form of profiles.
#include <cstdio>
#include <cstring>
#include <string>

#include "SErr.h"
#include "SFile.h"
#include "SStr.h"
#include "Services/Profile/Profile.h"
#include "Services/Profile/ProfileInternal.h"

using namespace ProfileInternal;

namespace {

// Both characters count as breaks, so a CR LF pair ends a line and then passes as an empty one.
bool IsBreak(char c) { return c == '\r' || c == '\n'; }

void Append(std::string& out, const char* text, uint32_t length) { out.append(text, length); }

// The text say "hi", then is written as "say ""hi"", then" in quotes. A quote mark inside a value
// that has no comma and does not start with one is written as it is.
void AppendValue(std::string& out, const char* value) {
  // A value the parser would split or unquote is quoted, its quotes doubled.
  bool quote = strchr(value, ',') || value[0] == '"';
  if (!quote) {
    Append(out, value, SStrLen(value));
    return;
  }
  Append(out, "\"", 1);
  for (const char* p = value; *p; ++p) {
    if (*p == '"') Append(out, "\"", 1);
    Append(out, p, 1);
  }
  Append(out, "\"", 1);
}

}  // namespace

// Parsing cuts up the adopted copy in place: ']', '=' and the line break become terminators, so
// names and values are pointers into that block and the caller's text stays unchanged.
int32_t ProfileParse(HPROFILE profile, const char* text, uint32_t length) {
  BRASK_ASSERT(profile);
  BRASK_ASSERT(text || !length);
  if (!length) return 1;
  char* p = profile->AdoptText(text, length);
  char* end = p + length;
  const char* section = nullptr;  // the last complete section name
  while (p < end) {
    if (IsBreak(*p)) {
      ++p;
      continue;
    }
    if (p + 1 < end && p[0] == '/' && p[1] == '/') {
      while (p < end && !IsBreak(*p)) ++p;
      continue;
    }
    if (*p == '[') {
      char* name = ++p;
      while (p < end && !IsBreak(*p) && *p != ']') ++p;
      if (p < end && *p == ']') {
        *p = 0;
        // Set only once the ']' is found, so a line without one leaves the earlier section in
        // force.
        section = name;
      }
      while (p < end && !IsBreak(*p)) ++p;
      continue;
    }
    char* key = p;
    while (p < end && !IsBreak(*p) && *p != '=') ++p;
    if (p >= end || *p != '=') continue;  // no '=': the line is dropped
    *p++ = 0;
    char* value = p;
    while (p < end && !IsBreak(*p)) ++p;
    // At the end of the text nothing is written, as the adopted block is already terminated there.
    if (p < end) *p++ = 0;
    // Lines before the first section and keys with nothing after '=' add nothing.
    if (section && *value) profile->AddValueList(section, key, value);
  }
  return 1;
}

int32_t ProfileLoad(HPROFILE profile, const char* path) {
  BRASK_ASSERT(path);
  char name[260];
  SStrCopy(name, path, sizeof(name));
  for (uint32_t n = SStrLen(name); n && (name[n - 1] == ' ' || name[n - 1] == '\t' || IsBreak(name[n - 1]));)
    name[--n] = 0;
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!SFileLoadFile(name, &buffer, &size, 0, nullptr)) return 0;
  // The parser works on its own copy, so the file buffer can be unloaded right after it.
  ProfileParse(profile, static_cast<const char*>(buffer), size);
  SFileUnloadFile(buffer);
  return 1;
}

int32_t ProfileSave(HPROFILE profile, const char* path) {
  BRASK_ASSERT(profile);
  BRASK_ASSERT(path);
  std::string out;
  out.reserve(4096);
  for (SECTION* s = profile->sections.Head(); s; s = profile->sections.Next(s)) {
    Append(out, "[", 1);
    Append(out, s->m_key.GetString(), SStrLen(s->m_key.GetString()));
    Append(out, "]\n", 2);
    for (KEYVALUE* k = s->keys.Head(); k; k = s->keys.Next(k)) {
      Append(out, k->m_key.GetString(), SStrLen(k->m_key.GetString()));
      Append(out, "=", 1);
      for (uint32_t i = 0; i < k->values.Count(); ++i) {
        if (i) Append(out, ",", 1);
        AppendValue(out, k->values[i]);
      }
      Append(out, "\n", 1);
    }
    Append(out, "\n", 1);
  }
  FILE* file = fopen(path, "wt");
  if (!file) return 0;
  bool ok = out.empty() || fwrite(out.data(), 1, out.size(), file) == out.size();
  // fclose comes first in the expression, so the file is closed even after a short write, and a
  // failure to flush also gives 0.
  ok = fclose(file) == 0 && ok;
  return ok;
}
