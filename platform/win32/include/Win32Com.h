// A COM-shaped ABI of our own: GUIDs, HRESULTs, IUnknown-style vtables,
// streams on files and on movable memory, the class-factory interface, the
// shell's change notification (recorded), a registry kept in a settings
// file, bitmaps and a record of what a window's painting drew. One shared
// library, so a server module and the program that loads it see the same
// registry, notifications and paint records.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Win32GlobalMemory.h"
#include "Win32Window.h"

#define YDWIN32COM_API __attribute__((visibility("default")))

using HRESULT = int32_t;
using ULONG = uint32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
inline constexpr HRESULT E_POINTER = HRESULT(0x80004003u);
inline constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = HRESULT(0x8000FFFFu);
inline constexpr HRESULT E_ACCESSDENIED = HRESULT(0x80070005u);
inline constexpr HRESULT E_OUTOFMEMORY = HRESULT(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = HRESULT(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = HRESULT(0x80040111u);
inline constexpr HRESULT STG_E_ACCESSDENIED = HRESULT(0x80030005u);
inline constexpr HRESULT STG_E_FILENOTFOUND = HRESULT(0x80030002u);
inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }
inline constexpr HRESULT HRESULT_FROM_WIN32(uint32_t code) {
  return code == 0 ? S_OK : HRESULT((code & 0xFFFFu) | 0x80070000u);
}

struct GUID {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  uint8_t Data4[8] = {};

  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", braces optional.
  static constexpr GUID FromString(const char* s) {
    GUID g;
    int i = s[0] == '{' ? 1 : 0;
    auto hex = [](char c) -> uint32_t {
      return c >= '0' && c <= '9' ? uint32_t(c - '0') : c >= 'a' && c <= 'f' ? uint32_t(c - 'a' + 10)
                                                                            : uint32_t(c - 'A' + 10);
    };
    auto take = [&](int digits) {
      uint32_t v = 0;
      for (int k = 0; k < digits; ++k) {
        if (s[i] == '-') ++i;
        v = (v << 4) | hex(s[i++]);
      }
      return v;
    };
    g.Data1 = take(8);
    g.Data2 = uint16_t(take(4));
    g.Data3 = uint16_t(take(4));
    for (auto& b : g.Data4) b = uint8_t(take(2));
    return g;
  }
  friend bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const GUID&;
using REFCLSID = const GUID&;
static_assert(sizeof(GUID) == 16);
// The text form in upper case with braces.
YDWIN32COM_API std::string GuidText(const GUID& id);

inline constexpr IID IID_IUnknown = GUID::FromString("{00000000-0000-0000-C000-000000000046}");
inline constexpr IID IID_IClassFactory = GUID::FromString("{00000001-0000-0000-C000-000000000046}");
inline constexpr IID IID_IStream = GUID::FromString("{0000000C-0000-0000-C000-000000000046}");

class IUnknown {
 public:
  virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
};

class ISequentialStream : public IUnknown {
 public:
  virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
  virtual HRESULT Write(const void* buffer, ULONG count, ULONG* written) = 0;
};

inline constexpr uint32_t STREAM_SEEK_SET = 0;
inline constexpr uint32_t STREAM_SEEK_CUR = 1;
inline constexpr uint32_t STREAM_SEEK_END = 2;
inline constexpr uint32_t STGM_READ = 0;

class IStream : public ISequentialStream {
 public:
  virtual HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition) = 0;
  virtual HRESULT SetSize(uint64_t size) = 0;
  virtual HRESULT CopyTo(IStream* target, uint64_t count, uint64_t* read, uint64_t* written) = 0;
  virtual HRESULT Commit(uint32_t flags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT LockRegion(uint64_t offset, uint64_t count, uint32_t type) = 0;
  virtual HRESULT UnlockRegion(uint64_t offset, uint64_t count, uint32_t type) = 0;
  virtual HRESULT Stat(void* stat, uint32_t flags) = 0;
  virtual HRESULT Clone(IStream** out) = 0;
};

class IClassFactory : public IUnknown {
 public:
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;
};

// A read-only stream on a file (null on failure, with the HRESULT).
YDWIN32COM_API HRESULT SHCreateStreamOnFileA(const char* path, uint32_t mode, IStream** out);
// A read-write stream on a movable memory block; with deleteOnRelease the
// block is freed with the stream.
YDWIN32COM_API HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** out);
// Live streams made by the two calls above (leak checks).
YDWIN32COM_API int64_t LiveComStreams();

// The shell's change notification: recorded.
inline constexpr int32_t SHCNE_ASSOCCHANGED = 0x08000000;
inline constexpr uint32_t SHCNF_IDLIST = 0;
YDWIN32COM_API void SHChangeNotify(int32_t event, uint32_t flags, const void* item1, const void* item2);

// Thread locale (recorded so a test sees it restored).
using LCID = uint32_t;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
YDWIN32COM_API LCID GetThreadLocale();
YDWIN32COM_API BOOL SetThreadLocale(LCID locale);

// Device-dependent bitmaps.
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
YDWIN32COM_API HBITMAP CreateBitmapFromPixels(int width, int height, const std::vector<uint32_t>& argb);
YDWIN32COM_API BOOL DeleteObject(HBITMAP bitmap);

// The thread's last error code.
YDWIN32COM_API uint32_t GetLastError();
YDWIN32COM_API void SetLastError(uint32_t code);

namespace ydwin32 {

struct ChangeNotice {
  int32_t event;
  uint32_t flags;
};
YDWIN32COM_API std::vector<ChangeNotice> ChangeNotices();
YDWIN32COM_API void ClearChangeNotices();

struct BitmapData {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};
YDWIN32COM_API bool GetBitmapData(HBITMAP bitmap, BitmapData* out);
YDWIN32COM_API int64_t LiveBitmaps();

// The registry: keys under a root ("HKEY_CLASSES_ROOT", "HKEY_LOCAL_MACHINE")
// with named values ("" the default value), kept in the settings file named
// by YDWIN32_REGISTRY_FILE (in memory when unset) and written after every
// change.
YDWIN32COM_API bool RegSetValue(const std::string& root, const std::string& key, const std::string& name,
                                const std::string& value);
YDWIN32COM_API bool RegCreateKey(const std::string& root, const std::string& key);
YDWIN32COM_API bool RegGetValue(const std::string& root, const std::string& key, const std::string& name,
                                std::string* value);
YDWIN32COM_API bool RegKeyExists(const std::string& root, const std::string& key);
// Deletes the key with its subkeys and values.
YDWIN32COM_API bool RegDeleteTree(const std::string& root, const std::string& key);
YDWIN32COM_API bool RegDeleteValue(const std::string& root, const std::string& key, const std::string& name);
// Every key ("root\key") and value ("root\key\[name]=value") in order.
YDWIN32COM_API std::vector<std::string> RegDump();
YDWIN32COM_API void RegClear();
// Fails every write while set (registration failures).
YDWIN32COM_API void RegFailWrites(bool fail);

// What painting a window drew, in order.
struct PaintOp {
  enum Kind { Fill, Image, Text } kind = Fill;
  RECT rect;
  uint32_t color = 0;  // ARGB
  std::string text;    // UTF-8
  std::string font;
  double points = 0;
  int imageWidth = 0;
  int imageHeight = 0;
};
YDWIN32COM_API void RecordPaint(HWND window, const PaintOp& op);
YDWIN32COM_API std::vector<PaintOp> PaintOps(HWND window);
YDWIN32COM_API void ClearPaintOps();

}  // namespace ydwin32
