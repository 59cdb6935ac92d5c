/*
 * Exercises the profile through its public calls: text is parsed or values are set, then read back
 * by section, key and index. The fixture gives each test an empty profile and destroys it
 * afterwards. File tests write into a TestInstall and load or save there, while the enumeration
 * test collects names through callbacks into a shared vector that it clears before each run.
 */
#include "Services/Profile/Profile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Base/CUnreal.h"
#include "TestTextureFiles.h"

namespace {

class ProfileTest : public testing::Test {
protected:
  void SetUp() override { m_profile = ProfileCreate(); }
  void TearDown() override { ProfileDestroy(m_profile); }
  void Parse(const std::string& text) { ProfileParse(m_profile, text.data(), uint32_t(text.size())); }
  std::string String(const char* section, const char* key, uint32_t index = 0) {
    char buffer[300];
    return ProfileGetString(m_profile, section, key, buffer, sizeof(buffer), index) ? buffer : "<none>";
  }
  HPROFILE m_profile = nullptr;
};

// The path has two trailing spaces, which loading must trim before it opens the file. The section
// is also looked up in lower case, as names compare without case.
TEST_F(ProfileTest, KelIniWithCrLf) {
  TestInstall install;
  install.Write("Kel.ini", Bytes{});
  std::string text = "[Kel Config]\r\nRegion=2\r\nLanguage=en\r\nCountry=US";
  install.Write("Kel.ini", Bytes(text.begin(), text.end()));
  ASSERT_TRUE(ProfileLoad(m_profile, "Kel.ini  "));
  int32_t region = 0;
  ASSERT_TRUE(ProfileGetInt(m_profile, "kel config", "Region", &region));
  EXPECT_EQ(region, 2);
  EXPECT_EQ(String("Kel Config", "Language"), "en");
  EXPECT_EQ(String("Kel Config", "Country"), "US");  // the last line has no line break
  EXPECT_FALSE(ProfileLoad(m_profile, "missing.ini"));
}

// Only a // at the start of a line makes a comment; after a value it is part of the value. The ";
// comment" line is dropped merely because it has no '='. Spaces around '=' are kept, so the key is
// "key " and its value " value".
TEST_F(ProfileTest, LinesAsTheyStand) {
  Parse(
      "x=before any section\n[S]\n//comment\n; comment\nx=1 // note\nkey = "
      "value\n[Broken\nk=v\n[T]\ne=\nl=a,,b,\nq=\"a,b\",c\n");
  EXPECT_EQ(String("S", "x"), "1 // note");
  EXPECT_EQ(String("S", "key "), " value");
  EXPECT_EQ(ProfileGetValueCount(m_profile, "S", "; comment"), 0u);
  EXPECT_EQ(String("S", "k"), "v");  // "[Broken" leaves the section as it was
  EXPECT_FALSE(ProfileHasSection(m_profile, "Broken"));
  EXPECT_EQ(ProfileGetValueCount(m_profile, "T", "e"), 0u);
  // The text a,,b, gives "a", an empty item and "b"; the comma at the end adds no fourth item.
  EXPECT_EQ(ProfileGetValueCount(m_profile, "T", "l"), 3u);
  EXPECT_EQ(String("T", "l", 1), "");
  EXPECT_EQ(String("T", "q", 0), "a,b");
  EXPECT_EQ(String("T", "q", 1), "c");
  // The search ignores case and returns the item's index, so "B" finds "b" at 2.
  EXPECT_EQ(ProfileFindValue(m_profile, "T", "l", "B"), 2);
}

TEST_F(ProfileTest, TypedValues) {
  Parse("[V]\nab='ab'\nlong='abcdef'\nneg=-17x\nt=TRUE\none=1\nbig=-9000000000\nf=2.5\n");
  int32_t i = 0;
  ProfileGetInt(m_profile, "V", "ab", &i);
  // Quoted characters are packed with the first one highest: 97 * 256 + 98 = 24930.
  EXPECT_EQ(i, 24930);
  ProfileGetInt(m_profile, "V", "long", &i);
  // Only the first four characters count: 0x61626364 is 1633837924.
  EXPECT_EQ(i, 1633837924);
  ProfileGetInt(m_profile, "V", "neg", &i);
  // Reading stops at the first character that is not a digit.
  EXPECT_EQ(i, -17);
  uint8_t b = 0;
  ProfileGetBool(m_profile, "V", "t", &b);
  EXPECT_TRUE(b);
  ProfileGetBool(m_profile, "V", "one", &b);
  // b was true before this call, so the check also proves that false is written for "1".
  EXPECT_FALSE(b);
  int64_t big = 0;
  ProfileGetInt64(m_profile, "V", "big", &big);
  EXPECT_EQ(big, -9000000000LL);
  float f = 0;
  ProfileGetFloat(m_profile, "V", "f", &f);
  EXPECT_EQ(f, 2.5f);
  EXPECT_FALSE(ProfileGetInt(m_profile, "V", "absent", &i));
  // i held -17 before, so a failed lookup sets the result to 0.
  EXPECT_EQ(i, 0);
  ProfileSetFloat(m_profile, "W", "f", 0.25f);
  EXPECT_EQ(String("W", "f"), "0.250000");
  CUnreal u = CUnreal::FromText("1.5");
  ProfileSetUnreal(m_profile, "W", "u", &u);
  EXPECT_EQ(String("W", "u"), "1.5");
}

// Setting leaves one value in place of the three parsed and one added, while adding puts a value
// after those already there.
TEST_F(ProfileTest, SetReplacesAddAppends) {
  Parse("[K]\nk=a,b,c\n");
  ProfileAddString(m_profile, "K", "k", "d");
  EXPECT_EQ(ProfileGetValueCount(m_profile, "K", "k"), 4u);
  ProfileSetString(m_profile, "K", "k", "only");
  EXPECT_EQ(ProfileGetValueCount(m_profile, "K", "k"), 1u);
  EXPECT_EQ(String("K", "k"), "only");
  for (int n = 0; n < 2000; ++n) ProfileSetInt(m_profile, "K", "n", n);  // released strings are reused
  EXPECT_EQ(String("K", "n"), "1999");
}

// The values hold commas, quote marks and 400 characters, so a plain join would not read back. The
// local buffer has 512 bytes because the fixture's String has room for only 300.
TEST_F(ProfileTest, SavedTextReadsBack) {
  TestInstall install;
  std::string longValue(400, 'v');
  ProfileAddString(m_profile, "S", "k", "a,b");
  ProfileAddString(m_profile, "S", "k", "c");
  ProfileAddString(m_profile, "S", "q", "say \"hi\", then");
  ProfileAddString(m_profile, "S", "long", longValue.c_str());
  ProfileAddBool(m_profile, "T", "b", 1);
  std::string path = install.Write("Data/out.ini", {});
  ASSERT_TRUE(ProfileSave(m_profile, path.c_str()));
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[S]\nk=\"a,b\",c\n"), std::string::npos);
  // A blank line closes each section, and so stands before [T] and at the end.
  EXPECT_NE(text.find("\n\n[T]\nb=true\n\n"), std::string::npos);
  HPROFILE back = ProfileCreate();
  ProfileParse(back, text.data(), uint32_t(text.size()));
  char buffer[512];
  ASSERT_TRUE(ProfileGetString(back, "S", "k", buffer, sizeof(buffer), 0));
  EXPECT_STREQ(buffer, "a,b");
  ASSERT_TRUE(ProfileGetString(back, "S", "q", buffer, sizeof(buffer), 0));
  EXPECT_STREQ(buffer, "say \"hi\", then");
  ASSERT_TRUE(ProfileGetString(back, "S", "long", buffer, sizeof(buffer), 0));
  EXPECT_EQ(std::string(buffer), longValue);
  ProfileDestroy(back);
  // Saving does not create folders, so opening the file fails and the result is 0.
  EXPECT_FALSE(ProfileSave(m_profile, (install.Root() + "no/such/dir/x.ini").c_str()));
}

// Filled by both callbacks below; clear it before each enumeration or the names of the last one
// remain.
std::vector<std::string> s_names;
void Section(const char* name, void*) { s_names.push_back(name); }
void Key(const char* key, const char* first, void*, const void*) { s_names.push_back(std::string(key) + "=" + first); }

TEST_F(ProfileTest, EnumerationInCreationOrder) {
  Parse("[B]\nz=1\na=2\n[A]\n[b]\ny=3\n");
  s_names.clear();
  ProfileEnumSections(m_profile, Section, nullptr);
  EXPECT_EQ(s_names, (std::vector<std::string>{"B"}));  // an empty section line adds nothing; [b] continues B
  s_names.clear();
  ProfileEnumKeys(m_profile, "b", Key, nullptr);
  EXPECT_EQ(s_names, (std::vector<std::string>{"z=1", "a=2", "y=3"}));
  // Enumerating the keys of an unknown section is a caller's error that stops the program, not an
  // empty result.
  EXPECT_DEATH(ProfileEnumKeys(m_profile, "none", Key, nullptr), "");
}

}  // namespace
