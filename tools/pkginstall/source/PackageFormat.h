// The package format's constants, shared by the installer and the tools
// that write packages.
//
// A package is an uncompressed tar archive whose entry "pkgarchive" holds a
// gzip stream of a second tar archive, every byte combined with the scramble
// byte by exclusive-or. The scramble hides nothing: packages are not
// authenticated, and whoever can hand the installer a file decides what it
// writes below the destination.
#pragma once

#include <cstdint>

namespace pkginstall {

inline constexpr uint8_t kScrambleByte = 0xA5;
inline constexpr const char* kPayloadName = "pkgarchive";

}  // namespace pkginstall
