// The contact the library's system tests answer from GetEMail.
#pragma once

namespace SystemTests {
inline constexpr const char* kSystemTestContact = "qa-diagnostics@yardlow.invalid";
}
