// The catalogue client's rules on outside names and numbers, without host
// calls: the extension of a downloaded file, which suggested download names
// are safe to write, file names made from manufacturer names, which external
// addresses may be opened, and the fitting of a model to its nominal size.
#pragma once

#include <optional>
#include <string>

namespace Objexa {

// The four characters from the last '.' of the name (".json" gives ".jso"),
// empty when the name has none; compared ignoring case by the callers.
std::string DownloadExtension(const std::string& name);
// One of ".skp", ".dwg", ".ydx", ".3ds", ".dxf", ignoring case.
bool IsModelExtension(const std::string& extension);
bool SameIgnoringCase(const std::string& a, const std::string& b);

// A suggested download name the server sent, reduced to what may be written
// inside the download folder: empty when it is no plain file name (a folder
// part, "." or "..", a separator of either kind, a drive, control
// characters, or longer than 200 bytes).
std::string SafeDownloadName(const std::string& suggested);

// A file name made from a manufacturer's name: letters, digits, blanks,
// '-' and '_' kept, anything else (dots, separators, control characters) as
// '_', at most 100 bytes; "icon" when nothing is left.
std::string SafeFileStem(const std::string& name);

// Whether an address of the catalogue's pages may go to the system's
// browser: http and https only.
bool IsWebAddress(const std::string& address);

// The scale that brings a model of the given box to the nominal size, or
// none when the two agree within the tolerance, when the box is empty (any
// minimum above its maximum) or the geometry size or factor is no finite
// positive number.
struct Box3 {
  double minX, minY, minZ, maxX, maxY, maxZ;
};
std::optional<double> NominalFitFactor(double nominalSize, const Box3& box);

// Blanks and tabs at the end removed.
std::string WithoutTrailingBlanks(const std::string& text);

}  // namespace Objexa
