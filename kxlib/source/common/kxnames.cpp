// Free names, placeholder symbols, fill-kind names and marker records.
#include "kx/kxnames.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"

namespace {

constexpr int32_t kCandidates = 3000;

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
  KDObjectHandle definition = JD_CreateSymbolDefinition(gHostCallBack, name);
  if (!definition) {
    if (name.IsEmpty()) name = TXString(kKXPlaceholderName);
    const std::string base = name.GetStdString();
    for (int k = 1; k <= 999 && !definition; ++k) {
      TXString candidate(base + "_" + std::to_string(k));
      definition = JD_CreateSymbolDefinition(gHostCallBack, candidate);
      if (definition) name = candidate;
    }
    if (!definition) return nullptr;
  }
  if (KDObjectHandle locus = gSDK ? gSDK->CreateLocus(WorldPt{0, 0}) : nullptr)
    JD_AddObjectToContainer(gHostCallBack, locus, definition);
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
