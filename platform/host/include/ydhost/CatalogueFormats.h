// Readers of what the catalogue's web services send the host: the file name
// of an attachment answer, and the text fixture format that stands in for
// DWG and SketchUp files.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "HostTypes.h"
#include "ydhost/Host.h"

namespace ydhost {

// The file name a Content-Disposition value gives an attachment (quotes and
// backslash escapes undone); empty when it is no attachment.
YDHOST_API std::string AttachmentName(const std::string& disposition);

// "YDMODEL 1", then faces "f" with three or four corners x y z; false when
// the file is not of that format or holds no face.
YDHOST_API bool ReadFixtureModel(const std::filesystem::path& path, std::vector<std::array<WorldPt3, 4>>& faces);

}  // namespace ydhost
