// Stored *.MSG messages written by hand, for what crashmail does not write.
#include <gtest/gtest.h>

#include "kelbo/fidomsg_layout.h"
#include "kelbo/walk_test_support.h"

namespace kelbo::testing {
namespace {

// Gives the bytes of a whole file: the encoded header, then `text` as it stands, with no zero byte
// added. The header only views `from`, `subject` and `date`, so they must outlive the Encode call.
std::string StoredMessage(std::string_view from, std::string_view subject, std::string_view date,
                          const std::string& text) {
  fidomsg::Header header;
  header.from = from;
  header.subject = subject;
  header.date = date;
  return Encode(header) + text;
}

// Four of the six entries written here are walked, in numeric order 7, 9, 12, 13; a damaged one
// keeps its place with a status and does not end the walk. The length 7 given with the first name
// takes in the zero and three junk bytes, which a plain literal would lose.
TEST(FidoMessages, NumbersLineEndsDatesAndDamage) {
  ScratchDir dir;
  // Junk after the zero of a name field, as tossers leave it.
  WriteFile(dir / "7.msg", StoredMessage(std::string_view("Ann\0\xff\xfe\x01", 7), "One",
                                         "Wed 10 Jun 26 12:00", "a\nb\r\nc\rd\x8d"));
  // The length 11 carries the text past its zero byte: "text" and CR, the zero, then "junk" and
  // CR. Only the line before the zero may come back.
  WriteFile(dir / "12.MSG", StoredMessage(std::string(40, 'X'), "Two", "01 Jan 99  01:02:03",
                                          std::string("text\r\0junk\r", 11)));
  WriteFile(dir / "9.msg", "too short for a header");
  // Neither name counts as a message: this one lacks the .msg ending, the next has no plain number
  // before it.
  WriteFile(dir / "lastread", "");
  WriteFile(dir / "x1.msg", "");
  std::filesystem::create_directory(dir.Path() / "13.msg");

  const auto walked = WalkArea("msg:" + dir.Str());
  ASSERT_EQ(walked.size(), 4u);
  EXPECT_EQ(walked[0].number, 7);
  EXPECT_EQ(walked[0].from, "Ann");
  EXPECT_EQ(walked[0].written, When(2026, 6, 10, 12, 0, 0));
  // LF, CR LF and CR each end one line, so CR LF gives no empty line after "b". The last line
  // needs no line end, and 8D stays in it.
  EXPECT_EQ(walked[0].lines, (std::vector<std::string>{"a", "b", "c", "d\x8d"}));
  EXPECT_EQ(walked[1].number, 9);
  EXPECT_EQ(walked[1].status, KELBO_MSG_NOT_FOUND);
  EXPECT_EQ(walked[2].number, 12);
  EXPECT_EQ(walked[2].from, std::string(36, 'X'));  // the field holds 36 bytes
  EXPECT_EQ(walked[2].written, When(1999, 1, 1, 1, 2, 3));
  EXPECT_EQ(walked[2].lines, (std::vector<std::string>{"text"}));
  EXPECT_EQ(walked[3].number, 13);
  EXPECT_EQ(walked[3].status, KELBO_MSG_CANT_CREATE_STREAM);
}

// Which of two files of one number is read must not depend on the order the directory
// lists them in: eight pairs, so that no listing order passes by chance.
TEST(FidoMessages, OfTwoFilesForOneNumberTheFirstNameByteForByteIsRead) {
  // The names of a pair differ in their leading zeros, not in case alone, so both files can exist
  // where the file system ignores case.
  const std::pair<const char*, const char*> pairs[] = {
      {"1.msg", "001.MSG"}, {"02.msg", "2.MSG"},   {"3.MSG", "0003.msg"}, {"04.MSG", "4.msg"},
      {"5.msg", "05.msg"},  {"006.msg", "06.MSG"}, {"7.MSG", "007.MSG"},  {"8.msg", "00008.msg"}};
  std::vector<std::string> expected;
  // Making `a` a std::string compares bytes; two char pointers would compare addresses. Of 1.msg
  // and 001.MSG the second wins, as '0' sorts before '1'.
  for (const auto& [a, b] : pairs) expected.push_back(std::string(a) < b ? a : b);
  for (const bool reversed : {false, true}) {
    ScratchDir dir;
    for (const auto& [a, b] : pairs)
      for (const char* name : reversed ? std::vector{b, a} : std::vector{a, b})
        WriteFile(dir / name, StoredMessage("A", name, "", "t"));
    // The subject of each message is its own file name, so it tells which file of a pair was read.
    std::vector<std::string> read;
    for (const Walked& message : WalkArea("msg:" + dir.Str())) read.push_back(message.subject);
    EXPECT_EQ(read, expected) << (reversed ? "second name written first"
                                           : "first name written first");
  }
}

TEST(FidoMessages, SeekFindsTheNextExistingNumber) {
  ScratchDir dir;
  for (const char* name : {"2.msg", "5.msg", "9.msg"})
    WriteFile(dir / name, StoredMessage("A", "S", "", "t"));
  kelboHandle handle = 0;
  ASSERT_EQ(kelboapiOpenMessageBase(&handle, ("msg:" + dir.Str()).c_str()), 1);
  EXPECT_EQ(kelboapiGetCount(handle), 3);
  EXPECT_EQ(kelboapiGetLowest(handle), 2);
  EXPECT_EQ(kelboapiGetHighest(handle), 9);
  // Pairs of a target and the number it must land on: 3 lies in a gap and goes up to 5, 10 lies
  // above the highest and gives 0.
  const std::pair<int32_t, int32_t> seeks[] = {{1, 2}, {2, 2}, {3, 5}, {6, 9}, {9, 9}, {10, 0}};
  for (const auto& [target, found] : seeks) {
    kelboapiSeek(handle, target);
    EXPECT_EQ(kelboapiCurrent(handle), found) << target;
    EXPECT_EQ(kelboapiSeekFound(handle), found != 0 ? 1 : 0) << target;
  }
  kelboapiSeek(handle, 5);
  kelboapiSeekPrev(handle);
  EXPECT_EQ(kelboapiCurrent(handle), 2);
  kelboapiSeekPrev(handle);
  EXPECT_EQ(kelboapiSeekFound(handle), 0);
  kelboapiDestroyMessageBase(handle);
}

TEST(FidoMessages, TextPositionRestartsAndResumes) {
  ScratchDir dir;
  WriteFile(dir / "1.msg", StoredMessage("A", "S", "", "one\r\ntwo\rthree"));
  kelboHandle handle = 0;
  ASSERT_EQ(kelboapiOpenMessageBase(&handle, ("msg:" + dir.Str()).c_str()), 1);
  kelboapiSeek(handle, 1);
  ASSERT_EQ(kelboapiOpenMessage(handle), 1);
  char text[KELBO_TEXT_SIZE];
  EXPECT_EQ(kelboapiGetString(handle, text), 3);
  // "one" takes offsets 0 to 2 and its CR LF 3 and 4, so the next line starts at 5.
  const int32_t second = kelboapiGetTextPos(handle);
  EXPECT_EQ(second, 5);
  EXPECT_EQ(kelboapiGetString(handle, text), 3);
  EXPECT_EQ(kelboapiGetString(handle, text), 5);
  EXPECT_EQ(std::string(text), "three");
  EXPECT_EQ(kelboapiEndOfMessage(handle), 1);
  kelboapiSetTextPos(handle, 0);
  EXPECT_EQ(kelboapiEndOfMessage(handle), 0);
  kelboapiGetString(handle, text);
  EXPECT_EQ(std::string(text), "one");
  kelboapiSetTextPos(handle, second);
  kelboapiGetString(handle, text);
  EXPECT_EQ(std::string(text), "two");
  EXPECT_EQ(kelboapiCloseMessage(handle), 1);
  EXPECT_EQ(kelboapiEndOfMessage(handle), 1);
  EXPECT_EQ(kelboapiGetFrom(handle, text), 0);
  kelboapiDestroyMessageBase(handle);
}

// The text of a message is read from its file when it is first asked for: a file cut
// shorter after its message was opened has lost text, which is damage; a file cut before
// its message is opened is read as it now is.
TEST(FidoMessages, TextIsReadWhenAskedForAndTextGoneSinceTheOpenIsDamage) {
  ScratchDir dir;
  WriteFile(dir / "1.msg", StoredMessage("A", "S", "", "one\rtwo\r"));
  WriteFile(dir / "2.msg", StoredMessage("B", "S", "", "three\rfour\r"));
  kelboHandle handle = 0;
  ASSERT_EQ(kelboapiOpenMessageBase(&handle, ("msg:" + dir.Str()).c_str()), 1);
  kelboapiSeek(handle, 1);
  ASSERT_EQ(kelboapiOpenMessage(handle), 1);
  std::error_code error;
  // Leaves "on" of the text of message 1, which is open but has not been asked for its text. The
  // error_code overload lets a refusal skip the test instead of throwing.
  std::filesystem::resize_file(dir / "1.msg", fidomsg::Header::kSize + 2, error);
  if (error) GTEST_SKIP() << "the system does not cut a file that is open (and mapped)";
  // Six bytes keep "three" and its CR, so message 2, not opened yet, is a whole one-line text.
  std::filesystem::resize_file(dir / "2.msg", fidomsg::Header::kSize + 6);
  char text[KELBO_TEXT_SIZE];
  // Asking for the end already needs the text. A loop that reads until the end stops at once, and
  // the status tells lost text from text read through.
  EXPECT_EQ(kelboapiEndOfMessage(handle), 1);
  EXPECT_EQ(kelboapiGetString(handle, text), 0);
  EXPECT_EQ(kelboapiGetStatus(handle), KELBO_MSG_CANT_CREATE_STREAM);
  kelboapiSeekNext(handle);
  ASSERT_EQ(kelboapiOpenMessage(handle), 1);
  ASSERT_EQ(kelboapiEndOfMessage(handle), 0);
  EXPECT_EQ(kelboapiGetString(handle, text), 5);
  EXPECT_EQ(std::string(text), "three");
  EXPECT_EQ(kelboapiEndOfMessage(handle), 1);
  EXPECT_EQ(kelboapiGetStatus(handle), KELBO_OK);
  kelboapiDestroyMessageBase(handle);
}

}  // namespace
}  // namespace kelbo::testing
