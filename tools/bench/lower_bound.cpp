// The benchmark's lower bound: the reads and writes that a run of orvex cannot avoid, and
// nothing else. It reads the bytes that make_area.py listed (the files of headers and
// indexes whole, the robot's texts), then either stats every name of a written store (a run
// that finds every file there) or creates a store's files with their bytes and times and
// flushes them in one batch, folders included (a run over an empty store). It prints the
// seconds its own work took; loading what it will write is not counted. Also evicts files
// from the page cache, so that the benchmark times cold runs without dropping the whole
// machine's cache.
//
//   bench_lower_bound evict FILE...
//   bench_lower_bound rerun PLAN STORE
//   bench_lower_bound write PLAN REFERENCE TARGET
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Range {
  std::string path;
  std::uint64_t offset = 0, length = 0;
};

struct StoreFile {
  fs::path relative;
  std::string bytes;
  timespec modified{};
};

[[noreturn]] void Fail(const std::string& what) {
  std::perror(what.c_str());
  std::exit(1);
}

// "PATH OFFSET LENGTH" a line; the path may hold spaces.
std::vector<Range> ReadPlan(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail(path);
  std::vector<Range> plan;
  for (std::string line; std::getline(in, line);) {
    const auto second = line.rfind(' ');
    const auto first = line.rfind(' ', second - 1);
    if (second == std::string::npos || first == std::string::npos) continue;
    plan.push_back({line.substr(0, first), std::stoull(line.substr(first + 1, second - first - 1)),
                    std::stoull(line.substr(second + 1))});
  }
  return plan;
}

// The plan's bytes, in its order, each file opened once; as a reader that knew where
// everything lies would read them.
std::uint64_t ReadRanges(const std::vector<Range>& plan) {
  std::vector<char> buffer(256 << 10);
  std::uint64_t total = 0;
  int fd = -1;
  std::string open;
  for (const Range& range : plan) {
    if (range.path != open) {
      if (fd >= 0) ::close(fd);
      fd = ::open(range.path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) Fail(range.path);
      open = range.path;
    }
    for (std::uint64_t done = 0; done < range.length;) {
      const std::size_t want = std::min<std::uint64_t>(buffer.size(), range.length - done);
      const ssize_t n = ::pread(fd, buffer.data(), want, static_cast<off_t>(range.offset + done));
      if (n <= 0) Fail(range.path);
      done += static_cast<std::uint64_t>(n);
      total += static_cast<std::uint64_t>(n);
    }
  }
  if (fd >= 0) ::close(fd);
  return total;
}

std::vector<StoreFile> LoadStore(const fs::path& root) {
  std::vector<StoreFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    StoreFile file;
    file.relative = fs::relative(entry.path(), root);
    std::ifstream in(entry.path(), std::ios::binary);
    file.bytes.assign(std::istreambuf_iterator<char>(in), {});
    struct stat info;
    if (::stat(entry.path().c_str(), &info) != 0) Fail(entry.path());
    file.modified = info.st_mtim;
    files.push_back(std::move(file));
  }
  return files;
}

void SyncPath(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) Fail(path);
  ::close(fd);
}

// Every file written, its write-back started, then all flushed: one batch, as a durable
// store needs it; then each folder once.
void WriteStore(const std::vector<StoreFile>& files, const fs::path& target) {
  std::set<fs::path> folders{target};
  for (const StoreFile& file : files) folders.insert((target / file.relative).parent_path());
  for (const fs::path& folder : folders) fs::create_directories(folder);
  for (const StoreFile& file : files) {
    const fs::path path = target / file.relative;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, file.bytes.data(), file.bytes.size()) !=
                      static_cast<ssize_t>(file.bytes.size()))
      Fail(path);
    const timespec times[2] = {file.modified, file.modified};
    ::futimens(fd, times);
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(fd);
  }
  for (const StoreFile& file : files) SyncPath(target / file.relative, O_WRONLY);
  for (const fs::path& folder : folders) SyncPath(folder, O_RDONLY | O_DIRECTORY);
}

int Evict(int count, char** paths) {
  int failed = 0;
  for (int i = 0; i < count; ++i) {
    const int fd = ::open(paths[i], O_RDONLY | O_CLOEXEC);
    // Dirty pages stay in the cache: they are written first.
    if (fd < 0 || ::fdatasync(fd) != 0 || ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) != 0) {
      std::perror(paths[i]);
      failed = 1;
    }
    if (fd >= 0) ::close(fd);
  }
  return failed;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "evict") return Evict(argc - 2, argv + 2);
  if (mode == "rerun" && argc == 4) {
    std::vector<fs::path> names;
    for (const StoreFile& file : LoadStore(argv[3]))
      names.push_back(fs::path(argv[3]) / file.relative);
    const std::vector<Range> plan = ReadPlan(argv[2]);
    const auto start = std::chrono::steady_clock::now();
    ReadRanges(plan);
    struct stat info;
    for (const fs::path& name : names) ::stat(name.c_str(), &info);
    std::printf("%.4f\n", Seconds(start));
    return 0;
  }
  if (mode == "write" && argc == 5) {
    const std::vector<StoreFile> files = LoadStore(argv[3]);
    const std::vector<Range> plan = ReadPlan(argv[2]);
    const auto start = std::chrono::steady_clock::now();
    ReadRanges(plan);
    WriteStore(files, argv[4]);
    std::printf("%.4f\n", Seconds(start));
    return 0;
  }
  std::fprintf(stderr,
               "usage: bench_lower_bound evict FILE...\n"
               "       bench_lower_bound rerun PLAN STORE\n"
               "       bench_lower_bound write PLAN REFERENCE TARGET\n");
  return 2;
}
