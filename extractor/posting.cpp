#include "extractor/posting.h"

#include <algorithm>
#include <iterator>

namespace orvex {

namespace {

// The subject followed by the fields that CompareDateTime compares: a fixed-length tail,
// so that no two pairs give one key whatever bytes the subject holds.
std::string DatedKey(const std::string& subject, const TDateTime& written) {
  static constexpr int kCompared[] = {0, 1, 2, 4, 5, 6};  // hundredths take no part
  char tail[std::size(kCompared) * 4];
  char* at = tail;
  for (int i : kCompared) {
    const auto value = static_cast<std::uint32_t>(written[i]);
    for (int shift = 0; shift < 32; shift += 8) *at++ = static_cast<char>((value >> shift) & 0xFF);
  }
  std::string key;
  key.reserve(subject.size() + sizeof tail);
  key.append(subject).append(tail, sizeof tail);
  return key;
}

}  // namespace

std::size_t TPostings::Find(const std::string& subject, const TDateTime& written,
                            bool byDate) const {
  const auto& index = byDate ? BySubjectAndDate_ : BySubject_;
  const auto found = byDate ? index.find(DatedKey(subject, written)) : index.find(subject);
  return found == index.end() ? npos : found->second;
}

std::size_t TPostings::Add(TPosting posting) {
  const std::size_t i = List_.size();
  // emplace keeps an earlier entry: the first posting of a key is the one found.
  BySubject_.emplace(posting.Subject, i);
  BySubjectAndDate_.emplace(DatedKey(posting.Subject, posting.Written), i);
  List_.push_back(std::move(posting));
  SectionNumbers_.emplace_back();
  return i;
}

TSection* TPostings::AddSection(std::size_t posting, std::int32_t number) {
  if (!SectionNumbers_[posting].insert(number).second) return nullptr;
  auto& sections = List_[posting].Sections;
  sections.push_back({number, {}});
  return &sections.back();
}

std::vector<const TSection*> SectionsInOrder(const TPosting& posting, std::int32_t& missing) {
  std::vector<const TSection*> ordered;
  for (const auto& section : posting.Sections) {
    if (section.Number >= 1 && section.Number <= posting.SectionCount) ordered.push_back(&section);
  }
  const auto byNumber = [](const TSection* a, const TSection* b) { return a->Number < b->Number; };
  const auto sameNumber = [](const TSection* a, const TSection* b) {
    return a->Number == b->Number;
  };
  // Of two sections with one number the first received stands.
  std::stable_sort(ordered.begin(), ordered.end(), byNumber);
  ordered.erase(std::unique(ordered.begin(), ordered.end(), sameNumber), ordered.end());
  // Numbers are now distinct, so the i-th of them must be number i.
  missing = 0;
  for (std::int32_t i = 1; i <= posting.SectionCount; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    if (at >= ordered.size() || ordered[at]->Number != i) {
      missing = i;
      ordered.clear();
      break;
    }
  }
  return ordered;
}

}  // namespace orvex
