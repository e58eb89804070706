// Directories of stored messages, one N.msg file each (fidomsg_layout.h). Kludge lines are
// part of the text here and stay in it. Missing numbers are simply not there.
#include <algorithm>
#include <cctype>

#include "kelbo/dates.h"
#include "kelbo/fidomsg_layout.h"
#include "kelbo/readers.h"

namespace kelbo {
namespace {

using fidomsg::Header;

// The messages by number, each found in memory (tests, fuzzing) or as a file of the
// directory. A directory's names are held end to end in one text: an area of a few hundred
// thousand files then costs a few megabytes, not a path object each.
class FidoArea : public Area {
 public:
  explicit FidoArea(std::vector<StoredMessage> messages) : stored_(std::move(messages)) {
    std::stable_sort(
        stored_.begin(), stored_.end(),
        [](const StoredMessage& a, const StoredMessage& b) { return a.number < b.number; });
    // 7.msg and 007.MSG are one number: the first of them stands.
    stored_.erase(std::unique(stored_.begin(), stored_.end(),
                              [](const StoredMessage& a, const StoredMessage& b) {
                                return a.number == b.number;
                              }),
                  stored_.end());
    for (const auto& message : stored_) numbers_.push_back(message.number);
  }

  // `named`: the file names with their numbers, the one that stands first for each number.
  FidoArea(std::filesystem::path directory, std::vector<std::pair<std::string, int32_t>> named)
      : directory_(std::move(directory)) {
    std::stable_sort(named.begin(), named.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [name, number] : named) {
      if (!numbers_.empty() && numbers_.back() == number) continue;
      numbers_.push_back(number);
      names_ += name;
      nameEnds_.push_back(static_cast<uint32_t>(names_.size()));
    }
  }

  int32_t FindFrom(int32_t number) override {
    const auto found = std::lower_bound(numbers_.begin(), numbers_.end(), number);
    return found == numbers_.end() ? 0 : *found;
  }

  int32_t FindBefore(int32_t number) override {
    const auto found = std::lower_bound(numbers_.begin(), numbers_.end(), number);
    return found == numbers_.begin() ? 0 : *std::prev(found);
  }

  int32_t ReadHeader(int32_t number, Message& message) override;
  int32_t ReadText(int32_t number, const Message& message, std::string& text) override;

 private:
  int32_t OpenSource(int32_t number);
  std::filesystem::path PathOf(size_t index) const {
    const uint32_t begin = index == 0 ? 0 : nameEnds_[index - 1];
    return directory_ / std::string_view(names_).substr(begin, nameEnds_[index] - begin);
  }

  std::vector<int32_t> numbers_;
  std::vector<StoredMessage> stored_;  // beside numbers_, when not read from a directory
  std::filesystem::path directory_;
  std::string names_;
  std::vector<uint32_t> nameEnds_;
  // The file of the message read last, kept open for its text.
  std::unique_ptr<Source> source_;
  int32_t sourceNumber_ = 0;
};

int32_t FidoArea::OpenSource(int32_t number) {
  if (source_ && sourceNumber_ == number) return KELBO_OK;
  source_.reset();
  sourceNumber_ = 0;
  const auto found = std::lower_bound(numbers_.begin(), numbers_.end(), number);
  if (found == numbers_.end() || *found != number) return KELBO_MSG_NOT_FOUND;
  const size_t index = static_cast<size_t>(found - numbers_.begin());
  const StoredMessage* stored = stored_.empty() ? nullptr : &stored_[index];
  if (stored != nullptr && stored->path.empty()) {
    source_ = std::make_unique<MemorySource>(stored->bytes);
  } else if (const int32_t status =
                 OpenPart(stored != nullptr ? stored->path : PathOf(index), KELBO_MSG_NOT_FOUND,
                          KELBO_MSG_CANT_CREATE_STREAM, source_, AccessPattern::Random);
             status != KELBO_OK) {
    return status;
  }
  sourceNumber_ = number;
  return KELBO_OK;
}

int32_t FidoArea::ReadHeader(int32_t number, Message& message) {
  message.Clear();
  source_.reset();  // opened afresh: the file may have changed since it was last read
  if (const int32_t status = OpenSource(number); status != KELBO_OK) return status;
  std::string_view bytes;
  if (!source_->View(0, Header::kSize, bytes)) return KELBO_MSG_NOT_FOUND;
  if (source_->Size() - Header::kSize > kMaxTextBytes) return KELBO_MSG_BUFFER_OVERFLOW;
  const Header header = Decode<Header>(bytes);
  message.from.assign(UpToZero(header.from));
  message.to.assign(UpToZero(header.to));
  message.subject.assign(UpToZero(header.subject));
  message.written = FromFidoText(UpToZero(header.date));
  message.textOffset = Header::kSize;
  message.textLength = source_->Size() - Header::kSize;
  return KELBO_OK;
}

int32_t FidoArea::ReadText(int32_t number, const Message& message, std::string& text) {
  if (OpenSource(number) != KELBO_OK ||
      !source_->Read(message.textOffset, message.textLength, text))
    return KELBO_MSG_CANT_CREATE_STREAM;
  return KELBO_OK;
}

// The number of a file named N.msg (any case), or 0.
int32_t NumberOf(const std::string& name) {
  const size_t dot = name.find('.');
  if (dot == 0 || dot == std::string::npos || dot > 9) return 0;
  std::string extension = name.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension != ".msg") return 0;
  int64_t number = 0;
  for (size_t i = 0; i < dot; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
    number = number * 10 + (name[i] - '0');
  }
  return number <= INT32_MAX ? static_cast<int32_t>(number) : 0;
}

}  // namespace

std::unique_ptr<Area> OpenFidoMessages(std::vector<StoredMessage> messages) {
  return std::make_unique<FidoArea>(std::move(messages));
}

std::unique_ptr<Area> OpenFidoDirectory(const std::filesystem::path& directory, bool create,
                                        int32_t& status) {
  std::error_code error;
  if (create && !std::filesystem::exists(directory, error)) {
    std::filesystem::create_directories(directory, error);
    if (error) {
      status = KELBO_MSG_CANT_CREATE_STREAM;
      return nullptr;
    }
  }
  status = KELBO_MSG_WRONG_PATH;
  if (!std::filesystem::is_directory(directory, error)) return nullptr;
  std::vector<std::pair<std::string, int32_t>> named;
  for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
       entry.increment(error)) {
    std::string name = entry->path().filename().string();
    const int32_t number = NumberOf(name);
    if (number > 0) named.emplace_back(std::move(name), number);
  }
  if (error) return nullptr;
  // Of 7.msg and 007.MSG the name that sorts first byte for byte comes first and stands,
  // so that the choice does not depend on the order the directory lists them in.
  std::sort(named.begin(), named.end());
  status = KELBO_OK;
  return std::make_unique<FidoArea>(directory, std::move(named));
}

}  // namespace kelbo
