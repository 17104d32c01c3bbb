// Object UUIDs and the document UUID index.
#include "ydfc/tools/ObjectUuid.h"

#include <uuid/uuid.h>

#include <cstring>

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "ISDK.h"

namespace YDFC::Tools {

const ObjectUuid kNullUuid{};

namespace {

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The 32 digits of one of the accepted forms, or false.
bool Digits(const TXString& text, char16_t (&out)[32]) {
  size_t n = text.GetLength();
  size_t begin = 0, end = n;
  if (n >= 2 && text.GetAt(size_t(0)) == u'{' && text.GetAt(n - 1) == u'}') begin = 1, end = n - 1;
  size_t length = end - begin;
  if (length != 32 && length != 36) return false;
  size_t k = 0;
  for (size_t i = begin; i < end; ++i) {
    char16_t c = text.GetAt(i);
    size_t at = i - begin;
    bool dashPlace = length == 36 && (at == 8 || at == 13 || at == 18 || at == 23);
    if (dashPlace) {
      if (c != u'-') return false;
      continue;
    }
    if (HexValue(c) < 0) return false;
    out[k++] = c;
  }
  return k == 32;
}

constexpr short kBulkReadRequest = 6036;
constexpr int16_t kEveryObject = 454;

TXString ActiveDocumentPath() {
  TXString path;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  bool untitled = false;
  if (file && gSDK && gSDK->GetActiveDocument(file.Get(), untitled)) file->GetFileFullPath(path);
  return path;
}

}  // namespace

void ObjectUuid::Clear() { std::memset(fBytes, 0, sizeof fBytes); }

bool ObjectUuid::FromText(const TXString& text) {
  char16_t digits[32];
  if (!Digits(text, digits)) return false;
  for (size_t i = 0; i < 16; ++i) fBytes[i] = uint8_t(HexValue(digits[2 * i]) << 4 | HexValue(digits[2 * i + 1]));
  return true;
}

TXString ObjectUuid::ToText() const {
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += hex[fBytes[i] >> 4];
    s += hex[fBytes[i] & 15];
  }
  return TXString(s);
}

bool ObjectUuid::Generate() {
  uuid_t made;
  uuid_generate_random(made);
  // uuid_t holds the bytes in text order already.
  std::memcpy(fBytes, made, 16);
  return true;
}

bool ObjectUuid::IsNull() const { return *this == kNullUuid; }
bool ObjectUuid::operator==(const ObjectUuid& other) const { return std::memcmp(fBytes, other.fBytes, 16) == 0; }
bool ObjectUuid::operator<(const ObjectUuid& other) const { return std::memcmp(fBytes, other.fBytes, 16) < 0; }

uint64_t ObjectUuid::Hash() const {
  uint64_t h = 17;
  for (uint8_t b : fBytes) h = h * 19 + b;
  return h;
}

// ---- index ----

DocumentUuidIndex::DocumentUuidIndex() {
  fSet.max_load_factor(1.0f);
  fSet.rehash(8);
  fPath = ActiveDocumentPath();
  if (!gSDK) return;
  bool on = true;
  gSDK->HostRequest(kBulkReadRequest, &on, nullptr);
  struct Env {
    DocumentUuidIndex* index;
  } env{this};
  JD_ForEachObject(
      gHostCallBack, kEveryObject,
      [](KDObjectHandle object, CallBackBlock*, void* e) {
        TXString text;
        if (gSDK) gSDK->GetObjectUuid(object, text);
        static_cast<Env*>(e)->index->Insert(text);
      },
      &env);
  bool off = false;
  gSDK->HostRequest(kBulkReadRequest, &off, nullptr);
}

void DocumentUuidIndex::Insert(const TXString& text) {
  ObjectUuid u;
  if (u.FromText(text)) fSet.insert(u);
}

bool DocumentUuidIndex::Contains(const TXString& text) const {
  ObjectUuid u;
  return u.FromText(text) && fSet.count(u) != 0;
}

void DocumentUuidIndex::Erase(const TXString& text) {
  ObjectUuid u;
  if (u.FromText(text)) fSet.erase(u);
}

bool DocumentUuidIndex::IsActiveDocument() const { return ActiveDocumentPath() == fPath; }

}  // namespace YDFC::Tools
