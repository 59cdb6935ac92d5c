// Profiles: ini-style settings held in memory. Named sections hold named keys, each
// key one or more string values; names compare without regard to case. Profiles are
// parsed from text, queried and changed through typed accessors and written back.
//
// Parsing never fails: malformed lines are skipped. Null section or key names, result
// pointers and paths are the caller's faults and fatal. Main thread only (one thread
// at a time per profile).
#pragma once

#include <cstdint>

class CUnreal;
namespace ProfileInternal {
class PROFILE;
}
typedef ProfileInternal::PROFILE* HPROFILE;

typedef void (*PROFILEENUMSECTIONPROC)(const char* section, void* param);
typedef void (*PROFILEENUMKEYPROC)(const char* key, const char* firstValue, void* param, const void* values);

HPROFILE ProfileCreate();
// Null is ignored.
void ProfileDestroy(HPROFILE profile);
// Adds a file's settings (read through the file system); 0 when it cannot be read.
int32_t ProfileLoad(HPROFILE profile, const char* path);
// Adds the settings of a text of length bytes. Returns 1.
int32_t ProfileParse(HPROFILE profile, const char* text, uint32_t length);
// Writes every section and key in creation order; 1 when all of it was written.
int32_t ProfileSave(HPROFILE profile, const char* path);

// Add appends a value; Set replaces every value of the key. Both return 1.
int32_t ProfileAddBool(HPROFILE profile, const char* section, const char* key, uint8_t value);
int32_t ProfileSetBool(HPROFILE profile, const char* section, const char* key, uint8_t value);
int32_t ProfileAddInt(HPROFILE profile, const char* section, const char* key, int32_t value);
int32_t ProfileSetInt(HPROFILE profile, const char* section, const char* key, int32_t value);
int32_t ProfileAddInt64(HPROFILE profile, const char* section, const char* key, int64_t value);
int32_t ProfileSetInt64(HPROFILE profile, const char* section, const char* key, int64_t value);
int32_t ProfileAddFloat(HPROFILE profile, const char* section, const char* key, float value);
int32_t ProfileSetFloat(HPROFILE profile, const char* section, const char* key, float value);
int32_t ProfileAddUnreal(HPROFILE profile, const char* section, const char* key, const CUnreal* value);
int32_t ProfileSetUnreal(HPROFILE profile, const char* section, const char* key, const CUnreal* value);
int32_t ProfileAddString(HPROFILE profile, const char* section, const char* key, const char* value);
int32_t ProfileSetString(HPROFILE profile, const char* section, const char* key, const char* value);

// Readers: the value at index (0 first), converted; 0 (and the empty value) when absent.
int32_t ProfileGetBool(HPROFILE profile, const char* section, const char* key, uint8_t* value, uint32_t index = 0);
int32_t ProfileGetInt(HPROFILE profile, const char* section, const char* key, int32_t* value, uint32_t index = 0);
int32_t ProfileGetInt64(HPROFILE profile, const char* section, const char* key, int64_t* value, uint32_t index = 0);
int32_t ProfileGetFloat(HPROFILE profile, const char* section, const char* key, float* value, uint32_t index = 0);
int32_t ProfileGetUnreal(HPROFILE profile, const char* section, const char* key, CUnreal* value, uint32_t index = 0);
int32_t ProfileGetString(HPROFILE profile, const char* section, const char* key, char* buffer, uint32_t bufferChars,
                         uint32_t index = 0);
const char* ProfileGetStringPtr(HPROFILE profile, const char* section, const char* key, uint32_t index = 0);
uint32_t ProfileGetValueCount(HPROFILE profile, const char* section, const char* key);
// Index of the first value equal to value ignoring case, or -1.
int32_t ProfileFindValue(HPROFILE profile, const char* section, const char* key, const char* value);
int32_t ProfileHasSection(HPROFILE profile, const char* section);
void ProfileEnumSections(HPROFILE profile, PROFILEENUMSECTIONPROC proc, void* param);
// Fatal when the section does not exist.
void ProfileEnumKeys(HPROFILE profile, const char* section, PROFILEENUMKEYPROC proc, void* param);

// 'abcd' (at most four characters between apostrophes) packs the characters, the first
// highest; anything else is a signed decimal.
int32_t ProfileParseInt(const char* text);
