// The text files of the store and the control file: their dates and their lines by the
// rules of those files (whole files are read by common/file_read.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/core/calendar.h"

namespace orvex::viewer::core {

// The local date of the file's last modification; none when the system cannot tell.
std::optional<TDate> ModifiedDate(const std::string& path);

struct TLines {
  std::vector<std::string> Lines;
  // The bytes ended inside a line (no line end after it): the last line is not whole
  // when the read was cut short.
  bool LastLineOpen = false;
};

enum class TLoneLf {
  Kept,  // the store's day files: an LF alone ends nothing
  Ends,  // the control file, which Linux editors write with LF
};

// A line ends at CR, and an LF right after that CR belongs to the line end; an LF alone
// ends a line only where `loneLf` says so. A 1A hex byte ends the text. Nothing follows
// the last line end.
TLines SplitLines(std::string_view bytes, TLoneLf loneLf = TLoneLf::Kept);

}  // namespace orvex::viewer::core
