// Where the core reports what the Windows viewer showed in a message box. The window
// turns each call into a box; tests record them; orvexq writes them to standard error.
#pragma once

#include <functional>
#include <string>

namespace orvex::viewer::core {

// caption and text, both in 1251 ("Ошибка", "Невозможно обработать программу ...").
using TErrorSink = std::function<void(const std::string& caption, const std::string& text)>;

// The caption of every error box of the viewer: "Ошибка".
std::string ErrorCaption();

}  // namespace orvex::viewer::core
