#include "extractor/posting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

TDateTime At(std::int32_t second, std::int32_t hundredths = 0) {
  return {12, 0, second, hundredths, 10, 6, 2026};
}

TPosting Made(const std::string& subject, const TDateTime& written, std::int32_t first) {
  TPosting posting;
  posting.Subject = subject;
  posting.SectionCount = 3;
  posting.FirstMessage = first;
  posting.Written = written;
  return posting;
}

// Each line behind its length: short, at the one-byte limit and beyond it, empty, and
// bytes that end lines elsewhere.
TEST(Lines, KeepEveryLineWhole) {
  const std::vector<std::string> given = {"06.00 \x8d\xa5\xa2\xe1\xe2\xa8",
                                          std::string(254, 'a'),
                                          std::string(255, 'b'),
                                          std::string(300, 'c'),
                                          "",
                                          std::string("a\0\r\n\xff", 5)};
  TLines lines;
  for (const auto& line : given) lines.push_back(line);
  ASSERT_EQ(lines.size(), given.size());
  std::vector<std::string> back;
  for (const std::string_view line : lines) back.emplace_back(line);
  EXPECT_EQ(back, given);
  EXPECT_EQ(lines[3], given[3]);
  lines.clear();
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(lines.begin() == lines.end());
}

TEST(Postings, FindGivesTheFirstPostingOfAKey) {
  TPostings postings;
  EXPECT_EQ(postings.Find("tv", At(0), false), TPostings::npos);
  EXPECT_EQ(postings.Add(Made("tv", At(0), 1)), 0u);
  EXPECT_EQ(postings.Add(Made("tv", At(5), 2)), 1u);
  EXPECT_EQ(postings.Add(Made("tv", At(5), 3)), 2u);
  EXPECT_EQ(postings.Add(Made(std::string("tv\0x", 4), At(5), 4)), 3u);
  struct Case {
    std::string subject;
    TDateTime written;
    bool byDate;
    std::size_t found;
  } cases[] = {
      {"tv", At(9), false, 0},  // any date
      {"tv", At(0), true, 0},
      {"tv", At(5), true, 1},      // the first of two with that date
      {"tv", At(5, 99), true, 1},  // hundredths take no part
      {"tv", At(6), true, TPostings::npos},
      {"TV", At(0), false, TPostings::npos},  // byte for byte
      {"t", At(0), false, TPostings::npos},
      {std::string("tv\0x", 4), At(5), true, 3},  // any bytes in a subject
      {std::string("tv\0x", 4), At(0), true, TPostings::npos},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(postings.Find(c.subject, c.written, c.byDate), c.found)
        << c.subject << " " << c.written[2] << " " << c.byDate;
  }
  ASSERT_EQ(postings.List().size(), 4u);
  EXPECT_EQ(postings.List()[2].FirstMessage, 3);  // list order is arrival order
}

TEST(Postings, ASectionNumberIsTakenOncePerPosting) {
  TPostings postings;
  postings.Add(Made("a", At(0), 1));
  postings.Add(Made("b", At(0), 2));
  TSection* first = postings.AddSection(0, 2);
  ASSERT_NE(first, nullptr);
  first->Lines.push_back("kept");
  EXPECT_EQ(postings.AddSection(0, 2), nullptr);
  EXPECT_NE(postings.AddSection(1, 2), nullptr);
  EXPECT_NE(postings.AddSection(0, 1), nullptr);
  ASSERT_EQ(postings[0].Sections.size(), 2u);
  EXPECT_EQ(postings[0].Sections[0].Number, 2);  // arrival order
  std::vector<std::string> lines;
  for (const std::string_view line : postings[0].Sections[0].Lines) lines.emplace_back(line);
  EXPECT_EQ(lines, std::vector<std::string>{"kept"});
  EXPECT_EQ(postings[1].Sections.size(), 1u);
}

// Beyond the few sections that are looked through, the numbers taken stay known.
TEST(Postings, APostingOfManySectionsTakesEachNumberOnce) {
  TPostings postings;
  postings.Add(Made("a", At(0), 1));
  for (std::int32_t number = 40; number >= 1; --number) {
    ASSERT_NE(postings.AddSection(0, number), nullptr) << number;
  }
  for (std::int32_t number : {1, 17, 18, 40}) {
    EXPECT_TRUE(postings.HasSection(0, number)) << number;
    EXPECT_EQ(postings.AddSection(0, number), nullptr) << number;
  }
  EXPECT_FALSE(postings.HasSection(0, 41));
  EXPECT_EQ(postings[0].Sections.size(), 40u);
}

TEST(SectionsInOrder, NumberOrderOrTheFirstAbsentNumber) {
  struct Case {
    std::int32_t count;
    std::vector<std::int32_t> arrived;  // section numbers, in arrival order
    std::vector<std::string> order;     // arrival places of the sections given
    std::int32_t missing;
  } cases[] = {
      {3, {3, 1, 2}, {"1", "2", "0"}, 0},
      {3, {1, 3}, {}, 2},
      {2, {2}, {}, 1},
      {1, {0, -1, 1}, {"2"}, 0},      // numbers outside 1..count take no part
      {0, {0}, {}, 0},                // nothing announced: nothing to read, none absent
      {2, {2, 1, 2}, {"1", "0"}, 0},  // of one number the first received stands
      {2147483647, {1, 2}, {}, 3},
  };
  for (const auto& c : cases) {
    TPosting posting;
    posting.SectionCount = c.count;
    for (std::size_t i = 0; i < c.arrived.size(); ++i)
      posting.Sections.push_back({c.arrived[i], {std::to_string(i)}});
    std::int32_t missing = -1;
    std::vector<std::string> order;
    for (const TSection* section : SectionsInOrder(posting, missing))
      order.emplace_back(section->Lines[0]);
    EXPECT_EQ(missing, c.missing) << c.count;
    EXPECT_EQ(order, c.order) << c.count;
  }
}

}  // namespace
}  // namespace orvex
