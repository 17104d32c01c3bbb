// The input block of host request 5621, which builds the catalogue of a
// resource library (the index the host's resource browser uses). Group 0
// lets the host ask the user for the group and the root folder in its own
// dialog, whose ten texts the block carries. The output is one 32-bit
// integer, 0 before the request: 1 built, 0 cancelled, negative a failure.
#pragma once

#include <cstdint>

#include "TXString.h"

namespace Yardlow {

inline constexpr int16_t kBuildLibraryCatalogRequest = 5621;

enum LibraryGroupCode : int16_t {
  kLibraryGroupAsk = 0,
  kLibraryGroupPackageContent = 100,
  kLibraryGroupTellisContent = 103,
  kLibraryGroupDefaultContent = 105,
};

struct CatalogBuildRequest {
  // Dialog title, OK, Cancel, root-folder label, choose button, library-type
  // label, title of the folder chooser, and the menu items of the default
  // content, the Tellis content and the package library.
  TXString labels[10];
  int16_t libraryGroup = kLibraryGroupAsk;
  TXString rootFolder;
};

}  // namespace Yardlow
