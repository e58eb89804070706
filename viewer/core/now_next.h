// The lists of the windows that look across channels and days: what is on now and next
// on every channel, and the search over the coming days.
#pragma once

#include <string>
#include <vector>

#include "viewer/core/calendar.h"
#include "viewer/core/control_file.h"
#include "viewer/core/programme_range.h"
#include "viewer/core/programmes.h"

namespace orvex::viewer::core {

// One channel's line: what is on at the moment given and what follows it.
struct TNowNextRow {
  const TChannel* Channel = nullptr;
  bool HasNow = false;
  std::string NowTime;   // "21:00"
  std::string NowTitle;  // 1251
  bool HasNext = false;
  TDate NextDate;  // the next programme may start tomorrow
  std::string NextTime;
  std::string NextTitle;
};

// The window is filled again each minute.
inline constexpr int kNowNextRefreshMs = 60 * 1000;

// Every channel of the list (the enabled ones, in control-file order). A programme is on
// from its start to the next entry's; the last entry the store has counts as over at the
// midnight after its start, so a channel whose files stop shows nothing on.
std::vector<TNowNextRow> NowAndNext(const TStore& store, const std::vector<TChannel>& channels,
                                    const TNow& now);

// One line of the search window.
struct TSearchRow {
  const TChannel* Channel = nullptr;
  TDate Date;
  int Minute = 0;
  std::string DateText;  // "2026-12-25"
  std::string Time;      // "21:00"
  std::string ChannelTitle;
  std::string Title;  // 1251
};

// The days the search window looks at: today and the six after it, as orvexq's search.
inline constexpr int kSearchDays = 7;
TDateRange SearchRange(const TDate& today);

// The programmes over the range whose title holds the text (1251), as the core's search
// finds them, in time order.
std::vector<TSearchRow> SearchRows(const TStore& store, const std::vector<TChannel>& channels,
                                   const TDateRange& range, const std::string& text);

// "2026-12-25".
std::string IsoDate(const TDate& date);

}  // namespace orvex::viewer::core
