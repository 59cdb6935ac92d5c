#include "Base/RCString.h"

#include <gtest/gtest.h>

#include <string>

namespace {
CStringRep* Lookup(const char* text) { return CStringManager::Get()->Ptr(text); }
}  // namespace

TEST(RCString, SharedRecordLivesWhileHeld) {
  {
    RCString a("Frame");
    {
      RCString b("Frame");
      EXPECT_EQ(a.m_ptr, b.m_ptr);
      EXPECT_TRUE(a == b);
      EXPECT_EQ(a.m_ptr->m_refcnt, 2);
    }
    EXPECT_EQ(a.m_ptr->m_refcnt, 1);
    EXPECT_EQ(Lookup("Frame"), a.m_ptr);
  }
  EXPECT_EQ(Lookup("Frame"), nullptr);
}

TEST(RCString, NullAndEmptyDiffer) {
  RCString none;
  RCString empty("");
  EXPECT_EQ(none.GetString(), nullptr);
  EXPECT_EQ(none.m_ptr, CStringRep::Null());
  ASSERT_NE(empty.GetString(), nullptr);
  EXPECT_STREQ(empty.GetString(), "");
  EXPECT_FALSE(none == empty);
  EXPECT_TRUE(none == static_cast<const char*>(nullptr));
  EXPECT_TRUE(empty == "");
}

TEST(RCString, CaseMakesTwoRecords) {
  RCString upper("Frame");
  RCString lower("frame");
  EXPECT_NE(upper.m_ptr, lower.m_ptr);
  EXPECT_TRUE(upper == "Frame");
  EXPECT_FALSE(upper == "frame");
}

TEST(RCString, AssignAndCopySelf) {
  RCString a("self");
  a.Assign(a);
  EXPECT_EQ(a.m_ptr->m_refcnt, 1);
  a.Copy(a.GetString());
  EXPECT_EQ(a.m_ptr->m_refcnt, 1);
  EXPECT_STREQ(a.GetString(), "self");
  RCString b;
  b = a;
  EXPECT_EQ(a.m_ptr->m_refcnt, 2);
  b.Copy(nullptr);
  EXPECT_EQ(a.m_ptr->m_refcnt, 1);
}

TEST(RCString, LengthLimit) {
  std::string ok(MAX_RCSTRING_LENGTH - 1, 'a');
  RCString s(ok.c_str());
  EXPECT_EQ(std::string(s.GetString()), ok);
  std::string tooLong(MAX_RCSTRING_LENGTH, 'a');
  EXPECT_DEATH(RCString(tooLong.c_str()), "SStrLen\\(source\\)<\\(unsigned\\)MAX_RCSTRING_LENGTH");
  EXPECT_DEATH(s.Append("b"), "MAX_RCSTRING_LENGTH");
}

TEST(RCString, Substring) {
  struct Case {
    int16_t start, end;
    const char* expect;  // null: no text
  } cases[] = {
      {1, 3, "bc"}, {1, 100, "bcdef"}, {7, 9, nullptr}, {6, 9, ""}, {0, 6, "abcdef"}, {3, 1, ""}, {-1, 3, nullptr},
  };
  RCString s("abcdef");
  for (const Case& c : cases) {
    RCString piece = s.Substring(c.start, c.end);
    if (c.expect)
      EXPECT_STREQ(piece.GetString(), c.expect) << c.start << "," << c.end;
    else
      EXPECT_EQ(piece.GetString(), nullptr) << c.start << "," << c.end;
  }
  EXPECT_STREQ(s.GetString(), "abcdef");
  EXPECT_EQ(RCString("").Substring(0, 1).GetString(), nullptr);
}

TEST(RCString, AppendAndConcatenate) {
  RCString s("abc");
  s.Append("def");
  EXPECT_STREQ(s.GetString(), "abcdef");
  RCString none;
  none.Append(RCString("def"));
  EXPECT_STREQ(none.GetString(), "def");
  none.Append(nullptr);
  EXPECT_STREQ(none.GetString(), "def");
  EXPECT_STREQ((RCString("ab") + "cd").GetString(), "abcd");
  EXPECT_STREQ((RCString() + RCString("x")).GetString(), "x");
}

TEST(RCString, CopyTo) {
  char buf[4];
  RCString("abcdef").CopyTo(buf, sizeof(buf));
  EXPECT_STREQ(buf, "abc");
  RCString().CopyTo(buf, sizeof(buf));
  EXPECT_STREQ(buf, "");
}

TEST(RCString, ManyTextsGrowTheTable) {
  std::vector<RCString> held;
  for (int i = 0; i < 500; ++i) held.emplace_back(std::to_string(i).c_str());
  EXPECT_GT(CStringManager::Get()->BucketCount(), 4u);
  RCString again("250");
  EXPECT_EQ(again.m_ptr, held[250].m_ptr);
  EXPECT_EQ(CStringManager::Get()->Find("250"), held[250].m_ptr);
  EXPECT_EQ(CStringManager::Get()->Find("nope"), CStringRep::Null());
}

TEST(RCString, StringsOutliveTableTeardown) {
  RCString kept("survivor");
  CStringManager::Destroy();
  EXPECT_STREQ(kept.GetString(), "survivor");
  RCString fresh("survivor");  // a new table: a new record
  EXPECT_NE(fresh.m_ptr, kept.m_ptr);
  kept.Copy(nullptr);  // frees the orphaned record
  EXPECT_STREQ(fresh.GetString(), "survivor");
}
