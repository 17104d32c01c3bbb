/*
 * Does the file, path and text work of a migration, partly through the host's file identifiers and
 * partly through standard streams. Path routines first turn "/" into "\", and ToStdWidePath then
 * produces the form that streams and the filesystem library take. Re-encoding and element removal
 * load the whole file, change it in memory and hand it to ReplaceBytes.
 * DuplicateFileCreatingFolder and MakeFreeVariantName take over the caller's references, so a
 * caller must not release those again. Where a host service is not available, the reading wrappers
 * answer with an empty text, zero, false or the unchanged input.
 */
#include "migrationmanager/MigrationUtilities.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "CFormatString.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "IIdentifierService.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/ui/TextUtils.h"

namespace MigrationManager::Utility {

namespace fs = std::filesystem;
using namespace Yardlow::Filing;

namespace {

constexpr char kMark[] = "\xEF\xBB\xBF";

bool ReadBytes(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // An empty file sets the fail state on bytes, not on in, so it still counts as read and gives an
  // empty string.
  if (in.bad()) return false;
  out = bytes.str();
  return true;
}

// The new content goes to a file beside the old one and replaces it by a
// rename, so a write that fails halfway leaves the old file as it was.
bool ReplaceBytes(const fs::path& path, const std::string& content) {
  // The temporary file lies in the same folder, so the rename does not have to cross to another
  // volume.
  fs::path temp = path;
  temp += ".mmtmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(content.data(), std::streamsize(content.size()));
    // Forces buffered bytes out, so that a full disk shows in the stream's state before the old
    // file is replaced.
    out.flush();
    if (!out) {
      // Closed first because some systems refuse to remove a file that is still open.
      out.close();
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}


}  // namespace

int32_t CMatchedFileFullPathGetter::OnFile(IFileIdentifier* file, intptr_t, intptr_t) {
  TXString path;
  if (file && file->GetFileFullPath(path) == 0) fPaths.Append(path);
  return 0;
}

// The pattern splits at its last dot, and each half is either a lone "*" or a literal compared
// without case: "*.xml" takes "a.b.xml", but "ab*.xml" is no wildcard for "abc.xml". Only the
// pattern "*" admits names without a dot. A folder that does not exist gives an empty list.
TXStringArray CMatchedFileFullPathGetter::ListMatchingFiles(const TXString& folder, const TXString& pattern,
                                                            bool includeSubfolders) {
  TXStringArray kept;
  YCOMPtr<IFolderIdentifier> id = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  bool exists = false;
  if (!id || id->Set(folder) != 0 || id->ExistsOnDisk(exists) != 0 || !exists) return kept;
  // Drops the paths of an earlier call, so one getter can list several folders.
  fPaths.Clear();
  id->EnumerateContents(this, includeSubfolders);
  TXString namePattern, extensionPattern;
  int64_t dot = pattern.ReverseFind('.');
  if (dot >= 0) {
    namePattern = pattern.Left(size_t(dot));
    extensionPattern = pattern.Mid(size_t(dot) + 1);
  }
  for (size_t i = 0; i < fPaths.GetSize(); ++i) {
    const TXString& path = fPaths[i];
    TXString name = GetFullNameFromPath(path);
    if (name.EqualNoCase(TXString(".DS_Store"))) continue;
    if (pattern.Equal(TXString("*"))) {
      kept.Append(path);
      continue;
    }
    int64_t nameDot = name.ReverseFind('.');
    if (nameDot < 0) continue;
    TXString base = name.Left(size_t(nameDot)), extension = name.Mid(size_t(nameDot) + 1);
    bool nameOK = namePattern.Equal(TXString("*")) || namePattern.EqualNoCase(base);
    bool extensionOK = extensionPattern.Equal(TXString("*")) || extensionPattern.EqualNoCase(extension);
    if (nameOK && extensionOK) kept.Append(path);
  }
  return kept;
}

std::string ConvertEncodingBytes(std::string bytes, int32_t source, int32_t target, bool writeMark) {
  // A leading mark overrules the source encoding the caller named and is cut off, so it can
  // neither be converted as text nor appear twice when writeMark adds one.
  if (bytes.size() > 2 && bytes.compare(0, 3, kMark) == 0) {
    bytes.erase(0, 3);
    source = kTXEncodingUTF8;
  }
  // UTF-8 to UTF-8 skips the trip through TXString and leaves the bytes exactly as they are.
  if (!(source == kTXEncodingUTF8 && target == kTXEncodingUTF8)) {
    TXString text(bytes.data(), bytes.size(), TXStringEncoding(source));
    bytes = text.GetStdString(TXStringEncoding(target));
  }
  if (target == kTXEncodingUTF8 && writeMark) bytes.insert(0, kMark);
  return bytes;
}

int32_t ConvertTextFileEncoding(const TXString& path, int32_t source, int32_t target, bool writeMark) {
  fs::path disk = fs::path(ToStdWidePath(path));
  std::string bytes;
  if (!ReadBytes(disk, bytes)) return 1;
  return ReplaceBytes(disk, ConvertEncodingBytes(std::move(bytes), source, target, writeMark)) ? 0 : 1;
}

// Works on plain text, not on parsed XML: it finds the first "<tag>" without attributes and the
// first "</tag>". In "<a><b>1</b></a>" with tag b they start at 3 and 7, so 7 + 4 - 3 = 8
// characters go and "<a></a>" remains. If either is missing, the file is written back with the
// same content.
void RemoveXMLElement(const TXString& path, const TXString& tag) {
  fs::path disk = fs::path(ToStdWidePath(path));
  std::string content;
  if (!ReadBytes(disk, content)) return;
  std::string name = tag.GetStdString();
  std::string open = "<" + name + ">", close = "</" + name + ">";
  size_t from = content.find(open), to = content.find(close);
  if (from != std::string::npos && to != std::string::npos && from < to)
    content.erase(from, to + close.size() - from);
  ReplaceBytes(disk, content);
}

int32_t DuplicateFileCreatingFolder(IFileIdentifier* source, IFileIdentifier* target) {
  int32_t e = (source && target) ? 0 : kFilingBadArgument;
  if (e == 0) {
    IFolderIdentifier* folder = nullptr;
    // The target's folder must exist before the duplicate is made, so it is looked up and created
    // first. GetFolder hands out a reference, which is released here whatever the outcome.
    e = target->GetFolder(&folder);
    bool exists = false;
    if (e == 0 && folder) e = folder->ExistsOnDisk(exists);
    if (e == 0 && folder && !exists) e = folder->CreateOnDisk();
    if (folder) folder->Release();
  }
  if (e == 0) e = source->DuplicateOnDisk(target, true);
  // Reached on failure too, including when just one of the two arguments is null.
  if (source) source->Release();
  if (target) target->Release();
  return e;
}

int32_t CopyFileCreatingFolder(const TXString& source, const TXString& target) {
  YCOMPtr<IFileIdentifier> from = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  YCOMPtr<IFileIdentifier> to = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!from || !to) return 1;
  int32_t e = from->Set(source);
  if (e == 0) e = to->Set(target);
  if (e != 0) return e;
  // Detach gives up both references because the callee releases them; passing plain pointers would
  // release each one twice. On the earlier returns the smart pointers still own them.
  return DuplicateFileCreatingFolder(from.Detach(), to.Detach());
}

void ToBackslashes(TXString& path) { path.Replace(TXString("/"), TXString("\\")); }

TXString ToBackslashesCopy(const TXString& path) {
  TXString copy = path;
  ToBackslashes(copy);
  return copy;
}

std::wstring ToStdWidePath(const TXString& path) {
  TXString copy = ToBackslashesCopy(path);
  std::wstring wide;
  const auto& units = copy.GetStdWStringRef();
  wide.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    // Joins a surrogate pair into one character: D83D DE00 becomes 10000 + (3D << 10) + 200 =
    // 1F600 (hex). The ++i skips the second half; a half without its partner passes through
    // unchanged.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    // A stream here reads "\" as part of a file's name, not as a folder
    // separator, so it takes the system's own separator.
    if (c == u'\\') c = char32_t(fs::path::preferred_separator);
    wide.push_back(wchar_t(c));
  }
  return wide;
}

TXString GetFullNameFromPath(const TXString& path) {
  TXString p = ToBackslashesCopy(path);
  // Drops a single trailing separator, so "C:/Test/" gives "Test" but "a//" gives an empty name.
  if (!p.IsEmpty() && p.GetLast() == u'\\') p.DeleteLast();
  int64_t slash = p.ReverseFind('\\');
  return slash < 0 ? p : p.Mid(size_t(slash) + 1);
}

int32_t GetFileNameAndPath(IFileIdentifier* file, TXString& name, TXString& path) {
  if (!file) return kFilingBadArgument;
  int32_t e = file->GetFileName(name);
  if (e == 0) e = file->GetFileFullPath(path);
  return e;
}

bool FileOrFolderExistsAtPath(const TXString& path) {
  TXString p = ToBackslashesCopy(path);
  if (!p.IsEmpty() && p.GetLast() == u'\\') p.DeleteLast();
  // A path that is only a separator is empty by now and counts as not existing.
  if (p.IsEmpty()) return false;
  // A first-file search: the last component is a pattern ("*" any run, "?"
  // one character, ignoring case) matched against the entries of its folder;
  // the first entry that matches is enough.
  const int64_t slash = p.ReverseFind('\\');
  const TXString pattern = slash < 0 ? p : p.Mid(size_t(slash) + 1);
  std::error_code ec;
  // Without a wildcard no folder needs listing. The error code keeps the filesystem calls from
  // throwing for a path that cannot be read; the answer is then false.
  if (pattern.Find('*') < 0 && pattern.Find('?') < 0) return fs::exists(fs::path(ToStdWidePath(p)), ec);
  const TXString folder = slash < 0 ? TXString(".") : p.Left(size_t(slash));
  for (fs::directory_iterator it(fs::path(ToStdWidePath(folder)), ec), end; !ec && it != end; it.increment(ec))
    if (WildcardMatch(TXString(it->path().filename().string()), pattern)) return true;
  return false;
}

// Both files open at their end, so tellg gives the sizes and unequal lengths are settled without
// reading. A file that cannot be opened equals nothing, not even itself.
bool FilesAreEqual(const TXString& a, const TXString& b) {
  std::ifstream x(fs::path(ToStdWidePath(a)), std::ios::binary | std::ios::ate);
  std::ifstream y(fs::path(ToStdWidePath(b)), std::ios::binary | std::ios::ate);
  if (!x || !y) return false;
  if (x.tellg() != y.tellg()) return false;
  x.seekg(0);
  y.seekg(0);
  char bx[4096], by[4096];
  while (x && y) {
    x.read(bx, sizeof bx);
    y.read(by, sizeof by);
    // The counts are compared before the loop tests the streams again, so the short last block is
    // included: 5000 bytes are read as 4096 and then 904.
    if (x.gcount() != y.gcount()) return false;
    if (std::char_traits<char>::compare(bx, by, size_t(x.gcount())) != 0) return false;
  }
  return true;
}

bool IsStringInFile(const TXString& path, const TXString& text) {
  std::ifstream in(fs::path(ToStdWidePath(path)), std::ios::binary);
  if (!in) return false;
  std::string wanted = text.GetStdString();
  // An empty text is found in any file that opens. The search goes line by line, so a text
  // containing a line feed is never found.
  if (wanted.empty()) return true;
  for (std::string line; std::getline(in, line);)
    if (line.find(wanted) != std::string::npos) return true;
  return false;
}

// Turns each "_x" plus two hex digits into one byte: "A_x42C" becomes "ABC". The bytes are decoded
// together at the end, so a character may be spread over several escapes. "__00_" stands for the
// empty name.
TXString DecodeEscapedName(const TXString& text, int32_t encoding) {
  if (text.Equal(TXString("__00_"))) return TXString();
  std::string bytes = text.GetStdString();
  size_t i = bytes.find("_x");
  // An escape cut short at the end, as in "a_x4", stays as it is.
  while (i != std::string::npos && i + 4 <= bytes.size()) {
    char digits[3] = {bytes[i + 2], bytes[i + 3], 0};
    unsigned value = unsigned(std::strtoul(digits, nullptr, 16));
    bytes.replace(i, 4, 1, char(value));
    // Continues after the decoded byte, so an underscore that was itself escaped cannot begin a
    // new escape: "_x5Fx41" ends as "_x41".
    i = bytes.find("_x", i + 1);
  }
  return TXString(bytes.data(), bytes.size(), TXStringEncoding(encoding));
}

// Does nothing but release when the file is not on disk. Otherwise it tries "Plan - Migrated.txt",
// then "Plan - Migrated - 1.txt", "- 2" and so on, until a name is free. The extension is
// lowercased in these names. A null identifier returns before the release.
int32_t MakeFreeVariantName(IFileIdentifier* file, bool original) {
  if (!file) return kFilingBadArgument;
  TXString fullName, name, extension;
  int32_t e = file->GetFileName(fullName);
  if (e == 0) e = file->GetFileNameWithoutExtension(name);
  if (e == 0) e = file->GetFileExtension(extension);
  if (e == 0) {
    extension.MakeLower();
    if (!extension.IsEmpty()) extension.Insert(0, '.');
  }
  bool exists = false;
  if (e == 0) e = file->ExistsOnDisk(exists);
  if (e == 0 && exists) {
    TXString label = TXModuleStringResource("MigrationManager-Misc", original ? "Original" : "Migrated", 2);
    TXString candidate = name + TXString(" - ") + label + extension;
    for (int n = 1; e == 0; ++n) {
      e = file->SetFileName(candidate);
      bool taken = false;
      if (e == 0) e = file->ExistsOnDisk(taken);
      // Leaves before the next candidate is composed, so candidate still holds the free name for
      // the rename below.
      if (e != 0 || !taken) break;
      candidate = name + TXString(" - ") + label + TXString(" - ") + TXString::FromInt64(n) + extension;
    }
    if (e == 0 && original) {
      // The search left the identifier on the free name, so it goes back to the existing file for
      // the rename. The last SetFileName puts it on the old name again, where the caller can now
      // place the new file.
      e = file->SetFileName(fullName);
      if (e == 0) e = file->RenameOnDisk(candidate);
      if (e == 0) e = file->SetFileName(fullName);
    }
  }
  file->Release();
  return e;
}

TXString ReportTimeStamp() {
  tzset();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  CFormatString stamp(TXString("[%.4d-%.2d-%.2d %.2d:%.2d:%.2d] "));
  // The tm fields count years from 1900 and months from 0: 119 and 0 print as 2019-01.
  stamp << int32_t(local.tm_year + 1900) << int32_t(local.tm_mon + 1) << int32_t(local.tm_mday)
        << int32_t(local.tm_hour) << int32_t(local.tm_min) << int32_t(local.tm_sec);
  return stamp.Format();
}

uint8_t HostMajorVersion() {
  static int version = -1;
  // The version is asked for once and kept. While there is no SDK pointer the result is 0, which
  // is not stored, so a later call asks again.
  if (version < 0 && gSDK) {
    int16_t product = 0;
    uint8_t major = 0, minor = 0, maintenance = 0;
    TXString text, build;
    gSDK->GetHostVersion(product, major, minor, maintenance, text, build);
    version = major;
  }
  return version < 0 ? 0 : uint8_t(version);
}

TXString UserProfileFolder() {
  const char* profile = std::getenv("USERPROFILE");
  if (!profile || !*profile) profile = std::getenv("HOME");
  TXString folder(profile ? profile : "");
  // Added in every case, so callers can append a relative path; with neither variable set the
  // result is a lone "\".
  folder += "\\";
  return folder;
}

// Each failure gives an empty text, which a caller cannot tell from an empty value in the file.
TXString ReadXMLValue(const TXString& filePath, const TXString& xmlPath) {
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!file || !xml || file->Set(filePath) != 0 || xml->ReadFile(file.Get()) != 0) return TXString();
  TXString value;
  if (xml->GetSimpleValue(xmlPath, value) != 0) return TXString();
  return value;
}

TXString TranslateItemName(const TXString& text) {
  TXString name = text;
  YCOMPtr<Yardlow::Workspaces::IIdentifierService> names =
      QueryHostInterface<Yardlow::Workspaces::IIdentifierService>(IID_IIdentifierService);
  if (names) names->TranslateItemName(name);
  return name;
}

TXString HostRequestText(const TXString& text) {
  TXString in = text, out;
  if (gSDK) gSDK->HostRequest(5607, &in, &out);
  return out;
}

bool HostRequestFlag(const void* input) {
  uint8_t flag = 0;
  if (gSDK) gSDK->HostRequest(5606, const_cast<void*>(input), &flag);
  return flag != 0;
}

// The empty path, meaning the folder itself, is contained. Whole components are compared, so
// "a..b" passes, while "a/../b" is refused although it would end up inside.
bool IsContainedRelativePath(const TXString& relative) {
  std::string text = relative.GetStdString();
  if (text.empty()) return true;
  if (text[0] == '/' || text[0] == '\\') return false;
  if (text.size() > 1 && text[1] == ':') return false;
  std::string part;
  // Runs one step past the end so that the last component is checked as well, as in "a\..".
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '/' || text[i] == '\\') {
      if (part == "..") return false;
      part.clear();
    } else {
      part += text[i];
    }
  }
  return true;
}

// The prefix is compared without regard to case or separator style. relative is already set when
// the final containment check refuses it, so it may be used only after true.
bool CutFolderPrefix(const TXString& path, const TXString& folder, TXString& relative) {
  if (folder.IsEmpty() || path.GetLength() < folder.GetLength()) return false;
  TXString head = ToBackslashesCopy(path.Left(folder.GetLength())), base = ToBackslashesCopy(folder);
  if (!head.EqualNoCase(base)) return false;
  const bool endsWithSeparator = base.GetLast() == u'\\';
  // Keeps a sibling with a longer name out: for the folder "C:\A\B", "C:\A\BC" stops at the "C",
  // while "C:\A\B\x" goes on and yields "x".
  if (!endsWithSeparator && path.GetLength() > folder.GetLength()) {
    char16_t next = path.GetAt(folder.GetLength());
    if (next != u'/' && next != u'\\') return false;
  }
  relative = path.Mid(folder.GetLength());
  if (!endsWithSeparator && !relative.IsEmpty()) relative.Delete(0);
  return IsContainedRelativePath(relative);
}

}  // namespace MigrationManager::Utility
