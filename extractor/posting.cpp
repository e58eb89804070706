/*
 * Keeps postings in the order they were added and finds them by subject, alone or with the written
 * date. Two multimaps lead from a hash to places in the list; a hash only picks candidates, and
 * the posting itself decides. The index that Add gives is what AddSection and HasSection take.
 * SectionsInOrder later turns the sections, held as they arrived, into a full run from 1 or names
 * the first gap.
 */
#include "extractor/posting.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace orvex {

namespace {

// The fields that CompareDateTime compares: hundredths take no part.
constexpr int kCompared[] = {0, 1, 2, 4, 5, 6};

std::size_t SubjectHash(const std::string& subject) {
  return std::hash<std::string_view>()(subject);
}

std::size_t DatedHash(const std::string& subject, const TDateTime& written) {
  std::size_t hash = SubjectHash(subject);
  // Must cover the same fields as SameDate: equal dates have to give equal hashes, or FindIn would
  // miss a posting that is there.
  for (int i : kCompared) hash = hash * 1000003u ^ static_cast<std::uint32_t>(written[i]);
  return hash;
}

bool SameDate(const TDateTime& a, const TDateTime& b) {
  for (int i : kCompared) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

std::size_t TPostings::FindIn(const TIndex& index, std::size_t hash, const std::string& subject,
                              const TDateTime* written) const {
  // The lowest index of the equal postings: the first one added.
  std::size_t first = npos;
  // Different subjects may share a hash, and the range comes in no promised order, hence the full
  // comparison and the search for the lowest index.
  const auto [from, to] = index.equal_range(hash);
  for (auto at = from; at != to; ++at) {
    const TPosting& posting = List_[at->second];
    if (at->second < first && posting.Subject == subject &&
        (written == nullptr || SameDate(posting.Written, *written))) {
      first = at->second;
    }
  }
  return first;
}

std::size_t TPostings::Find(const std::string& subject, const TDateTime& written,
                            bool byDate) const {
  return byDate ? FindIn(BySubjectAndDate_, DatedHash(subject, written), subject, &written)
                : FindIn(BySubject_, SubjectHash(subject), subject, nullptr);
}

std::size_t TPostings::Add(TPosting posting) {
  const std::size_t i = List_.size();
  // Only the first posting of a key is indexed: it is the one found.
  const std::size_t plain = SubjectHash(posting.Subject);
  const std::size_t dated = DatedHash(posting.Subject, posting.Written);
  // Both lookups come before the push_back, which moves the subject away. Subject "A" added with
  // dates d1, d2, d1 gets indexes 0, 1, 2; BySubject_ then holds only 0, BySubjectAndDate_ 0 and
  // 1.
  const bool newSubject = FindIn(BySubject_, plain, posting.Subject, nullptr) == npos;
  const bool newDate = FindIn(BySubjectAndDate_, dated, posting.Subject, &posting.Written) == npos;
  List_.push_back(std::move(posting));
  if (newSubject) BySubject_.emplace(plain, i);
  if (newDate) BySubjectAndDate_.emplace(dated, i);
  return i;
}

bool TPostings::HasSection(std::size_t posting, std::int32_t number) const {
  const auto many = ManySections_.find(posting);
  if (many != ManySections_.end()) return many->second.count(number) != 0;
  const auto& sections = List_[posting].Sections;
  return std::any_of(sections.begin(), sections.end(),
                     [number](const TSection& section) { return section.Number == number; });
}

// The pointer holds until the next section is added to the same posting, which may move the
// sections.
TSection* TPostings::AddSection(std::size_t posting, std::int32_t number) {
  if (HasSection(posting, number)) return nullptr;
  auto& sections = List_[posting].Sections;
  sections.push_back({number, {}});
  if (sections.size() > kSectionsLookedThrough) {
    auto& numbers = ManySections_[posting];
    // The 17th section brings the set into being, filled with all numbers so far, the new one
    // included; later ones are added singly.
    if (numbers.empty()) {
      for (const auto& section : sections) numbers.insert(section.Number);
    } else {
      numbers.insert(number);
    }
  }
  return &sections.back();
}

// The pointers lead into posting.Sections and hold only while that vector is unchanged. Numbers
// outside 1 to SectionCount are ignored.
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
  // unique drops only neighbours, so it needs the sorted order, and it keeps the first of each
  // run.
  ordered.erase(std::unique(ordered.begin(), ordered.end(), sameNumber), ordered.end());
  // Numbers are now distinct, so the i-th of them must be number i.
  missing = 0;
  for (std::int32_t i = 1; i <= posting.SectionCount; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    // With a count of 4 and sections 3, 1, 4, the order is 1, 3, 4; at i = 2 number 3 is found, so
    // 2 is missing. The size check catches a gap at the end.
    if (at >= ordered.size() || ordered[at]->Number != i) {
      missing = i;
      ordered.clear();
      break;
    }
  }
  return ordered;
}

}  // namespace orvex
