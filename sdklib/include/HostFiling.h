// The host's file services: file and folder identifiers, the application's
// standard folders, raw and line-oriented files, and XML documents. Each
// counted object comes from the host by interface identifier (services/
// tools.def) through JD_YDQueryInterface and is released by whoever asked.
// Every operation answers 0 on success and a host error code otherwise,
// unless it says otherwise.
//
// Paths are texts of the host; the stand-in uses '/' and accepts '\' as a
// separator on the way in. A folder's full path ends with a separator.
#pragma once

#include <cstddef>
#include <cstdint>

#include "IYDUnknown.h"
#include "TXString.h"
#include "TXStringArray.h"

namespace Yardlow::Filing {

using YDError = int32_t;

// Host error codes.
enum : YDError {
  kFilingOK = 0,
  kFilingNotSet = 1,        // the identifier names nothing yet
  kFilingNotFound = 2,      // no such file or folder on disk
  kFilingIOError = 3,       // the disk refused
  kFilingBadArgument = 4,   // a null, empty or malformed argument
  kFilingBadData = 5,       // the file's content cannot be read as asked
  kFilingNotOpen = 6,       // a file operation without an open file
  kFilingExists = 7,        // the target exists and may not be replaced
  kFilingUnavailable = 8,   // the service cannot do this here
};

// The host's file attribute record. The first byte is the read-only flag and
// the ninth the flag that writing sets; the eighth and the ninth are both set
// when the file may be written; the rest are the host's.
struct SFileAttributes {
  bool readOnly = false;    // 0
  bool hidden = false;      // 1
  bool system = false;      // 2
  bool directory = false;   // 3
  bool reserved4 = false;   // 4
  bool reserved5 = false;   // 5
  bool locked = false;      // 6: the file is held by another program
  bool writable = false;    // 7: the file may be written (with byte 8)
  bool archive = false;     // 8: set when the file is written
  uint8_t reserved[7] = {};
  int64_t size = 0;         // bytes
  int64_t modified = 0;     // seconds since 1970
};
static_assert(sizeof(SFileAttributes) == 32 && offsetof(SFileAttributes, archive) == 8, "attribute record layout");

class IFolderIdentifier;
class IFileIdentifier;

// Implemented by plug-in code for the enumerations; not counted. The host
// calls OnFolder for each folder and OnFile for each file it meets; an
// answer of 0 continues the enumeration.
class YD_EXPORT_TYPE IFolderContentListener {
 public:
  virtual ~IFolderContentListener() = default;
  virtual int32_t OnFolder(IFolderIdentifier* folder, intptr_t value1, intptr_t value2) = 0;
  virtual int32_t OnFile(IFileIdentifier* file, intptr_t value1, intptr_t value2) = 0;
};

// Slots as the host counts them: 0 the destructor, 1 AddRef, 2 Release.
class YD_EXPORT_TYPE IFileIdentifier : public IYDUnknown {
 public:
  virtual YDError SetInFolder(IFolderIdentifier* folder, const TXString& fileName) = 0;  // 3
  // The file in a standard folder of the application (or the user's copy).
  virtual YDError SetInStandardFolder(int32_t folderSpec, bool inUserFolder, const TXString& relativePath) = 0;  // 4
  // The same operation under the name some callers give it.
  YDError SetInFolder(int32_t folderSpec, bool inUserFolder, const TXString& relativePath) {
    return SetInStandardFolder(folderSpec, inUserFolder, relativePath);
  }
  // The identifier names the file at that full path.
  virtual YDError SetFullPath(const TXString& fullPath) = 0;  // 5
  // The same operations under the shorter name some callers give them.
  YDError Set(const TXString& fullPath) { return SetFullPath(fullPath); }
  YDError Set(IFolderIdentifier* folder, const TXString& fileName) { return SetInFolder(folder, fileName); }
  YDError SetFolderAndName(IFolderIdentifier* folder, const TXString& fileName) {
    return SetInFolder(folder, fileName);
  }
  YDError SetByFolder(IFolderIdentifier* folder, const TXString& fileName) { return SetInFolder(folder, fileName); }
  virtual YDError Clear() = 0;                       // 6
  virtual YDError IsValid(bool& valid) = 0;          // 7
  virtual YDError ExistsOnDisk(bool& exists) = 0;    // 8
  virtual YDError GetFileFullPath(TXString& out) = 0;  // 9
  // The same operation under the name the script functions and the cloud
  // client give it.
  YDError GetFullPath(TXString& out) { return GetFileFullPath(out); }
  virtual YDError GetFileName(TXString& out) = 0;      // 10
  // Without the dot.
  virtual YDError GetFileExtension(TXString& out) = 0;  // 11
  // Replace the last component, keeping the folder.
  virtual YDError SetFileName(const TXString& name) = 0;             // 12
  virtual YDError SetFileExtension(const TXString& extension) = 0;   // 13
  virtual YDError GetFileNameWithoutExtension(TXString& out) = 0;    // 14
  // A new counted folder identifier of the file's folder.
  virtual YDError GetFolder(IFolderIdentifier** out) = 0;                // 15
  // The same operation under the name some callers give it.
  YDError GetParentFolder(IFolderIdentifier** out) { return GetFolder(out); }
  virtual YDError GetAttributes(SFileAttributes& out) = 0;               // 16
  virtual YDError SetAttributes(const SFileAttributes& attributes) = 0;  // 17
  virtual YDError DeleteOnDisk() = 0;                                    // 18
  // The file gets the new name in its folder; the identifier keeps its path.
  virtual YDError RenameOnDisk(const TXString& newName) = 0;                          // 19
  virtual YDError DuplicateOnDisk(IFileIdentifier* destination, bool overwrite) = 0;  // 20
  // Hands the file to the program the system opens it with.
  virtual YDError OpenInDefaultApplication() = 0;  // 21
  // Starts the file itself as a program, with no arguments; the host does
  // not wait for it.
  virtual YDError LaunchApplication() { return kFilingUnavailable; }  // 22
  // One of the file's dates as six numbers: year, month, day, hour, minute
  // and second. Selector 2 is the date of its last change.
  virtual YDError GetFileDate(int32_t selector, uint32_t (&date)[6]) { return kFilingUnavailable; }  // 23
  // Whether the file may not be written: it is read-only, the disk refuses
  // writing it, or another program holds it. A file not on disk yet is not
  // locked.
  virtual YDError IsLocked(bool& locked) {  // 24
    locked = false;
    return kFilingUnavailable;
  }
  // The file in a standard folder, and its deletion, under the names the
  // layout exports give them.
  YDError SetByFolder(int32_t folderSpec, bool inUserFolder, const TXString& fileName) {
    return SetInStandardFolder(folderSpec, inUserFolder, fileName);
  }
  YDError DeleteOnDisc() { return DeleteOnDisk(); }
};

// Slots as the host counts them, as for the file identifier; those marked
// unused hold operations of the host's own and answer kFilingUnavailable.
class YD_EXPORT_TYPE IFolderIdentifier : public IYDUnknown {
 public:
  virtual YDError SetFromParent(IFolderIdentifier* parent, const TXString& name) = 0;  // 3
  // The folder of a standard folder number and a sub-folder path below it,
  // in the application's tree or in the user's.
  virtual YDError SetBySpecifier(int32_t folderSpec, bool inUserFolder, const TXString& subFolder) = 0;  // 4
  // The standard folder itself.
  virtual YDError SetStandardFolder(int32_t folderSpec, bool inUserFolder) {  // 5
    return SetBySpecifier(folderSpec, inUserFolder, TXString());
  }
  virtual YDError Set(const TXString& fullPath) = 0;  // 6
  // The folder of a standard folder number under the shorter name the cloud
  // client gives it.
  YDError Set(int32_t folderSpec, bool inUserFolder, const TXString& subFolder) {
    return SetBySpecifier(folderSpec, inUserFolder, subFolder);
  }
  virtual YDError Clear() = 0;                        // 7
  virtual YDError IsValid(bool& valid) = 0;           // 8
  // The same test as one answer: kFilingOK when the identifier names a
  // folder, otherwise the test's error or kFilingNotSet.
  YDError Validate() {
    bool valid = false;
    const YDError error = IsValid(valid);
    return error != kFilingOK ? error : valid ? kFilingOK : kFilingNotSet;
  }
  virtual YDError ExistsOnDisk(bool& exists) = 0;     // 9
  virtual YDError GetFullPath(TXString& out) = 0;     // 10
  virtual YDError GetName(TXString& out) = 0;         // 11
  virtual YDError GetParentFolder(IFolderIdentifier** out) = 0;  // 12
  // Calls the listener for every folder and file directly inside, folders
  // first, each group in name order; recursive also walks the sub-folders.
  virtual YDError EnumerateContents(IFolderContentListener* listener, bool recursive) = 0;  // 13
  // The same walk under the name the cloud client gives it.
  YDError EnumerateContent(IFolderContentListener* listener, bool recursive) {
    return EnumerateContents(listener, recursive);
  }
  virtual YDError GetAttributes(SFileAttributes& out) = 0;    // 14
  virtual YDError Unused15() { return kFilingUnavailable; }  // 15
  virtual YDError Unused16() { return kFilingUnavailable; }  // 16
  virtual YDError CreateOnDisk() = 0;  // 17
  // Only an empty folder.
  virtual YDError DeleteOnDisk() = 0;  // 18
  // Tells the host that the folder's content changed on disk: what it keeps
  // of the folder is read anew. Its place is between the delete and the copy.
  virtual YDError Refresh() = 0;  // 19
  virtual YDError DuplicateOnDisk(IFolderIdentifier* destination, bool overwrite, bool flag) = 0;  // 20
};

// A file found by a walk of the standard folders, with the code of its
// location (kLocationApplication, kLocationUser or another).
class YD_EXPORT_TYPE IStandardFileListener {
 public:
  virtual ~IStandardFileListener() = default;
  virtual int32_t OnFile(IFileIdentifier* file, int32_t location) = 0;
};

// The application's standard folders: each folder specifier names a folder
// below the application's root and its copy below the user's root. Slots as
// the host counts them; those marked unused hold operations of the host's
// own and answer kFilingUnavailable here.
class YD_EXPORT_TYPE IApplicationFolders : public IYDUnknown {
 public:
  virtual YDError GetFolderName(int32_t folderSpec, TXString& out) = 0;  // 3
  // Enumerates the folder of the specifier and sub-folder in the
  // application's tree, then in the user's (where it exists).
  virtual YDError EnumerateFolder(int32_t folderSpec, const TXString& subFolder, bool flag,
                                  IFolderContentListener* listener) = 0;  // 4
  // The whole standard folder of a kind, by the name the module lists call
  // the walk.
  YDError EnumerateStandardFolder(IFolderContentListener* listener, int32_t folderSpec) {
    return EnumerateFolder(folderSpec, TXString(), false, listener);
  }
  // Points the identifier at the file of the name in the user's copy of the
  // standard folder, whether the file exists yet or not.
  virtual YDError SetFileInStandardFolder(int32_t folderSpec, const TXString& fileName, IFileIdentifier* inOut) {
    return kFilingUnavailable;
  }  // 5
  virtual YDError Unused6() { return kFilingUnavailable; }  // 6
  virtual YDError Unused7() { return kFilingUnavailable; }  // 7
  virtual YDError Unused8() { return kFilingUnavailable; }  // 8
  // The file of a name in a folder the host knows by a code, as a new
  // counted identifier (null when there is none). For a standard folder: the
  // copy the host uses, the user's, else a workgroup's, else the
  // application's; kFilingNotFound when no copy holds it. For the locations
  // of single files, kLocationUserWorkspaces (the user's workspace folder)
  // and kLocationDefaultWorkspace (the folder of the default workspace in
  // the application's root): the file of that name there, whether it exists
  // yet or not. Folder services without locations answer kFilingUnavailable.
  virtual YDError GetStandardFolderFile(int32_t folderSpec, const TXString& relativePath, IFileIdentifier** out) {
    if (out) *out = nullptr;
    return kFilingUnavailable;
  }  // 9
  // The same operation, by the name its callers for a location give it.
  YDError GetFileInLocation(int32_t location, const TXString& fileName, IFileIdentifier** out) {
    return GetStandardFolderFile(location, fileName, out);
  }
  virtual YDError Unused10() { return kFilingUnavailable; }  // 10
  virtual YDError Unused11() { return kFilingUnavailable; }  // 11
  virtual YDError GetStandardFolderInUserRoot(int32_t folderSpec, IFolderIdentifier* inOut) = 0;         // 12
  virtual YDError GetStandardFolderInApplicationRoot(int32_t folderSpec, IFolderIdentifier* inOut) = 0;  // 13
  // An application folder by kind, the same operation by the name its
  // callers for an application folder give it. Kind 14 is the modules' user
  // data root: the user's copy of that folder, where a module keeps what it
  // writes for the user.
  static constexpr int32_t kUserDataRootFolder = 14;
  YDError GetFolder(int32_t folderSpec, IFolderIdentifier* inOut) {
    if (folderSpec == kUserDataRootFolder) return GetStandardFolderInUserRoot(folderSpec, inOut);
    return GetStandardFolderInApplicationRoot(folderSpec, inOut);
  }
  virtual YDError GetApplicationFolder(IFolderIdentifier* inOut) = 0;  // 14
  virtual YDError GetUserFolder(IFolderIdentifier* inOut) = 0;         // 15
  // A new file has appeared in the location.
  virtual YDError NotifyNewFileInLocation(int32_t location) { return kFilingUnavailable; }  // 16
  virtual YDError GetWorkgroupFolderCount(int32_t& count) = 0;                   // 17
  virtual YDError GetWorkgroupFolder(int32_t number, IFolderIdentifier* inOut) = 0;  // 18
  virtual YDError Unused19() { return kFilingUnavailable; }  // 19
  // A file named by a path relative to the host's own folders (the user's,
  // the workgroup's, the application's root), whatever standard folder it
  // lies in. A new counted identifier, null when none holds it.
  virtual YDError FindFileInHostFolders(const TXString& relativePath, IFileIdentifier** out) {
    if (out) *out = nullptr;
    return kFilingUnavailable;
  }  // 20
  // Every copy of a file named by a path relative to the standard folder, in
  // each location that holds one (kLocationApplication, then the
  // workgroup's, then kLocationUser); the listener answers 1 to stop.
  virtual YDError ForEachFileInStandardFolder(int32_t folderSpec, const TXString& relativePath,
                                              IStandardFileListener* listener) {
    return kFilingUnavailable;
  }  // 21
  // Every file of a sub-folder of the standard folder, location by location
  // as above; the listener answers 1 to stop the walk.
  virtual YDError ForEachFileInFolder(int32_t folderSpec, const TXString& subFolder, int32_t flags,
                                      IStandardFileListener* listener) {
    return kFilingUnavailable;
  }  // 22
  // The folder the host's own tools work in (here the root of the user's
  // tree); its full path ends with a separator.
  virtual YDError GetBaseFolder(IFolderIdentifier* inOut, bool inUserFolder) { return kFilingUnavailable; }  // 23
  virtual YDError Unused24() { return kFilingUnavailable; }  // 24
  virtual YDError Unused25() { return kFilingUnavailable; }  // 25
  virtual YDError Unused26() { return kFilingUnavailable; }  // 26
  virtual YDError Unused27() { return kFilingUnavailable; }  // 27
  virtual YDError Unused28() { return kFilingUnavailable; }  // 28
  virtual YDError Unused29() { return kFilingUnavailable; }  // 29
  virtual YDError Unused30() { return kFilingUnavailable; }  // 30
  // A file named by a path relative to the standard folder, searched in the
  // user's folder, the workgroup folders and the application's folder: the
  // copy the host uses. A new counted identifier, null when no folder holds
  // it. When inUserFolder is given it tells whether the copy found is the
  // one in the user's part of the folder.
  virtual YDError FindFileInStandardFolders(int32_t folderSpec, const TXString& relativePath, IFileIdentifier** out,
                                            bool* inUserFolder = nullptr) {
    if (inUserFolder) *inUserFolder = false;
    return GetStandardFolderFile(folderSpec, relativePath, out);
  }  // 31
  // The same search under the name other callers know it by; not a slot of
  // its own.
  YDError FindFile(int32_t folderSpec, const TXString& relativePath, IFileIdentifier** out) {
    return FindFileInStandardFolders(folderSpec, relativePath, out);
  }
  // And under the name the shared script functions give it.
  YDError FindFileInFolders(int32_t folderSpec, const TXString& relativePath, IFileIdentifier** out,
                            bool* inUserFolder = nullptr) {
    return FindFileInStandardFolders(folderSpec, relativePath, out, inUserFolder);
  }
};

// Location codes of the copies the folder walks report.
inline constexpr int32_t kLocationApplication = 0;
inline constexpr int32_t kLocationUser = 1;
inline constexpr int32_t kLocationWorkgroup = 2;

inline constexpr int32_t kLocationUserWorkspaces = 4;
inline constexpr int32_t kLocationDefaultWorkspace = 182;

// Bytes of a file at offsets.
class YD_EXPORT_TYPE IRawOSFile : public IYDUnknown {
 public:
  // With write, a missing file is created; replace also empties an existing
  // one. flag is the host's and ignored here.
  virtual YDError Open(IFileIdentifier* file, bool read, bool write, bool flag, bool replace) = 0;
  virtual YDError Close() = 0;
  virtual YDError GetFileSize(uint64_t& size) = 0;
  // count in: bytes wanted; out: bytes read.
  virtual YDError Read(uint64_t offset, uint64_t& count, void* buffer) = 0;
  virtual YDError Write(uint64_t offset, uint64_t count, const void* buffer) = 0;
};

// Text encodings of a standard file.
enum EStdFileEncoding : int32_t {
  kStdFileEncodingSystem = 0,  // the system's ANSI code page
  kStdFileEncodingUTF8 = 5,
  kStdFileEncodingUTF16LE = 4,
};

// A file read and written as texts, lines and small numbers.
// Slots as the host counts them.
class YD_EXPORT_TYPE IStdFile : public IYDUnknown {
 public:
  // The second flag of the reading open is the host's and ignored here.
  virtual YDError OpenRead(IFileIdentifier* file, bool flag) = 0;  // 3
  // append: the write position starts at the end.
  virtual YDError OpenWrite(IFileIdentifier* file, bool append, bool flag) = 0;  // 4
  // Creates or empties the file.
  virtual YDError OpenNewWrite(IFileIdentifier* file) = 0;  // 5
  virtual YDError Close() = 0;  // 6
  virtual YDError GetEOF(bool& atEnd) = 0;  // 7
  // The next line of a file whose mark said UTF-16 (ReadBOM's encoding 4).
  virtual YDError ReadUnicodeStringLine(TXString& out) { return kFilingUnavailable; }  // 8
  // Every line from the read position on.
  virtual YDError ReadLines(TXStringArray& out) { return kFilingUnavailable; }  // 9
  // Adds the lines at the end of the file (created when missing), each with
  // a line end; needs no open file and leaves this one as it was.
  virtual YDError AppendLines(IFileIdentifier* file, int32_t flag, const TXStringArray& lines) {  // 10
    return kFilingUnavailable;
  }
  // The same operation under the name some callers give it.
  YDError WriteLines(IFileIdentifier* file, int32_t flag, const TXStringArray& lines) {
    return AppendLines(file, flag, lines);
  }
  // Typed values, each as many bytes as its width, least significant first;
  // a double goes through WriteBuffer as its 8 bytes. A text written with a
  // non-zero flag of WriteString is counted (a 32-bit byte count, then its
  // UTF-8 bytes) so that ReadString gives it back. A read past the end, or a
  // count beyond what is left, answers kFilingIOError and leaves the value.
  virtual YDError WriteBool(uint8_t value) { return kFilingUnavailable; }  // 11
  virtual YDError WriteShort(int16_t value) { return kFilingUnavailable; }  // 12
  virtual YDError WriteInt(int32_t value) { return kFilingUnavailable; }  // 13
  virtual YDError WriteSize(uint64_t value) { return kFilingUnavailable; }  // 14
  virtual YDError WriteBuffer(const void* data, size_t size) { return kFilingUnavailable; }  // 15
  // The whole text from the read position to the end, in the encoding of the
  // reads, its line ends as they are.
  virtual YDError ReadText(TXString& out) { return kFilingUnavailable; }  // 16
  virtual YDError ReadString(TXString& out) { return kFilingUnavailable; }  // 17
  virtual YDError ReadBool(uint8_t& value) { return kFilingUnavailable; }  // 18
  virtual YDError ReadShort(int16_t& value) { return kFilingUnavailable; }  // 19
  virtual YDError ReadInt(int32_t& value) { return kFilingUnavailable; }  // 20
  virtual YDError ReadSize(uint64_t& value) { return kFilingUnavailable; }  // 21
  virtual YDError ReadBuffer(void* data, size_t size) { return kFilingUnavailable; }  // 22
  // Prepares the line writers before a run of lines: kind 1 ends every line
  // with the host's text line end (CR LF), 0 with a bare LF. Until it is
  // called the line writers end lines as kind 1 does.
  virtual YDError SetLineOutput(int32_t kind) { return kFilingUnavailable; }  // 23
  // The line writers of a file that began with the text marker
  // (WriteUTF8Marker): the text in the marker's encoding, then the line end.
  virtual YDError WriteMarkedStringLine(const TXString& text) { return kFilingUnavailable; }  // 24
  virtual YDError WriteMarkedNewLine() { return kFilingUnavailable; }  // 25
  // The text unchanged, without a line end.
  virtual YDError WriteString(const TXString& text, int32_t flag) = 0;  // 26
  // Reads a byte-order mark at the file's start (when there is one) and sets
  // the encoding of the reads; encoding in: the one to assume without mark.
  virtual YDError ReadBOM(int32_t& encoding) = 0;  // 27
  virtual YDError WriteUTF8Marker() = 0;  // 28
  // The next line without its end.
  virtual YDError ReadStringLine(TXString& out) = 0;  // 29
  virtual YDError WriteStringLine(const TXString& text) = 0;  // 30
  virtual YDError WriteNewLine() = 0;  // 31
  // Every line of the file, without its line end, in place of what the
  // array held; needs no open file and leaves this one as it was. A
  // byte-order mark at the start sets the encoding of the lines.
  virtual YDError ReadAllLines(IFileIdentifier* file, TXStringArray& out) { return kFilingUnavailable; }  // 32
  // The file made anew (created or emptied) with the lines as UTF-8 text,
  // each ended by CR LF; needs no open file and leaves this one as it was.
  // The flag is the host's and ignored here.
  virtual YDError WriteAllLines(IFileIdentifier* file, int32_t flag, const TXStringArray& lines) {  // 33
    return kFilingUnavailable;
  }
  // The line-end kind, the text marker and its lines under the names the
  // layout exports give them: a string file is the marker, then its lines
  // in the marker's encoding.
  YDError SetTextMode(int32_t kind) { return SetLineOutput(kind); }
  YDError WriteUnicodeMarker() { return WriteUTF8Marker(); }
  YDError WriteUnicodeStringLine(const TXString& text) { return WriteMarkedStringLine(text); }
};

// A byte buffer plug-in code hands to the XML service; not counted.
class YD_EXPORT_TYPE IXMLFileIOBuffer {
 public:
  virtual ~IXMLFileIOBuffer() = default;
  virtual YDError GetDataSize(size_t& size) = 0;
  virtual YDError GetData(void* target, size_t count) = 0;
  virtual YDError SetData(const void* source, size_t count) = 0;
};

// An element of an XML document; counted, and valid while its document
// lives. Slots are part of the boundary (the number after each operation);
// the placeholders keep them.
//
// GetNextSiblingNode serves both ways it is called: the serializers call it
// on an element with an empty out pointer and take that element's sibling,
// the workspace library passes the current element itself and has it
// replaced in place.
//
// The operations record the document's last error, which GetLastError
// answers (kXMLLastErrorMissing when the element, attribute or child looked
// for does not exist, kXMLLastErrorFailed for another failure, 0 after a
// success), except GetNodeName, GetNodeValue, SetNodeValue, DeleteNode,
// SetNodeAttributeValue, AddChildNode, CreateChildNode and GetChildNode.
class YD_EXPORT_TYPE IXMLFileNode : public IYDUnknown {
 public:
  virtual YDError Unused3() = 0;                                                   // 3
  virtual YDError GetNodeName(TXString& out) = 0;                                  // 4
  // Gives the element another name, keeping its attributes, children and
  // place; a name that is not a valid element name is refused.
  virtual YDError SetNodeName(const TXString& name) = 0;                           // 5
  // The element's text.
  virtual YDError GetNodeValue(TXString& out) = 0;                                 // 6
  virtual YDError SetNodeValue(const TXString& value) = 0;                         // 7
  // Removes the element from its document (not the root).
  virtual YDError DeleteNode() = 0;                                                // 8
  virtual YDError GetNodeAttributeValue(const TXString& name, TXString& out) = 0;  // 9
  virtual YDError SetNodeAttributeValue(const TXString& name, const TXString& value) = 0;  // 10
  virtual YDError DeleteNodeAttribute(const TXString& name) = 0;                   // 11
  // Bytes kept as the element's content; count in: the buffer's size, out:
  // the bytes copied (with a null buffer: the bytes stored).
  virtual YDError GetNodeBinaryValue(void* buffer, size_t& count) = 0;             // 12
  virtual YDError Unused13() = 0;                                                  // 13
  virtual YDError SetNodeBinaryValue(const void* data, size_t count) = 0;          // 14
  virtual YDError Unused15() = 0;                                                  // 15
  // Appends a new child element.
  virtual YDError AddChildNode(const TXString& name, IXMLFileNode** out) = 0;      // 16
  virtual YDError CreateChildNode(const TXString& name, IXMLFileNode** out) = 0;   // 17
  // The first child element of that name.
  virtual YDError GetChildNode(const TXString& name, IXMLFileNode** out) = 0;      // 18
  virtual YDError Unused19() = 0;                                                  // 19
  virtual YDError Unused20() = 0;                                                  // 20
  virtual YDError GetParentNode(IXMLFileNode** out) = 0;                           // 21
  // Nonzero when the element has no child element.
  virtual YDError GetFirstChildNode(IXMLFileNode** out) = 0;                       // 22
  // A walk over the child elements that may delete the current one after it
  // fetched the next (its step: GetNextChildNodeForRemoval).
  virtual YDError GetFirstChildNodeForRemoval(IXMLFileNode** out) = 0;             // 23
  // The next sibling element. With an element passed in, that element is
  // replaced by its sibling in place (the one passed in released); with
  // *inOut null, this element's sibling is put out. After the last it fails
  // (last error missing) and leaves *inOut as it was.
  virtual YDError GetNextSiblingNode(IXMLFileNode** inOut) = 0;                    // 24
  // The element passed in is replaced by its next sibling and not released
  // (the caller holds it).
  virtual YDError GetNextChildNodeForRemoval(IXMLFileNode** inOut) = 0;            // 25
  // The first child element of that name; kXMLChildMissing when none.
  virtual YDError FindChildNode(const TXString& name, IXMLFileNode** out) = 0;     // 26
  virtual YDError GetLastError(int32_t& code) = 0;                                 // 27
  virtual YDError Unused28() = 0;                                                  // 28
  // A new child element before the child element at position (from 0); a
  // position past the last or below 0 appends.
  virtual YDError InsertChildNode(const TXString& name, int16_t position, IXMLFileNode** out) = 0;  // 29
};

// Codes of the node operations above.
inline constexpr YDError kXMLChildMissing = 105;
inline constexpr int32_t kXMLLastErrorMissing = 6;
inline constexpr int32_t kXMLLastErrorFailed = 3;

// An XML document in memory. The reader takes no document type definition
// and resolves no external entity.
class YD_EXPORT_TYPE IXMLFile : public IYDUnknown {
 public:
  virtual YDError CreateNew(const TXString& rootName) = 0;                     // 3
  virtual YDError ReadFile(IFileIdentifier* file) = 0;                         // 4
  virtual YDError ReadBuffer(IXMLFileIOBuffer* buffer, int32_t flag) = 0;      // 5
  virtual YDError WriteFile(IFileIdentifier* file, int32_t flag) = 0;          // 6
  virtual YDError WriteBuffer(IXMLFileIOBuffer* buffer, int32_t flag) = 0;     // 7
  virtual YDError GetRootNode(IXMLFileNode** out) = 0;                         // 8
  // Reading by paths, which may also select an element by an attribute's
  // value ("a/b[$type='x']/c"). The element (not an attribute) at an
  // absolute path, its first step the root; kXMLChildMissing when none.
  virtual YDError FindNode(const TXString& path, IXMLFileNode** out) { return kFilingUnavailable; }  // 9
  // The text of the element, or the value of the attribute, at a path below
  // the node; the default when nothing is there.
  virtual TXString GetNodeValue(IXMLFileNode* node, const TXString& path, const TXString& defaultValue) {
    return defaultValue;
  }  // 10
  // The same at an absolute path.
  virtual TXString GetValue(const TXString& path, const TXString& defaultValue) { return defaultValue; }  // 11
  // An attribute of the node, named with or without its leading "$".
  virtual YDError GetNodeAttribute(IXMLFileNode* node, const TXString& attribute, TXString& out) {
    return kFilingUnavailable;
  }  // 12
  // The value at a path of element names from the root ("a/b[2]/c", an
  // index counting the elements of that name from 0; a last step "$name"
  // an attribute): the element's text, or the attribute's value. Non-zero
  // with an empty text when nothing is there. (The answer-code form of the
  // next slot, which the readers that tell a missing value from an empty
  // one use.)
  virtual YDError GetSimpleValue(const TXString& path, TXString& out) { return kFilingUnavailable; }  // 13
  // The text at the same path, or the default when nothing is there.
  virtual TXString GetSimpleValue(const TXString& path, const TXString& defaultValue) {
    return defaultValue;
  }  // 14
  virtual YDError Unused15() { return kFilingUnavailable; }  // 15
  virtual YDError Unused16() { return kFilingUnavailable; }  // 16
  virtual YDError Unused17() { return kFilingUnavailable; }  // 17
  // The same path takes the value, its missing elements made (an index one
  // past the last element of that name adds one).
  virtual YDError SetSimpleValue(const TXString& path, const TXString& value) { return kFilingUnavailable; }  // 18
  YDError SetValue(const TXString& path, const TXString& value) { return SetSimpleValue(path, value); }
  virtual YDError Unused19() { return kFilingUnavailable; }  // 19
  // Whether the path reaches an element (or, its last step "$name", an
  // attribute that is there).
  virtual bool HasElement(const TXString& path) { return false; }  // 20
  virtual YDError Unused21() { return kFilingUnavailable; }  // 21
  // The value at the path read as "true" or "false", as a real number or as
  // a whole number; the default when nothing is there or the text is not
  // one of these.
  virtual bool GetSimpleBool(const TXString& path, bool defaultValue) { return defaultValue; }  // 22
  virtual YDError Unused23() { return kFilingUnavailable; }  // 23
  virtual double GetSimpleReal(const TXString& path, double defaultValue) { return defaultValue; }  // 24
  virtual YDError Unused25() { return kFilingUnavailable; }  // 25
  virtual int32_t GetSimpleInt(const TXString& path, int32_t defaultValue) { return defaultValue; }  // 26
};

}  // namespace Yardlow::Filing
