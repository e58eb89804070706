// POSIX (Linux) implementation of the tests' platform helpers.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "common/platform_test_support.h"

namespace orvex::platform::test_support {

namespace {

int OpenForWriting(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
}

// Child side: working directory and standard streams in place, then the program (paths
// relative to the working directory). Never returns.
[[noreturn]] void Exec(const TRun& run, int outFd) {
  if (::chdir(run.Dir.c_str()) != 0) ::_exit(127);
  if (outFd < 0) outFd = OpenForWriting(run.OutPath);
  const int in = ::open("/dev/null", O_RDONLY);
  const int err = OpenForWriting(run.ErrPath);
  if (in < 0 || err < 0 || outFd < 0) ::_exit(127);
  ::dup2(in, STDIN_FILENO);
  ::dup2(outFd, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  std::vector<char*> argv;
  std::string program = run.Program;
  std::vector<std::string> args = run.Args;
  argv.push_back(program.data());
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

}  // namespace

int RunProgram(const TRun& run) {
  int outFd = -1;
  int pipeEnds[2] = {-1, -1};
  if (run.OutPath.empty()) {
    if (::pipe(pipeEnds) != 0) return -1;
    ::close(pipeEnds[0]);  // nobody will read: every write fails
    outFd = pipeEnds[1];
  }
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) Exec(run, outFd);
  if (outFd >= 0) ::close(outFd);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<std::string> FullDevice() {
  return "/dev/full";
}

std::shared_ptr<void> MakeUnreadable(const std::string& path) {
  // A link to the reading process's own memory, read from address 0.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::filesystem::create_symlink("/proc/self/mem", path);
  return std::make_shared<int>(0);
}

bool SetModifiedTime(const std::string& path, std::time_t seconds) {
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

}  // namespace orvex::platform::test_support
