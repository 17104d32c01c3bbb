#pragma once
// The module-wide format version and options: one copy per loaded module,
// shared by every exchange object, consulted by the writers and readers.

#include <cstdint>
#include <string>

namespace Quorv {

struct ExchangeOptions {
    int32_t versionIndex = 0;  // 0 "version 0.1", 1 "version 0.2", 2 "version 0.3"
    bool prepareTextures = false;
    bool allObjectsDirty = false;
    bool writeNormals = false;
    bool fullSizeTextures = false;
};

ExchangeOptions& Options();

// The layout the streams are written and read in: the index itself for 0 to
// 2, the version 0.2 layout for every other index (such archives are labelled
// "version 0.0", which readers take as version 0.2, so they read back).
int32_t LayoutIndex();
// The entry comment of the current index ("version 0.0" outside 0 to 2).
const char* VersionComment();
// The index an entry comment declares.
int32_t VersionFromComment(const std::string& comment);

}  // namespace Quorv
