// Writes multi-frame Squish areas for the fuzzers' seeds: DIR/NAME.sqd and DIR/NAME.sqi.
//
//   squish_seeds DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/cp866.h"
#include "kelbo/squish_test_support.h"

namespace {

using kelbo::testing::SquishMessage;

constexpr uint16_t DosDate(int year, int month, int day) {
  return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
constexpr uint16_t DosTime(int hour, int minute) {
  return static_cast<uint16_t>((hour << 11) | (minute << 5));
}

// Body lines joined with CR, as the messages store them.
std::string Body(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += orvex::Cp866(line) + "\r";
  return text;
}

void Write(const std::filesystem::path& dir, const std::string& name,
           const std::vector<SquishMessage>& messages) {
  const auto files = kelbo::testing::BuildSquish(messages);
  std::ofstream(dir / (name + ".sqd"), std::ios::binary) << files.sqd;
  std::ofstream(dir / (name + ".sqi"), std::ios::binary) << files.sqi;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: squish_seeds DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const uint16_t june10 = DosDate(2026, 6, 10);
  const std::string robot = "ZeveDav";
  const std::string subject1 = orvex::Cp866("[1/2] Программа ТВ");
  const std::string subject2 = orvex::Cp866("[2/2] Программа ТВ");

  // A posting in two sections with another sender's message and a deleted one between them.
  Write(dir, "posting",
        {{robot, subject1,
          Body({"Служба рассылки программы телепередач", "ПОНЕДЕЛЬНИК 12 ИЮНЯ ПЕРВЫЙ КАНАЛ",
                "--------------------------------", "06.00 Доброе утро", "09.00 Новости",
                "   (с субтитрами)", "-- Реклама", "Покупайте!", "------------------------------",
                "=====", "ВТОРНИК 13 ИЮНЯ НТВ", "--------------------------------",
                "06.00 Утро на НТВ"}),
          june10, DosTime(12, 0)},
         {"Someone Else", orvex::Cp866("Программа ТВ"),
          Body({"ПОНЕДЕЛЬНИК 12 ИЮНЯ ПЕРВЫЙ КАНАЛ", "----", "09.00 Чужая программа"}), june10,
          DosTime(12, 5)},
         {robot, subject1, Body({"an old copy"}), june10, DosTime(11, 0), true},
         {robot, subject2,
          Body({"07.00 Сегодня", "08.00 Сегодня", "08.00 Сегодня", "08.30   Ты   не   поверишь",
                "=====", "--- robot 1.0", " * Origin: Рассылка программы (2:5020/9999)"}),
          june10, DosTime(12, 0)}});

  // Short messages of several kinds: lines longer than 255 bytes, LF and CR LF line ends,
  // a zero byte inside the text, an empty text.
  Write(dir, "mixed",
        {{robot, orvex::Cp866("Анонс недели"), std::string(300, 'a') + "\r\n" + "b\nc\r", june10,
          DosTime(8, 30)},
         {"Ivan", "Re: hello", std::string("one\r\0two\r", 9), DosDate(1999, 12, 31),
          DosTime(23, 58)},
         {"Third", "", "", DosDate(2107, 12, 31), DosTime(23, 59)}});
  return 0;
}
