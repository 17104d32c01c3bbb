#include <cstring>

#include "CFormatString.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "Win32Text.h"

namespace {

constexpr const char* kSuffix = ".ydstrings";
constexpr size_t kSuffixLength = 10;

void Load(TXString& out, const TXString& path, const TXString& key, int mode) {
  if (gSDK) gSDK->LoadResourceString(out, path.GetCharPtr(), key.GetCharPtr(), mode);
}

// "%s/Strings/%d *" of the folder, and the key "%d" of the index.
TXString ListPath(const char* folder, int16_t listID) {
  TXString path;
  return FormatWithTextAndShort(path, TXString("%s/Strings/%d *"), folder, listID);
}
TXString IndexKey(int16_t index) {
  TXString key;
  return FormatWithShort(key, TXString("%d"), index);
}

const char* ListFolder(int16_t listID) {
  return listID < kFirstPluginListID ? kHostResourceFolder : GetPluginResourceFolder();
}

bool EndsWith(const char* text, const char* suffix, size_t suffixLength) {
  size_t n = std::strlen(text);
  return n >= suffixLength && std::memcmp(text + n - suffixLength, suffix, suffixLength) == 0;
}

}  // namespace

// --- TXResourceString -----------------------------------------------------

TXResourceString::TXResourceString(const char* resourcePath, const char* key, int mode) {
  if (gSDK) gSDK->LoadResourceString(*this, resourcePath, key, mode);
}

TXResourceString::TXResourceString(const char* resourcePath) {
  if (gSDK) fHandle = gSDK->ReadResourceFile(resourcePath);
}

TXResourceString::~TXResourceString() {
  if (fHandle) {
    if (gSDK) gSDK->FreeResourceHandle(fHandle);
    fHandle = nullptr;
  }
}

size_t TXResourceString::GetSize() const {
  size_t bytes = 0;
  if (fHandle && gSDK) gSDK->GetObjectMemorySize(fHandle, bytes);
  return bytes;
}

const char* TXResourceString::GetData() const {
  return fHandle ? reinterpret_cast<const char*>(*fHandle) : nullptr;
}

TXString& TXResourceString::GetText() {
  const char* data = GetData();
  if (data && IsEmpty()) {
    size_t size = GetSize();
    if (size) AssignEncoded(data, size, kTXEncodingUTF8);
  }
  return *this;
}

const char* TXResourceString::GetCharPtr() { return GetText().GetCharPtr(); }

// --- TXIndexedResourceString ----------------------------------------------

TXIndexedResourceString::TXIndexedResourceString(int16_t listID, int16_t index, int mode) {
  Load(*this, ListPath(ListFolder(listID), listID), IndexKey(index), mode);
}

TXIndexedResourceString::TXIndexedResourceString(const char* folder, int16_t listID, int16_t index, int mode) {
  Load(*this, ListPath(folder, listID), IndexKey(index), mode);
}

TXIndexedResourceString::TXIndexedResourceString(int16_t index) {
  TXString path;
  FormatWithText(path, TXString("%s/Strings/HelpText.ydstrings"), GetPluginResourceFolder());
  Load(*this, path, IndexKey(index), 1);
}

TXIndexedResourceString::TXIndexedResourceString(int16_t listID, int16_t index, TXString& out) {
  Load(*this, ListPath(GetPluginResourceFolder(), listID), IndexKey(index), 2);
  out = *this;
}

TXIndexedResourceString::TXIndexedResourceString(const char* subFolder, int16_t id) {
  TXString path;
  FormatWithTwoTextsAndShort(path, TXString("%s/%s/%d *"), GetPluginResourceFolder(), subFolder, id);
  if (gSDK) fHandle = gSDK->ReadResourceFile(path.GetCharPtr());
}

TXString& TXIndexedResourceString::GetText() {
  const char* data = GetData();
  if (data && IsEmpty()) {
    size_t size = GetSize();
    // A size the converter cannot count (its int would wrap and the
    // conversion read past the resource) leaves the text empty.
    if (size && data[0] && YDFC::Memory::FitsConverterCount(size)) {
      TXWideString& text = GetStdWStringRef();
      text.assign(size + 1, char16_t(0));
      int n = MultiByteToWideChar(CP_MACCP, MB_PRECOMPOSED, data, int(size), text.data(), int(size + 1));
      text.resize(n > 0 ? size_t(n) : 0);
    }
  }
  return *this;
}

const char* TXIndexedResourceString::GetCharPtr() { return GetText().GetCharPtr(); }

// --- module strings and functions -----------------------------------------

TXModuleStringResource::TXModuleStringResource(const char* name, const char* key, int mode) {
  if (!name || !*name) return;
  TXString path;
  if (name[std::strlen(name) - 1] == '*') {
    CFormatString f(TXString("%s/Strings/%s"));
    f << GetPluginResourceFolder() << name;
    path = f.Format();
  } else if (EndsWith(name, kSuffix, kSuffixLength)) {
    path = name;
  } else {
    CFormatString f(TXString("%s/Strings/%s.ydstrings"));
    f << GetPluginResourceFolder() << name;
    path = f.Format();
  }
  if (gSDK) gSDK->LoadResourceString(*this, path.GetCharPtr(), key, mode);
}

void GetIndexedResourceString(CallBackBlock*, int16_t listID, int16_t index, TXString& out, int, int mode) {
  TXString text;
  Load(text, ListPath(ListFolder(listID), listID), IndexKey(index), mode);
  out = text;
}

TXString DialogLayoutPath(int16_t id) {
  const char* folder = GetPluginResourceFolder();
  if (gSDK) gSDK->HostRequest(kDialogLayoutRequest, const_cast<char*>(folder), nullptr);
  TXString path;
  return FormatWithTextAndShort(path, TXString("%s/DialogLayout/%d *"), folder, id);
}
