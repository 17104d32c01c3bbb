// The debugger output channel. There is no debugger here: each text goes to
// the sink installed in this module (tests install one to read it) and, when
// the variable YD_DEBUG_OUTPUT names a file, is appended to that file.
#pragma once

#include <functional>

void OutputDebugStringA(const char* text);
// The wide form: UTF-16 text, passed on as UTF-8.
void OutputDebugStringW(const char16_t* text);

namespace YDWin32 {
inline constexpr const char* kDebugOutputVariable = "YD_DEBUG_OUTPUT";
// Replaces the sink (an empty function removes it).
void SetDebugOutputSink(std::function<void(const char*)> sink);
}  // namespace YDWin32
