// The registry calls over the registry file: a handle holds the key's path
// and the access it was opened with.
#include "Win32Registry.h"

#include <atomic>
#include <charconv>
#include <cstring>
#include <string>

#include "Win32Utf16.h"
#include "Win32Com.h"

// Allocated by RegOpenKeyEx and deleted by RegCloseKey. The predefined root is a constant rather
// than one of these, so it must be told apart with IsRoot before a handle is dereferenced.
struct HKEY__ {
  std::string root;
  std::string path;
  REGSAM access = 0;
};

namespace {

std::atomic<int64_t> gOpenKeys{0};
constexpr char kDwordPrefix[] = "dword:";

// Texts are kept as UTF-8 in the registry file. The conversions are this
// library's own: the system's code-page functions live in the static text
// library, whose error state this library already defines.
std::string Narrow(const char16_t* text) {
  return text ? ydwin32::Utf8FromUnits(text, std::char_traits<char16_t>::length(text)) : std::string();
}

// Decodes one sequence per round, choosing its length from the lead byte, and moves on by at least
// one byte, so the loop ends on malformed text too. A stray continuation byte becomes the unit of
// the same value.
std::u16string Wide(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char b = text[i];
    char32_t c = b;
    size_t n = 1;
    if (b >= 0xF0 && i + 3 < text.size()) {
      c = (b & 0x07) << 18 | (text[i + 1] & 0x3F) << 12 | (text[i + 2] & 0x3F) << 6 | (text[i + 3] & 0x3F);
      n = 4;
    } else if (b >= 0xE0 && i + 2 < text.size()) {
      c = (b & 0x0F) << 12 | (text[i + 1] & 0x3F) << 6 | (text[i + 2] & 0x3F);
      n = 3;
    } else if (b >= 0xC0 && i + 1 < text.size()) {
      c = (b & 0x1F) << 6 | (text[i + 1] & 0x3F);
      n = 2;
    }
    if (c >= 0x10000) {
      // Code points past 0xFFFF need two units. For 0x1F600 the remainder is 0xF600: its upper
      // bits, 0x3D, give 0xD83D and its low ten bits, 0x200, give 0xDE00.
      c -= 0x10000;
      out += char16_t(0xD800 + (c >> 10));
      out += char16_t(0xDC00 + (c & 0x3FF));
    } else {
      out += char16_t(c);
    }
    i += n;
  }
  return out;
}

bool RootName(HKEY root, std::string& out) {
  if (root == HKEY_CURRENT_USER) {
    out = "HKEY_CURRENT_USER";
    return true;
  }
  return false;
}

bool IsRoot(HKEY key) { return key == HKEY_CURRENT_USER; }

}  // namespace

LSTATUS RegOpenKeyEx(HKEY root, const char16_t* subKey, uint32_t, REGSAM access, HKEY* out) {
  if (!out) return ERROR_INVALID_PARAMETER;
  *out = nullptr;
  std::string rootName, path;
  if (RootName(root, rootName)) {
    path = Narrow(subKey);
  } else if (root) {
    rootName = root->root;
    // A key opened below another joins the two paths, so "Software" and "App" give "Software\App".
    // A null or empty subKey gives a second, independent handle to the same key, which must be
    // closed as well.
    path = root->path.empty() ? Narrow(subKey) : root->path + (subKey && *subKey ? "\\" + Narrow(subKey) : "");
  } else {
    return ERROR_INVALID_HANDLE;
  }
  if (!ydwin32::RegKeyExists(rootName, path)) return ERROR_FILE_NOT_FOUND;
  *out = new HKEY__{rootName, path, access};
  ++gOpenKeys;
  return ERROR_SUCCESS;
}

// Works out the value's bytes first and then follows the size protocol: a null data pointer asks
// only for the size, and a buffer that is too small gets ERROR_MORE_DATA with nothing copied.
LSTATUS RegQueryValueEx(HKEY key, const char16_t* name, uint32_t*, uint32_t* type, uint8_t* data, uint32_t* size) {
  if (!key || IsRoot(key)) return ERROR_INVALID_HANDLE;
  std::string value;
  if (!ydwin32::RegGetValue(key->root, key->path, Narrow(name), &value)) return ERROR_FILE_NOT_FOUND;
  std::string bytes;
  uint32_t kind = REG_SZ;
  if (value.compare(0, sizeof kDwordPrefix - 1, kDwordPrefix) == 0) {
    kind = REG_DWORD;
    // The settings file is edited by hand too: a number that does not read
    // (or does not fit) is a value that is not there, never an exception.
    const char* digits = value.data() + sizeof kDwordPrefix - 1;
    uint32_t number = 0;
    const auto read = std::from_chars(digits, value.data() + value.size(), number);
    // The digits must be decimal and reach the end of the value: "dword:42" reads as 42, while
    // "dword:42x" and "dword:4294967296" are reported as not found.
    if (read.ec != std::errc() || read.ptr != value.data() + value.size()) return ERROR_FILE_NOT_FOUND;
    bytes.assign(reinterpret_cast<const char*>(&number), sizeof number);
  } else {
    std::u16string text = Wide(value);
    // The terminator is part of the reported size, so "ab" takes three units, or 6 bytes.
    text += u'\0';
    bytes.assign(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
  }
  if (type) *type = kind;
  if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  // The caller's capacity is saved before *size is overwritten with the size needed, which is then
  // reported on ERROR_MORE_DATA as well.
  const uint32_t capacity = *size;
  *size = uint32_t(bytes.size());
  if (!data) return ERROR_SUCCESS;
  if (capacity < bytes.size()) return ERROR_MORE_DATA;
  std::memcpy(data, bytes.data(), bytes.size());
  return ERROR_SUCCESS;
}

LSTATUS RegSetValueEx(HKEY key, const char16_t* name, uint32_t, uint32_t type, const uint8_t* data, uint32_t size) {
  if (!key || IsRoot(key)) return ERROR_INVALID_HANDLE;
  // The access asked for at opening is enforced here, so a key opened without KEY_SET_VALUE can be
  // read but not written.
  if (!(key->access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  std::string value;
  if (type == REG_DWORD) {
    if (!data || size != sizeof(uint32_t)) return ERROR_INVALID_PARAMETER;
    uint32_t number;
    std::memcpy(&number, data, sizeof number);
    value = kDwordPrefix + std::to_string(number);
  } else if (type == REG_SZ) {
    // The size counts bytes, so it is halved into units and an odd last byte is dropped. Null data
    // stores an empty text. Trailing terminators are stripped because RegQueryValueEx adds one
    // itself.
    std::u16string text(reinterpret_cast<const char16_t*>(data), data ? size / sizeof(char16_t) : 0);
    while (!text.empty() && text.back() == u'\0') text.pop_back();
    value = Narrow(text.c_str());
  } else {
    return ERROR_INVALID_PARAMETER;
  }
  return ydwin32::RegSetValue(key->root, key->path, Narrow(name), value) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LSTATUS RegCloseKey(HKEY key) {
  // The root was not allocated, so it must not reach the delete or lower the count of open keys.
  if (!key || IsRoot(key)) return ERROR_INVALID_HANDLE;
  delete key;
  --gOpenKeys;
  return ERROR_SUCCESS;
}

int64_t OpenRegistryKeys() { return gOpenKeys.load(); }
