#include "Base/Status.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include <string>
#include <utility>
#include <vector>

#include "SMem.h"

namespace {
std::vector<std::string> Texts(const CStatus& status) {
  std::vector<std::string> out;
  for (const CStatus::STATUSENTRY* e = status.Head(); e; e = status.Next(e)) out.push_back(e->text);
  return out;
}

// Counts what reaches Add through the virtual table.
class CCountingStatus : public CStatus {
public:
  void Add(int32_t severity, const char* format, ...) override {
    ++m_adds;
    va_list args;
    va_start(args, format);
    char text[256];
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    CStatus::Add(severity, "%s", text);
  }
  int m_adds = 0;
};
}  // namespace

TEST(CStatus, FreshStatus) {
  CStatus status;
  EXPECT_TRUE(status.IsOk());
  EXPECT_EQ(status.GetMaxSeverity(), 0);
  EXPECT_EQ(status.GetTextLength(0), 0u);
}

TEST(CStatus, OrderedBySeverityThenArrival) {
  CStatus status;
  status.Add(1, "a");
  status.Add(3, "b");
  status.Add(1, "c");
  status.Add(2, "d");
  EXPECT_EQ(Texts(status), (std::vector<std::string>{"b", "d", "a", "c"}));  // 3, 2, 1, 1
  status.AddFirst(1, "e");
  EXPECT_EQ(Texts(status), (std::vector<std::string>{"b", "d", "e", "a", "c"}));
  EXPECT_EQ(status.GetMaxSeverity(), 3);
  EXPECT_FALSE(status.IsOk());
  status.Clear();
  EXPECT_TRUE(status.IsOk());
}

// Every mix of Add and AddFirst over severities, new ones above, below and between
// those held (the extremes of int32_t too), and again after Clear: the order is the
// one a walk of the list from the most severe message gives.
TEST(CStatus, OrderMatchesAWalkOfTheMessages) {
  struct Step {
    int32_t severity;
    bool first;
  };
  auto expected = [](const std::vector<Step>& steps) {
    std::vector<std::pair<int32_t, std::string>> list;
    for (size_t i = 0; i < steps.size(); ++i) {
      size_t at = 0;
      while (at < list.size() &&
             (steps[i].first ? list[at].first > steps[i].severity : list[at].first >= steps[i].severity))
        ++at;
      list.insert(list.begin() + long(at), {steps[i].severity, std::to_string(i)});
    }
    std::vector<std::string> texts;
    for (auto& e : list) texts.push_back(e.second);
    return texts;
  };
  std::vector<Step> mixed;
  const int32_t severities[] = {1, 3, 1, 2, -1, 0, 3, INT32_MIN, INT32_MAX, 2, 1, -5, 0};
  for (int round = 0; round < 3; ++round)
    for (size_t i = 0; i < sizeof(severities) / sizeof(severities[0]); ++i)
      mixed.push_back({severities[i], (i + round) % 3 == 0});
  const std::vector<Step> cases[] = {
      {{1, true}},
      {{2, false}, {2, true}, {2, false}, {2, true}},
      {{0, false}, {1, false}, {2, false}, {3, false}},
      {{3, true}, {2, true}, {1, true}, {0, true}},
      mixed,
  };
  CStatus status;
  for (const std::vector<Step>& steps : cases) {
    for (int pass = 0; pass < 2; ++pass) {
      status.Clear();
      for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].first)
          status.AddFirst(steps[i].severity, "%zu", i);
        else
          status.Add(steps[i].severity, "%zu", i);
      }
      EXPECT_EQ(Texts(status), expected(steps)) << "case of " << steps.size() << " steps, pass " << pass;
    }
  }
  EXPECT_EQ(status.GetMaxSeverity(), INT32_MAX);
}

// Thousands of warnings, as a table of contents naming one file many times gives:
// all kept, in order of arrival.
TEST(CStatus, ManyMessagesOfOneSeverityKeepTheirOrder) {
  CStatus status;
  const int count = 20000;
  for (int i = 0; i < count; ++i) status.Add(1, "%d", i);
  status.Add(2, "error");
  status.AddFirst(1, "first");
  std::vector<std::string> texts = Texts(status);
  ASSERT_EQ(texts.size(), size_t(count) + 2);
  EXPECT_EQ(texts[0], "error");
  EXPECT_EQ(texts[1], "first");
  for (int i = 0; i < count; ++i) ASSERT_EQ(texts[size_t(i) + 2], std::to_string(i));
}

TEST(CStatus, LongMessagesCutEmptyOnesDropped) {
  CStatus status;
  status.Add(0, "%s", std::string(300, 'x').c_str());
  status.Add(0, "%s", "");
  ASSERT_EQ(Texts(status).size(), 1u);
  EXPECT_EQ(Texts(status)[0], std::string(255, 'x'));
}

TEST(CStatus, GetTextTakesWholeMessagesUntilOneDoesNotFit) {
  CStatus status;
  status.Add(0, "aaaa");
  status.Add(0, "bbbbbb");
  status.Add(0, "cc");
  char buf[10];
  EXPECT_STREQ(status.GetText(buf, sizeof(buf), 0), "aaaa");
  char big[32];
  EXPECT_STREQ(status.GetText(big, sizeof(big), 0), "aaaabbbbbbcc");
  char untouched = 'z';
  status.GetText(&untouched, 0, 0);
  EXPECT_EQ(untouched, 'z');
}

TEST(CStatus, GetTextAllocFiltersBySeverity) {
  CStatus status;
  status.Add(0, "info\n");
  status.Add(2, "error %d\n", 7);
  EXPECT_EQ(status.GetTextLength(1), 8u);
  char* text = status.GetTextAlloc(1);
  EXPECT_STREQ(text, "error 7\n");
  SMemFree(text, __FILE__, __LINE__, 0);
}

TEST(CStatus, AddAllCopiesTextsUnformattedThroughAdd) {
  CStatus source;
  source.Add(2, "%s", "100% done");
  source.Add(1, "w");
  CCountingStatus dest;
  dest.AddAll(source);
  EXPECT_EQ(dest.m_adds, 2);
  EXPECT_EQ(Texts(dest), (std::vector<std::string>{"100% done", "w"}));
}

TEST(CStatus, AddAllOfItselfDoublesAndEnds) {
  CStatus status;
  status.Add(2, "x");
  status.Add(1, "y");
  status.AddAll(status);
  EXPECT_EQ(Texts(status), (std::vector<std::string>{"x", "x", "y", "y"}));
}

TEST(CStatus, NullStatusCollectsAndGlobalExists) {
  CNullStatus status;
  status.Add(1, "kept");
  EXPECT_FALSE(status.IsOk());
  EXPECT_EQ(&StatusGetGlobal(), &StatusGetGlobal());
}

TEST(CStatus, MisuseIsFatal) {
  CStatus status;
  EXPECT_DEATH(status.Add(1, nullptr), "format");
  EXPECT_DEATH(status.GetText(nullptr, 4, 0), "buffer");
}
