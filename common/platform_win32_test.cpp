#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "common/path.h"
#include "common/platform.h"
#include "common/testing/testutil.h"

namespace orvex {
namespace {

using testutil::ReadFile;
using testutil::ScratchDir;

// Standard output sent to a file for the length of one test.
class StdoutToFile {
 public:
  explicit StdoutToFile(const std::string& path)
      : Saved_(::GetStdHandle(STD_OUTPUT_HANDLE)),
        File_(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {
    ::SetStdHandle(STD_OUTPUT_HANDLE, File_);
  }
  StdoutToFile(const StdoutToFile&) = delete;
  StdoutToFile& operator=(const StdoutToFile&) = delete;
  ~StdoutToFile() {
    ::SetStdHandle(STD_OUTPUT_HANDLE, Saved_);
    if (File_ != INVALID_HANDLE_VALUE) ::CloseHandle(File_);
  }
  bool Valid() const { return File_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE Saved_;
  HANDLE File_;
};

TEST(PlatformWin32, StdoutBytesAreNotTranslated) {
  const ScratchDir dir("win32_stdout");
  const std::string path = dir / "stdout";
  // A lone LF, CR LF, Ctrl-Z, a zero byte and code page 866 letters, as a text-mode
  // stream would mangle them.
  const std::string bytes("\r12: a\nb\r\n\x1A\0\x8D\xA0\xE0\xFF", 16);
  {
    StdoutToFile redirect(path);
    ASSERT_TRUE(redirect.Valid());
    platform::WriteStdout(bytes);
    platform::WriteStdout("");
  }
  EXPECT_EQ(ReadFile(path), bytes);
}

TEST(PlatformWin32, PathsHaveDrivesAndBackslashes) {
  EXPECT_EQ(&NativePathStyle(), &kDosStyle);
  const std::string here = platform::FullPath(".");
  ASSERT_GE(here.size(), 3u);
  EXPECT_EQ(here[1], ':');
  EXPECT_EQ(here[2], '\\');
  EXPECT_EQ(platform::FullPath("a/b\\..\\c"), AddBackslash(here) + "a\\c");
  EXPECT_EQ(platform::FullPath(here.substr(0, 3)),
            here.substr(0, 3));  // a root keeps its backslash
  EXPECT_EQ(platform::FullPath(AddBackslash(here) + "x\\"), AddBackslash(here) + "x");
  EXPECT_EQ(ExtractPath(platform::ExecutablePath()).find('/'), std::string::npos);
}

TEST(PlatformWin32, ExistsIsADirectorySearch) {
  const ScratchDir scratch("win32_exists");
  const std::string dir = scratch / "dir";
  ASSERT_TRUE(platform::CreateDir(dir));
  EXPECT_FALSE(platform::CreateDir(dir));
  ASSERT_EQ(platform::CreateNewFile(dir + "\\12.ort", "x"), platform::CreateResult::Created);
  EXPECT_TRUE(FileExists(dir));
  EXPECT_TRUE(FileExists(dir + "\\*.ort"));  // wildcards act as a pattern
  EXPECT_TRUE(FileExists(dir + "\\12.ORT"));
  EXPECT_FALSE(FileExists(dir + "\\*.txt"));
}

TEST(PlatformWin32, FileNamesRefuseWhatWindowsForbids) {
  for (const std::string name : {"05.ort", "05. ort ", "05.n.tv", "05.\x8D\xA0", "05.n#tv"}) {
    EXPECT_TRUE(platform::IsValidFileName(name)) << name;
  }
  for (const char c : std::string("<>:\"/\\|?*\x01\x1F")) {
    EXPECT_FALSE(platform::IsValidFileName(std::string("05.n") + c + "tv")) << int(c);
  }
  for (const std::string& name :
       {std::string("05.n\0tv", 8), std::string(), std::string("."), std::string("..")}) {
    EXPECT_FALSE(platform::IsValidFileName(name)) << name;
  }
}

TEST(PlatformWin32, ConsoleBreaksAreIgnored) {
  // Ctrl-C goes to every process on the console. Under Wine with redirected streams the
  // console cannot take the event: a fresh one can. Output written to a console would be
  // lost with it, so that case keeps its console.
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (::GetFileType(out) != FILE_TYPE_CHAR) {
    const HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
    ::FreeConsole();
    ASSERT_TRUE(::AllocConsole());
    ::SetStdHandle(STD_OUTPUT_HANDLE, out);
    ::SetStdHandle(STD_ERROR_HANDLE, err);
  }
  platform::IgnoreConsoleBreaks();
  ASSERT_TRUE(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
  ::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0);  // Wine sends Ctrl-Break to no group 0
  ::Sleep(500);  // the handlers run on a thread of their own; unhandled, they end the process
  SUCCEED() << "still running after Ctrl-C and Ctrl-Break";
}

}  // namespace
}  // namespace orvex
