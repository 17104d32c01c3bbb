// The host stand-in's resource store and text services: each plug-in's
// resource folder (and the host's own, "Yardlow") under Host::ResourceRoot(),
// found case-insensitively; ".ydstrings" string files; memory handles and
// blocks from the host memory partition; saved settings per category and
// name; the screen-refresh switch, scope brackets and the tool mode bar.
// Their state belongs to each host (its part state) and goes with it; the
// functions below answer for the current host.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "YDTypes.h"
#include "ydhost/Host.h"

namespace ydhost {

// The part state of type T under key, made on first use.
template <class T>
T& PartStateOf(Host& host, const std::string& key) {
  auto& slot = host.PartState(key);
  if (!slot) slot = std::make_shared<T>();
  return *static_cast<T*>(slot.get());
}

// The active document's state of type T under key, made on first use; it
// goes with its document.
template <class T>
T& DocumentStateOf(Host& host, const std::string& key) {
  auto& slot = host.DocumentState(key);
  if (!slot) slot = std::make_shared<T>();
  return *static_cast<T*>(slot.get());
}

// One "key" = "text"; entry of a string file, in file order.
struct StringEntry {
  std::u16string key;
  std::u16string text;
};

// Parses the ".ydstrings" format: UTF-16 (with its byte-order mark) or UTF-8
// text of lines "key" = "text"; with // and /* */ comments; \" \\ \n \t \r
// are the escapes. False on a syntax error, whose line goes to errorLine.
YDHOST_API bool ParseStringFile(const std::string& bytes, std::vector<StringEntry>& entries, int* errorLine = nullptr);

class YDHOST_API ResourceStore {
 public:
  explicit ResourceStore(std::string root = {});
  const std::string& Root() const { return fRoot; }
  // The file a resource path names, as ResolveResourcePath finds it (parts
  // compared ignoring case, a last part "N *" for the first file whose name
  // starts with "N "). Empty when none.
  std::string Resolve(const std::string& resourcePath) const;
  bool ReadFile(const std::string& resourcePath, std::string& bytes) const;
  // The text of key (ignoring case) in the string file or list at the path.
  // False when the file or the key is missing; a file that does not parse
  // gives false and its line in error.
  bool LoadString(const std::string& resourcePath, const std::string& key, std::u16string& text,
                  std::string* error = nullptr);

 private:
  struct Cached {
    int64_t stamp = 0;
    uint64_t checked = 0;  // the folder epoch the stamp was last compared in
    bool ok = false;
    std::string error;
    std::vector<StringEntry> entries;
    // Folded key -> the first entry with it, made once per reading.
    std::unordered_map<std::u16string, size_t> byKey;
  };
  std::string fRoot;
  std::map<std::string, Cached> fFiles;
};

// The current host's store (rooted at Host::ResourceRoot()).
YDHOST_API ResourceStore& Resources();

// Saved settings of the current host; category and name ignore case.
YDHOST_API bool GetSavedSetting(const std::u16string& category, const std::u16string& name, std::u16string& value);
YDHOST_API void SetSavedSetting(const std::u16string& category, const std::u16string& name,
                                const std::u16string& value);
YDHOST_API size_t SavedSettingCount();

// Memory handles and blocks the current host handed out and has not got back.
YDHOST_API size_t LiveMemoryHandles();
YDHOST_API size_t LiveMemoryBlocks();
YDHOST_API bool IsMemoryHandle(const void* handle);
// Whether a handle the host handed out is locked (routine 382).
YDHOST_API bool IsMemoryHandleLocked(const void* handle);
// A new handle holding a copy of the bytes (resource files are handed out so).
YDHOST_API JDHandle NewMemoryHandle(const void* bytes, size_t size);
// A new block (routine 503's kind, freed by routine 504) holding a copy of
// the bytes; null when it cannot be had.
YDHOST_API void* NewMemoryBlock(const void* bytes, size_t size);
YDHOST_API void FreeMemoryBlock(void* block);

// Screen refresh as the modules left it, and how often they switched it.
struct ScreenRefreshState {
  bool on = true;
  int switchedOff = 0;
  int switchedOn = 0;
  int bracketDepth = 0;
  int brackets = 0;
};
YDHOST_API const ScreenRefreshState& ScreenRefresh();

// The tool mode bar: group values (1-based groups) and the tool message.
YDHOST_API int16_t ModeBarGroupValue(int16_t group);
YDHOST_API std::u16string ToolMessage();

// A resource list of the active document's resources of one type (the
// list ID; its entries counted into count), as the main interface's list
// builder makes it for folder 0 without a sub-folder.
YDHOST_API int32_t BuildDocumentResourceList(int16_t type, int32_t& count);

// The resource folder a module named with request 3602, by module name.
YDHOST_API std::string AnnouncedResourceFolder(const std::string& module);
// The mode the last text load of a resource path and key was asked with (-1
// when none was asked for): the host hands it on unread, tests see it here.
YDHOST_API int LastResourceStringMode(const std::string& resourcePath, const std::string& key);

}  // namespace ydhost
