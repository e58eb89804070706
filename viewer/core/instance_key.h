// The name under which a running viewer is found by the next one started by the same user
// in the same working folder: a second start brings the first one's window forward.
#pragma once

#include <string>

namespace orvex::viewer::core {

// "orvexv-" and 16 hex digits of the user's name and the folder's canonical path; the
// same pair always gives the same name, and the name is fit for a socket, a mutex and a
// window property alike.
std::string InstanceKey(const std::string& user, const std::string& canonicalFolder);

}  // namespace orvex::viewer::core
