// Module resources over the tables the modules register. Static: each
// module links its own copy, so a module sees only its own tables, as a
// module handle names one image.
#include "Win32Resources.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Win32Utf16.h"

namespace {

// The table is referenced, not copied, so it has to outlive every use of the module. Its address
// also serves as the module handle.
struct ModuleTable {
  const ydwin32::EmbeddedResource* table;
  size_t count;
};

std::vector<ModuleTable>& Tables() {
  static std::vector<ModuleTable> tables;
  return tables;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// The file name, without folder, that the image holding `address` was
// loaded under.
std::string ImageFileName(const void* address) {
  // dladdr maps an address to the image that contains it, so passing a table's address finds the
  // module the table was linked into. An address in no image gives an empty name.
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A resource name may be a number carried in the pointer itself. A value below 65536 is such a
// number and must not be read as text.
bool IsIntResource(LPCWSTR name) { return (uintptr_t(name) >> 16) == 0; }

// Only textual types can match. Case is ignored for the letters a to z alone, so "Png" equals
// "PNG" while accented letters must be identical.
bool SameType(const char16_t* a, LPCWSTR b) {
  if (!a || !b || IsIntResource(b)) return false;
  std::u16string x(a), y(b);
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    auto up = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    if (up(x[i]) != up(y[i])) return false;
  }
  return true;
}

const ModuleTable* TableOf(HMODULE module) {
  for (const ModuleTable& t : Tables())
    if (reinterpret_cast<HMODULE>(const_cast<ydwin32::EmbeddedResource*>(t.table)) == module) return &t;
  return nullptr;
}

// Accepts a resource handle only if it points into this module's table, so one found in another
// module yields null.
const ydwin32::EmbeddedResource* EntryOf(HMODULE module, HRSRC resource) {
  const ModuleTable* t = TableOf(module);
  if (!t || !resource) return nullptr;
  auto* e = reinterpret_cast<const ydwin32::EmbeddedResource*>(resource);
  return e >= t->table && e < t->table + t->count ? e : nullptr;
}

}  // namespace

namespace ydwin32 {

void RegisterModuleResources(const EmbeddedResource* table, size_t count) {
  if (!table) return;
  // Registering a table again is harmless. Adding a new one may move the ModuleTable records, so a
  // pointer from TableOf must not be kept across a registration; module handles are table
  // addresses and stay good.
  for (const ModuleTable& t : Tables())
    if (t.table == table) return;
  Tables().push_back(ModuleTable{table, count});
}

const LoadedResource* AsLoadedResource(HGLOBAL handle) {
  auto* r = static_cast<const LoadedResource*>(handle);
  return r && r->magic == kLoadedResourceMagic ? r : nullptr;
}

}  // namespace ydwin32

HMODULE GetModuleHandleW(LPCWSTR name) {
  if (!name || IsIntResource(name)) return nullptr;
  const std::string wanted = Lower(ydwin32::Utf8FromUnits(name, std::char_traits<char16_t>::length(name)));
  for (const ModuleTable& t : Tables())
    if (!wanted.empty() && Lower(ImageFileName(t.table)) == wanted)
      return reinterpret_cast<HMODULE>(const_cast<ydwin32::EmbeddedResource*>(t.table));
  return nullptr;
}

HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
  const ModuleTable* t = TableOf(module);
  if (!t || !IsIntResource(name)) return nullptr;
  const uint16_t id = uint16_t(uintptr_t(name));
  for (size_t i = 0; i < t->count; ++i) {
    const ydwin32::EmbeddedResource& e = t->table[i];
    // With LANG_NEUTRAL the first entry of that id and type wins, whatever its language, so table
    // order decides. Any other language must match exactly; there is no fallback.
    if (e.id == id && SameType(e.type, type) && (language == LANG_NEUTRAL || e.language == language))
      return reinterpret_cast<HRSRC>(const_cast<ydwin32::EmbeddedResource*>(&e));
  }
  return nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  const ydwin32::EmbeddedResource* e = EntryOf(module, resource);
  if (!e) return nullptr;
  // The record is a small allocation that points at the table's data, and the caller gives it back
  // through FreeResource. Null is returned when memory runs out.
  return new (std::nothrow) ydwin32::LoadedResource{ydwin32::kLoadedResourceMagic, e->id, e->language, e->data, e->size};
}

LPVOID LockResource(HGLOBAL loaded) {
  const ydwin32::LoadedResource* r = ydwin32::AsLoadedResource(loaded);
  // This points into the module's table, so the bytes remain after FreeResource and must not be
  // written.
  return r ? const_cast<uint8_t*>(r->data) : nullptr;
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  const ydwin32::EmbeddedResource* e = EntryOf(module, resource);
  return e ? e->size : 0;
}

BOOL FreeResource(HGLOBAL loaded) {
  auto* r = const_cast<ydwin32::LoadedResource*>(ydwin32::AsLoadedResource(loaded));
  if (!r) return 0;
  r->magic = 0;
  delete r;
  return 1;
}
