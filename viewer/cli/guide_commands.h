// orvexq's commands over a run of dates: the XMLTV export and the title search.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "viewer/cli/orvexq.h"
#include "viewer/core/calendar.h"
#include "viewer/core/control_file.h"
#include "viewer/core/programme_range.h"
#include "viewer/core/programmes.h"

namespace orvex::viewer::cli {

inline constexpr int kExitNoMatch = 1;
inline constexpr int kMaxDays = 366;

struct TGuideOptions {
  int Days = 7;
  int Offset = 0;
  std::optional<std::string> Output;  // xmltv: the file instead of standard output
};

// "--days" 1 to 366, "--offset" -366 to 366: plain decimal digits, a minus sign for the
// offset; false for anything else.
bool ParseDays(const std::string& text, int& days);
bool ParseOffset(const std::string& text, int& offset);

// The dates the options name, from `today`.
core::TDateRange Range(const core::TDate& today, const TGuideOptions& options);

// A document to standard output or the --output file: 0, or 2 (said on standard error)
// when the file cannot be written.
int WriteDocument(const std::string& document, const TGuideOptions& options, TOutput& output);

// The generator name of the documents: "orvexq/2.03", "tv_grab_orvex/2.03".
std::string GeneratorName(const std::string& program);

// The document of every channel to standard output or the --output file. 0, or 2 when
// the file cannot be written.
int XmltvCommand(const core::TStore& store, const std::vector<const core::TChannel*>& channels,
                 const core::TDate& today, const TGuideOptions& options, TOutput& output);

// One line per programme whose title holds `text` (UTF-8): date, time, channel, title,
// a TAB between. 0 with matches, 1 without.
int SearchCommand(const core::TStore& store, const std::vector<const core::TChannel*>& channels,
                  const core::TDate& today, const TGuideOptions& options, const std::string& text,
                  TOutput& output);

}  // namespace orvex::viewer::cli
