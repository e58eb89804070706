#include "viewer/core/local_instants.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "common/platform.h"

namespace orvex::viewer::core {

namespace {

constexpr std::int64_t kDaySeconds = 86400;

// The wall time as if it were UTC: seconds since the epoch.
std::int64_t WallSeconds(const TDate& date, std::int32_t minute) {
  return static_cast<std::int64_t>(DayNumber(date)) * kDaySeconds + minute * 60;
}

// What the clocks show at `utc`, with the zone's offset then.
std::optional<TInstant> At(std::int64_t utc) {
  std::tm local{};
  if (!platform::LocalTime(static_cast<std::time_t>(utc), local)) return std::nullopt;
  TInstant instant;
  instant.Utc = utc;
  instant.Date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  instant.Minute = local.tm_hour * 60 + local.tm_min;
  const std::int64_t wall = WallSeconds(instant.Date, instant.Minute) + local.tm_sec;
  instant.OffsetMinutes = static_cast<int>((wall - utc) / 60);
  return instant;
}

struct TReading {
  std::vector<TInstant> Candidates;  // the instants showing that wall time, in time order
  std::optional<TInstant> AfterGap;  // when there is none: the reading after the change
};

// Changes of a zone's offset lie more than a day apart, so the offsets a day before and
// a day after the wall time are every offset it can have.
std::optional<TReading> Read(const TDate& date, std::int32_t minute) {
  const std::int64_t wall = WallSeconds(date, minute);
  const std::optional<TInstant> before = At(wall - kDaySeconds);
  const std::optional<TInstant> after = At(wall + kDaySeconds);
  if (!before || !after) return std::nullopt;
  TReading reading;
  for (const int offset : {before->OffsetMinutes, after->OffsetMinutes}) {
    const std::optional<TInstant> candidate = At(wall - offset * 60);
    if (!candidate) return std::nullopt;
    if (candidate->OffsetMinutes != offset) continue;
    const bool known = std::any_of(reading.Candidates.begin(), reading.Candidates.end(),
                                   [&](const TInstant& i) { return i.Utc == candidate->Utc; });
    if (!known) reading.Candidates.push_back(*candidate);
  }
  std::sort(reading.Candidates.begin(), reading.Candidates.end(),
            [](const TInstant& a, const TInstant& b) { return a.Utc < b.Utc; });
  if (reading.Candidates.empty()) {
    // Read with the offset before the change, the moment lies after it.
    reading.AfterGap = At(wall - before->OffsetMinutes * 60);
    if (!reading.AfterGap) return std::nullopt;
  }
  return reading;
}

}  // namespace

std::optional<TInstant> TInstantChain::Next(const TDate& date, std::int32_t minute) {
  const std::optional<TReading> reading = Read(date, minute);
  if (!reading) return std::nullopt;
  std::optional<TInstant> chosen = reading->AfterGap;
  for (const TInstant& candidate : reading->Candidates) {
    chosen = candidate;
    if (!Previous_ || candidate.Utc >= *Previous_) break;
  }
  if (!chosen || (Previous_ && chosen->Utc < *Previous_)) return std::nullopt;
  Previous_ = chosen->Utc;
  return chosen;
}

TNow NowAt(std::int64_t utc) {
  std::tm local{};
  if (!platform::LocalTime(static_cast<std::time_t>(utc), local))
    return TNow{{1970, 1, 1}, 0, 0, utc};
  return TNow{
      {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min, utc};
}

std::optional<TInstant> WallInstant(const TDate& date, std::int32_t minute) {
  return TInstantChain().Next(date, minute);
}

}  // namespace orvex::viewer::core
