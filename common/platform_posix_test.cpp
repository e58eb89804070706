/*
 * Checks the parts of the platform layer whose results are particular to POSIX: ignored signals,
 * the bytes a file name may hold, and how symbolic links are listed. The signal settings made by
 * the first two tests belong to the whole process and are not put back, while the file size limit
 * is restored within its own test.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "common/platform.h"

namespace orvex {
namespace {

TEST(PlatformPosix, InterruptIsIgnored) {
  platform::IgnoreConsoleBreaks();
  ASSERT_EQ(::raise(SIGINT), 0);
  SUCCEED() << "still running after SIGINT";
  struct sigaction current {};
  ASSERT_EQ(::sigaction(SIGINT, nullptr, &current), 0);
  EXPECT_EQ(current.sa_handler, SIG_IGN);
}

TEST(PlatformPosix, FailedWritesDoNotEndTheProcess) {
  platform::IgnoreWriteSignals();
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  errno = 0;
  EXPECT_EQ(::write(ends[1], "x", 1), -1);
  EXPECT_EQ(errno, EPIPE);
  ::close(ends[1]);

  const std::string path = "platform_posix_test." + std::to_string(::getpid());
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // Four times the limit: 1024 of the 4096 bytes fit, and writing beyond them raises SIGXFSZ,
  // whose default action ends the process. With the signal ignored the write fails instead, and
  // the partly written file must be gone afterwards.
  const std::string content(4096, 'x');
  EXPECT_EQ(platform::CreateNewFile(path, content), platform::CreateResult::WriteFailed);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
  EXPECT_FALSE(platform::Exists(path));
}

TEST(PlatformPosix, FileNamesRefuseOnlyTheSeparatorAndZero) {
  for (const std::string name :
       {"05.ort", "05.n\\tv", "05.n:tv", "05.n*tv", "05. ort ", "05.\x01", "05.\x8D\xA0"}) {
    EXPECT_TRUE(platform::IsValidFileName(name)) << name;
  }
  // The explicit length keeps the zero byte inside the string; built from the bare literal, it
  // would end at 05.n.
  for (const std::string& name :
       {std::string("05.n/tv"), std::string("/"), std::string("05.n\0tv", 8), std::string(),
        std::string("."), std::string("..")}) {
    EXPECT_FALSE(platform::IsValidFileName(name)) << name;
  }
}

// The entries' types decide without a stat; links are still judged by what they name.
TEST(PlatformPosix, ListFilesTakesLinksToPlainFilesOnly) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("platform_list." + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "09");
  ASSERT_EQ(platform::CreateNewFile((dir / "05.ort").string(), "x"),
            platform::CreateResult::Created);
  // Relative targets resolve from the link's own folder: 06.ort reaches a plain file, 07.ort a
  // folder and 08.ort nothing.
  fs::create_symlink("05.ort", dir / "06.ort");
  fs::create_symlink("09", dir / "07.ort");
  fs::create_symlink("missing", dir / "08.ort");
  std::vector<std::string> names = platform::ListFiles(dir.string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"05.ort", "06.ort"}));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace orvex
