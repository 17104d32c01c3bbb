// The migration's shared file routines: re-encoding a text file, removing one
// XML element, copying into a folder that may not exist yet, comparing and
// listing files, path and name routines, the "Original" and "Migrated" names
// of a file that meets an existing one, the report's time stamp and thin
// wrappers of host requests. Paths are host texts; "\" and "/" both separate.
#pragma once

#include <cstdint>
#include <string>

#include "HostFiling.h"
#include "TXString.h"
#include "TXStringArray.h"

namespace MigrationManager::Utility {

using Yardlow::Filing::IFileIdentifier;
using Yardlow::Filing::IFolderIdentifier;

// Collects the full path of every file a folder enumeration reports.
class CMatchedFileFullPathGetter : public Yardlow::Filing::IFolderContentListener {
 public:
  ~CMatchedFileFullPathGetter() override = default;
  int32_t OnFolder(IFolderIdentifier*, intptr_t, intptr_t) override { return 0; }
  int32_t OnFile(IFileIdentifier* file, intptr_t, intptr_t) override;
  TXStringArray ListMatchingFiles(const TXString& folder, const TXString& pattern, bool includeSubfolders);

 private:
  TXStringArray fPaths;
};

// 0, or 1 when the file cannot be read or written. The new content is
// written beside the file and renamed over it, so a failure keeps the old.
int32_t ConvertTextFileEncoding(const TXString& path, int32_t source, int32_t target, bool writeMark);
// The bytes of a file re-encoded as ConvertTextFileEncoding does (no file).
std::string ConvertEncodingBytes(std::string bytes, int32_t source, int32_t target, bool writeMark);
void RemoveXMLElement(const TXString& path, const TXString& tag);
int32_t CopyFileCreatingFolder(const TXString& source, const TXString& target);
// Releases both references before it returns.
int32_t DuplicateFileCreatingFolder(IFileIdentifier* source, IFileIdentifier* target);
void ToBackslashes(TXString& path);
TXString ToBackslashesCopy(const TXString& path);
// The path as a wide string for opening file streams.
std::wstring ToStdWidePath(const TXString& path);
TXString GetFullNameFromPath(const TXString& path);
// A file's name with its extension and its full path: 0, or the first
// failure of the two reads (both outputs then stay unreliable).
int32_t GetFileNameAndPath(IFileIdentifier* file, TXString& name, TXString& path);
bool FileOrFolderExistsAtPath(const TXString& path);
bool FilesAreEqual(const TXString& a, const TXString& b);
bool IsStringInFile(const TXString& path, const TXString& text);
TXString DecodeEscapedName(const TXString& text, int32_t encoding);
inline TXStringArray ListMatchingFiles(const TXString& folder, const TXString& pattern, bool includeSubfolders) {
  CMatchedFileFullPathGetter getter;
  return getter.ListMatchingFiles(folder, pattern, includeSubfolders);
}
// mode true: "Original" (the existing file moves aside), false: "Migrated"
// (the identifier moves on to a free name). Releases the reference.
int32_t MakeFreeVariantName(IFileIdentifier* file, bool original);
TXString ReportTimeStamp();
uint8_t HostMajorVersion();
TXString UserProfileFolder();
TXString ReadXMLValue(const TXString& filePath, const TXString& xmlPath);
TXString TranslateItemName(const TXString& text);
TXString HostRequestText(const TXString& text);
bool HostRequestFlag(const void* input);

// Path containment: whether a relative path stays below the folder it is
// taken from (no "..", no root, no drive), and the path below a folder when
// path starts with that folder at a separator (false otherwise).
bool IsContainedRelativePath(const TXString& relative);
bool CutFolderPrefix(const TXString& path, const TXString& folder, TXString& relative);

}  // namespace MigrationManager::Utility
