// The C interface's views of text lines against its copying functions.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "kelbo/fidomsg_layout.h"
#include "kelbo/walk_test_support.h"

namespace kelbo::testing {
namespace {

std::string StoredMessage(const std::string& text) {
  fidomsg::Header header;
  header.from = "ZeveDav";
  header.subject = "[1/1] x";
  header.date = "10 Jun 26  12:00:00";
  return Encode(header) + text;
}

// Line ends of every kind, lines at the text's very end, a line of exactly the longest
// length and a longer one that comes in pieces, code page 866 bytes, and a zero that ends
// the text.
const std::string kTexts[] = {
    "\x01MSGID: 2:5020/1 1\r\x8f\x8e\x8d\x85\x84\x85\x8b\x9c\x8d\x88\x8a 12 \x88\x9e\x8d\x9f "
    "\x8d\x92\x82\r\n----\r06.00 \x8d\xae\xa2\xae\xe1\xe2\xa8\n\n=====",
    std::string(255, 'a') + "\r\n" + std::string(300, 'b') + "\r" + std::string(255, 'c'),
    std::string("  SEEN-BY: 5020/1\r\r\r-- \r", 25) + std::string("tail\0after zero\r", 16),
    "no line end",
    "",
};

struct Line {
  const char* data;
  int32_t length;
};

TEST(TextViews, EqualTheCopiesAndLastUntilTheMessageIsClosed) {
  ScratchDir dir;
  for (size_t i = 0; i < std::size(kTexts); ++i)
    WriteFile(dir / (std::to_string(i + 1) + ".msg"), StoredMessage(kTexts[i]));
  kelboHandle handle = 0;
  ASSERT_EQ(kelboapiOpenMessageBase(&handle, ("msg:" + dir.Str()).c_str()), 1);
  // Another area open beside it must not disturb the views.
  kelboHandle other = 0;
  ASSERT_EQ(kelboapiOpenMessageBase(&other, ("msg:" + dir.Str()).c_str()), 1);
  char copy[KELBO_TEXT_SIZE];
  size_t messages = 0;
  for (kelboapiSeek(handle, 1); kelboapiSeekFound(handle) != 0; kelboapiSeekNext(handle)) {
    ++messages;
    ASSERT_EQ(kelboapiOpenMessage(handle), 1);
    // The whole text in one view, up to its first zero.
    const std::string_view stored = kTexts[messages - 1];
    const char* whole = nullptr;
    const int32_t size = kelboapiGetTextView(handle, &whole);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(std::string_view(whole, static_cast<size_t>(size)),
              stored.substr(0, stored.find('\0')));
    std::vector<Line> views;
    while (kelboapiEndOfMessage(handle) == 0) {
      Line line{nullptr, -1};
      line.length = kelboapiGetStringView(handle, &line.data);
      ASSERT_NE(line.data, nullptr);
      ASSERT_GE(line.length, 0);
      ASSERT_LE(line.length, KELBO_TEXT_MAX);
      views.push_back(line);
    }
    const char* none = nullptr;
    EXPECT_EQ(kelboapiGetStringView(handle, &none), 0);
    ASSERT_NE(none, nullptr);

    kelboapiSeek(other, 1);
    ASSERT_EQ(kelboapiOpenMessage(other), 1);
    EXPECT_GT(kelboapiGetString(other, copy), 0);

    // Read again by copy: the same lines, while every view taken before still holds.
    kelboapiSetTextPos(handle, 0);
    std::vector<std::string> copies;
    while (kelboapiEndOfMessage(handle) == 0) {
      const int32_t length = kelboapiGetString(handle, copy);
      copies.emplace_back(copy, static_cast<size_t>(length));
    }
    ASSERT_EQ(views.size(), copies.size()) << messages;
    for (size_t i = 0; i < views.size(); ++i)
      EXPECT_EQ(std::string_view(views[i].data, static_cast<size_t>(views[i].length)), copies[i])
          << "message " << messages << ", line " << i;
    kelboapiCloseMessage(handle);
  }
  EXPECT_EQ(messages, std::size(kTexts));
  kelboapiDestroyMessageBase(other);
  kelboapiDestroyMessageBase(handle);
}

TEST(TextViews, WithoutAnOpenMessageGiveNothing) {
  ScratchDir dir;
  WriteFile(dir / "1.msg", StoredMessage("one\r"));
  kelboHandle handle = 0;
  ASSERT_EQ(kelboapiOpenMessageBase(&handle, ("msg:" + dir.Str()).c_str()), 1);
  const char* text = nullptr;
  kelboapiSeek(handle, 1);
  EXPECT_EQ(kelboapiGetStringView(handle, &text), 0);  // not opened yet
  EXPECT_STREQ(text, "");
  EXPECT_EQ(kelboapiGetTextView(handle, &text), 0);
  EXPECT_STREQ(text, "");
  ASSERT_EQ(kelboapiOpenMessage(handle), 1);
  EXPECT_EQ(kelboapiGetTextView(handle, &text), 4);
  EXPECT_EQ(std::string_view(text, 4), "one\r");
  EXPECT_EQ(kelboapiGetStringView(handle, &text), 3);
  EXPECT_EQ(std::string_view(text, 3), "one");
  text = nullptr;
  EXPECT_EQ(kelboapiGetTextView(handle, &text), 0);  // from the position on
  EXPECT_STREQ(text, "");
  kelboapiCloseMessage(handle);
  text = nullptr;
  EXPECT_EQ(kelboapiGetStringView(handle, &text), 0);
  EXPECT_STREQ(text, "");
  text = nullptr;
  EXPECT_EQ(kelboapiGetTextView(handle, &text), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(kelboapiGetTextView(handle, nullptr), 0);
  EXPECT_EQ(kelboapiGetStringView(0xDEAD, &text), 0);
  EXPECT_EQ(kelboapiGetStringView(handle, nullptr), 0);
  kelboapiDestroyMessageBase(handle);
}

}  // namespace
}  // namespace kelbo::testing
