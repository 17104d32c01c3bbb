// Library files: documents of symbols, presets, profiles, material sets and
// other named resources, stored in the form the JSON dump writes and read
// back into a document of their own. Importing copies one resource with
// everything it carries (members, classes, record formats and records,
// attributes, the symbol definitions its members place); exporting copies
// one into the library document and writes it back whole.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {

// The node type of a resource folder.
inline constexpr int16_t kFolderNode = 92;

// Reads a library document into a fresh document. A malformed, truncated or
// inconsistent text answers false with the reason; what was read is then of
// no use (the caller drops the document), so nothing half-read is ever used.
YDHOST_API bool ReadLibraryDocument(const std::string& text, Document& into, std::string& error);
// The same from a file; an empty file is an empty library.
YDHOST_API bool LoadLibraryFile(const std::filesystem::path& path, Document& into, std::string& error);
// True when the file holds a library document rather than a list of names.
YDHOST_API bool IsLibraryFile(const std::filesystem::path& path);
// Writes the document through a temporary file beside the target and a
// rename, so a failed write leaves the old file as it was.
YDHOST_API bool WriteLibraryFile(const std::filesystem::path& path, const Document& doc, std::string& error);

// The named resources of a type in a library document (folders searched),
// with the name of the folder each sits in.
struct LibraryEntry {
  ObjectId object = 0;
  std::u16string name;
  std::u16string folder;
};
YDHOST_API std::vector<LibraryEntry> LibraryResources(const Document& doc, int16_t type);

// Copies a resource of one document into another under the given name (its
// own when empty), with its members and auxiliary objects. Classes, formats
// and definitions it refers to are taken by name from the target where it
// has them and copied along where it has not. Answers the copy, or 0 when
// the name is taken in the target. folder: a resource folder of the target
// to put the copy in (0: the document's resource list).
YDHOST_API ObjectId CopyResource(const Document& from, ObjectId id, Document& to, const std::u16string& name = {},
                                 ObjectId folder = 0);

// The reason the last library file of this host could not be read or
// written; empty after a success.
YDHOST_API const std::string& LastLibraryError(Host& host);
YDHOST_API void SetLibraryError(Host& host, const std::string& error);

}  // namespace ydhost
