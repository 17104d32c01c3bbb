// Deleting what nothing in the active document uses, category by category.
#pragma once

#include <cstdint>

namespace Purge {

// Category bits of the purge flags.
enum ECategory : int32_t {
  kClasses = 0x001,
  kHatches = 0x002,
  kLayers = 0x004,
  kTextures = 0x008,
  kRecordFormats = 0x010,
  kSketchStyles = 0x020,
  kSymbols = 0x040,
  kBackgrounds = 0x080,
  kGradients = 0x100,
  kImageFills = 0x200,
  kWallStyles = 0x400,
  kSymbolFolders = 0x800,
  kAllCategories = 0xFFF,
};

// Deletes what the flags select: empty layers first, then each category in
// its fixed order (every category collects what is used, then walks its
// list and deletes what is not).
void PurgeDocument(int32_t flags);

}  // namespace Purge
