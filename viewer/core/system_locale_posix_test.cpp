/*
 * Checks the names and the locale name that the environment leads to, by setting LC_ALL and then
 * asking SystemLocale and SystemLocaleName. The fixture saves the variable before each test and
 * puts it back afterwards, since the environment is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <locale.h>
#include <stdlib.h>

#include <string>

#include "viewer/core/calendar_names.h"
#include "viewer/core/core_test_support.h"

namespace orvex::viewer::core {
namespace {

using test_support::U;

// LC_ALL for one test, as a user's session would set it.
class TimeLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = ::getenv("LC_ALL");
    // Unset and empty are told apart, so TearDown can remove the variable instead of leaving it
    // empty. The value is copied because a later setenv may invalidate the pointer.
    Had_ = old != nullptr;
    if (Had_) Old_ = old;
  }
  void TearDown() override {
    if (Had_) {
      ::setenv("LC_ALL", Old_.c_str(), 1);
    } else {
      ::unsetenv("LC_ALL");
    }
  }
  static void Use(const char* name) { ::setenv("LC_ALL", name, 1); }

 private:
  bool Had_ = false;
  std::string Old_;
};

TEST_F(TimeLocaleTest, TheCLocaleAndAnUnknownOneGiveTheRussianNames) {
  // The first three are turned away by name; the last has to be refused by the system.
  for (const char* name : {"C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
    Use(name);
    const auto locale = SystemLocale();
    EXPECT_EQ(U(locale->LongMonthName(7)), "июль") << name;
    EXPECT_EQ(U(locale->LongDayName(7)), "воскресенье") << name;
    EXPECT_EQ(SystemLocaleName(), "ru_RU") << name;
  }
}

TEST_F(TimeLocaleTest, AnInstalledLocaleGivesItsOwnNames) {
  // Opened only to learn whether the locale is installed, then freed at once; without it the test
  // is skipped, not failed.
  locale_t german = ::newlocale(LC_TIME_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
  if (german == static_cast<locale_t>(0)) GTEST_SKIP() << "no de_DE.UTF-8 locale here";
  ::freelocale(german);
  Use("de_DE.UTF-8");
  const auto locale = SystemLocale();
  EXPECT_EQ(U(locale->LongMonthName(3)), "März");
  EXPECT_EQ(U(locale->LongDayName(4)), "Donnerstag");
  EXPECT_EQ(SystemLocaleName(), "de_DE");
}

}  // namespace
}  // namespace orvex::viewer::core
