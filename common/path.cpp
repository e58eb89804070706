/*
 * Splits, joins and creates paths by the rules of a given style, so that DOS paths work the same
 * on any system. The text routines touch no disk; FileExists and ForceDirectories go through the
 * platform layer. BesideFile builds on ExtractPath and AddBackslash.
 */
#include "common/path.h"

#include <algorithm>

#include "common/platform.h"

namespace orvex {

namespace {

bool IsRoot(std::string_view path, const PathStyle& style) {
  if (style.Drives) return path.size() == 3 && path[1] == ':' && path[2] == style.Separator;
  return path.size() == 1 && path[0] == style.Separator;
}

void CreateOne(std::string name, const PathStyle& style) {
  // Three characters may be a drive root: "C:\" must keep its separator, as "C:" means the drive's
  // current directory.
  if (name.size() != 3 && !name.empty() && name.back() == style.Separator) name.pop_back();
  platform::CreateDir(name);  // an existing or impossible directory shows later
}

}  // namespace

std::string AddBackslash(std::string_view path, const PathStyle& style) {
  std::string result(path);
  if (!result.empty() && result.back() != style.Separator) result += style.Separator;
  return result;
}

std::string ExtractPath(std::string_view path, const PathStyle& style) {
  std::size_t i = path.size();
  while (i > 0) {
    const char c = path[i - 1];
    if (c == style.Separator || (style.Drives && c == ':')) break;
    --i;
  }
  // `i` is now one past the last separator or drive colon; 0 means there is no folder part.
  if (i == 0) return {};
  const std::size_t at = i - 1;
  if (at == 0) return std::string(path.substr(0, 1));
  if (path[at] == ':') return std::string(path.substr(0, at + 1));
  // The separator after a drive colon belongs to the root: for "C:\x" `at` is 2 and "C:\" is kept.
  if (style.Drives && path[at - 1] == ':') return std::string(path.substr(0, at + 1));
  return std::string(path.substr(0, at));
}

std::string BesideFile(std::string_view path, std::string_view file, const PathStyle& style) {
  const bool rooted = !path.empty() && (path[0] == style.Separator || path[0] == '/');
  const bool drive = style.Drives && path.size() >= 2 && path[1] == ':';
  if (path.empty() || rooted || drive) return std::string(path);
  // Windows takes "/" between folders as well ("tv/orvex.ctl").
  std::string folderOf(file);
  // ExtractPath knows only the style's own separator; without this "tv/orvex.ctl" would have no
  // folder.
  if (style.Drives) std::replace(folderOf.begin(), folderOf.end(), '/', style.Separator);
  return AddBackslash(ExtractPath(folderOf, style), style) + std::string(path);
}

bool FileExists(const std::string& name) {
  return !name.empty() && platform::Exists(name);
}

bool ForceDirectories(std::string_view path, const PathStyle& style) {
  std::string full = platform::FullPath(std::string(path));
  if (IsRoot(full, style)) return true;
  if (!full.empty() && full.back() == style.Separator) full.pop_back();
  std::string collected;
  for (char c : full) {
    // Creates what was collected before adding the separator: "/tv/01" makes "/tv" here and
    // "/tv/01" after the loop.
    if (c == style.Separator) CreateOne(collected, style);
    collected += c;
  }
  CreateOne(collected, style);
  return true;
}

std::filesystem::path Utf8Path(std::string_view path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

}  // namespace orvex
