// Free names, placeholder symbols, fill-kind names and marker records.
#include "kx/kxnames.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxstringfiles.h"

namespace {

constexpr int32_t kCandidates = 3000;
const char* const kInvisibleClassFile = "RUZovededIzedodizu1/Strings/14501 kKXInvisibleClassString.ydstrings";
constexpr size_t kMarkerSize = 100;
constexpr size_t kMarkerOffset = 84;

// Read once per plug-in and kept for its lifetime.
TXString& InvisibleClassName() {
  static TXString name;
  return name;
}

// Steps 1 and 2 of the invisible class: the class when it is there.
int32_t ExistingInvisibleClass() {
  kx_load_invisible_class_name();
  const int32_t index = gSDK ? gSDK->GetClassIndexByName(InvisibleClassName()) : -1;
  return index > 0 ? index : 0;
}
// The new class, made active by its creation.
int32_t MakeClass() { return gSDK ? gSDK->CreateClass(InvisibleClassName()) : -1; }
int32_t ActiveClass() { return gSDK ? gSDK->GetActiveClass() : 0; }

bool Taken(const TXString& name) { return gSDK && gSDK->GetNamedObject(name) != nullptr; }

bool Attached(KDObjectHandle object, const char (&tag)[5]) {
  return JD_FindTaggedAuxData(gHostCallBack, object, MakeOSType(tag)) != nullptr;
}

}  // namespace

void kx_get_fill_kind_name(int16_t kind, TXString& out) {
  switch (kind) {
    case 1:
      out = TXString("Schraffur");
      return;
    case 2:
      out = TXString("Image");
      return;
    case 3:
      out = TXString("Gradient");
      return;
    case 4:
      out = TXString("Pattern");
      return;
    case 5:
      out = TXString("Tile");
      return;
    case -23:
      out = TXString("Error");
      return;
    default: {
      char text[24];
      std::snprintf(text, sizeof(text), "??(%d)??", kind);
      out = TXString(text);
    }
  }
}

bool kx_make_unique_name(TXString& name) {
  if (name.IsEmpty()) return kx_make_placeholder_name(name);
  // The minus and digits are single units in UTF-8 as in UTF-16.
  const std::string n = name.GetStdString();
  std::string base = n;
  if (name.GetLength() > 2) {
    size_t minus = n.rfind('-');
    if (minus != std::string::npos && minus != 0 && minus != n.size() - 1) {
      bool digits = true;
      for (size_t i = minus + 1; i < n.size(); ++i) digits = digits && n[i] >= '0' && n[i] <= '9';
      if (digits) base = n.substr(0, minus);
    }
  }
  for (int32_t k = 0; k < kCandidates; ++k) {
    name = TXString(k > 0 ? base + "-" + std::to_string(k) : base);
    if (!Taken(name)) return true;
  }
  return false;
}

bool kx_make_placeholder_name(TXString& out) {
  out.Clear();
  const uint32_t t = gSDK ? gSDK->GetTickCount() : 0;
  const long long ticks = (long long)int32_t(t);
  std::string stem = std::string(kKXPlaceholderName) + char('A' + std::llabs(ticks) % 26) + "X" + std::to_string(ticks) + "X";
  for (int32_t k = 0; k < kCandidates; ++k) {
    out = TXString(stem + std::to_string(k));
    if (!Taken(out)) return true;
  }
  return false;
}

KDObjectHandle kx_create_placeholder_symbol(TXString& name) {
  if (!gSDK) return nullptr;
  KDObjectHandle definition = gSDK->CreateSymbolDefinition(name);
  if (!definition) {
    if (name.IsEmpty()) name = TXString(kKXPlaceholderName);
    const std::string base = name.GetStdString();
    for (int k = 1; k <= 999 && !definition; ++k) {
      TXString candidate(base + "_" + std::to_string(k));
      definition = gSDK->CreateSymbolDefinition(candidate);
      if (definition) name = candidate;
    }
    if (!definition) return nullptr;
  }
  if (KDObjectHandle locus = gSDK->CreateLocus(WorldPt{0, 0})) gSDK->AddObjectToContainer(locus, definition);
  return definition;
}

bool kx_is_symbol_definition_name(const TXString& name) {
  if (name.IsEmpty() || !gSDK) return false;
  KDObjectHandle h = gSDK->GetNamedObject(name);
  return h && gSDK->GetObjectType(h) == 16;
}

bool kx_has_marker_record(KDObjectHandle object) { return object && Attached(object, "KX5m"); }

bool kx_marker_allows(KDObjectHandle object, int32_t kind) {
  if (!object) return false;
  if (kind == 2) return !Attached(object, "KXsd") && !Attached(object, "KX59");
  if (kind == 3) return !Attached(object, "KXrS");
  return true;
}

int16_t kx_get_fill_kind(int32_t fillIndex) {
  if (fillIndex >= 0) return 4;
  if (!gSDK) return -23;
  // A module-wide text as the host's name buffer.
  static TXString name;
  name.Clear();
  gSDK->GetNameByIndex(-fillIndex, name);
  if (name.IsEmpty()) return -23;
  KDObjectHandle fill = gSDK->GetNamedObject(name);
  if (!fill) return -23;
  switch (gSDK->GetObjectType(fill)) {
    case 66: return 1;
    case 108: return 5;
    case 119: return 2;
    case 120: return 3;
    default: return -23;
  }
}

void kx_set_marker_record(KDObjectHandle object, bool on) {
  if (!object) return;
  const OSType tag = MakeOSType("KX5m");
  KDObjectHandle found = JD_FindTaggedAuxData(gHostCallBack, object, tag);
  if (!on) {
    if (found) JD_RemoveAuxObject(gHostCallBack, found, object);
    return;
  }
  if (!found && !JD_NewTaggedAuxData(gHostCallBack, object, tag, kMarkerSize)) return;
  // The record's bytes through its memory handle; one that is too short for
  // the marker is left as it is.
  auto h = reinterpret_cast<JDHandle>(gSDK ? gSDK->FindAttachedData(object, int32_t(tag)) : nullptr);
  size_t size = 0;
  if (!h) return;
  JD_GetHandleSize(gHostCallBack, h, &size);
  if (size < kMarkerSize) return;
  uint8_t* bytes = *reinterpret_cast<uint8_t**>(h) + kMarkerOffset;
  for (size_t i = 0; i < 16; ++i) bytes[i] = 0;
  bytes[3] = 1;
}

void kx_load_invisible_class_name() {
  if (InvisibleClassName().IsEmpty()) kx_get_string_nr(gHostCallBack, InvisibleClassName(), kInvisibleClassFile, 1);
}
void kx_get_invisible_class_name(TXString& out) {
  kx_load_invisible_class_name();
  out = InvisibleClassName();
}

int32_t kx_get_invisible_class() {
  if (int32_t index = ExistingInvisibleClass()) return index;
  const int32_t active = ActiveClass();
  const int32_t index = MakeClass();
  if (!gSDK) return index;
  gSDK->SetActiveClass(active);
  if (index >= 0) gSDK->SetClassVisibility(index, false);
  return index;
}
int32_t kx_ensure_invisible_class() {
  if (int32_t index = ExistingInvisibleClass()) return index;
  const int32_t active = ActiveClass();
  const int32_t index = MakeClass();
  if (!gSDK) return index;
  if (index > 0) gSDK->SetClassVisibility(index, false);
  gSDK->SetActiveClass(active);
  return index;
}

KDObjectHandle kx_get_annotation_owner(KDObjectHandle object) {
  if (!object || !gSDK) return nullptr;
  KDObjectHandle outer = object;
  while (KDObjectHandle parent = gSDK->GetParentObject(outer)) outer = parent;
  if (gSDK->GetObjectType(outer) != 11 || !gSDK->IsGroupOfKind(outer, 2)) return nullptr;
  return JD_GetGroupOwnerObject(gHostCallBack, outer);
}

void kx_hide_invisible_class_in_owner(KDObjectHandle object) {
  KDObjectHandle owner = kx_get_annotation_owner(object);
  if (!owner) return;
  gSDK->SetViewportClassVisibility(owner, kx_ensure_invisible_class(), -1);
}
