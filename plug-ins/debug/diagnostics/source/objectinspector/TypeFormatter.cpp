// The type formatter.
#include "objectinspector/TypeFormatter.h"

#include <cfloat>
#include <cstdarg>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "objectinspector/Utils.h"
#include "ydfc/tools/StringConv.h"

namespace DebugListView::Data {

using Yardlow::Filing::IXMLFileNode;
using Node = YCOMPtr<IXMLFileNode>;

namespace {

Node FirstChild(IXMLFileNode* n) {
  Node out;
  IXMLFileNode* raw = nullptr;
  if (n && n->GetFirstChildNode(&raw) == 0 && raw) out.Attach(raw);
  return out;
}
Node NextSibling(IXMLFileNode* n) {
  Node out;
  IXMLFileNode* raw = nullptr;
  if (n && n->GetNextSiblingNode(&raw) == 0 && raw) out.Attach(raw);
  return out;
}
Node Child(IXMLFileNode* n, const char* name) {
  Node out;
  IXMLFileNode* raw = nullptr;
  if (n && n->GetChildNode(TXString(name), &raw) == 0 && raw) out.Attach(raw);
  return out;
}
TXString NameOf(IXMLFileNode* n) {
  TXString name;
  if (n) n->GetNodeName(name);
  return name;
}
TXString AttributeOf(IXMLFileNode* n, const char* name) {
  TXString value;
  if (n) n->GetNodeAttributeValue(TXString(name), value);
  return value;
}
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}
bool StartsNoCase(const std::string& text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}
bool EqualsNoCase(const std::string& text, const char* word) { return text.size() == std::strlen(word) && StartsNoCase(text, word); }

template <class T>
T Load(const void* source) {
  T v;
  std::memcpy(&v, source, sizeof v);
  return v;
}

}  // namespace

// ---- iterator and item ----

YDError CTypeFormatterIterator::Next() {
  Node next = NextSibling(fNode.Get());
  if (!next.Get()) {
    fNode = Node();
    return 1;
  }
  fNode = next;
  return 0;
}

CTypeFormatterItem CTypeFormatterIterator::GetItem() const { return CTypeFormatterItem(fNode); }

TXString CTypeFormatterItem::Attribute(const char* name) const {
  TXString v = AttributeOf(fNode.Get(), name);
  v.Trim();
  return v;
}

TXString CTypeFormatterItem::ChildText(const char* name, bool trim) const {
  Node child = Child(fNode.Get(), name);
  TXString text;
  if (child.Get()) child->GetNodeValue(text);
  if (trim) text.Trim();
  return text;
}

int32_t CTypeFormatterItem::GetKind() const {
  if (!fNode.Get()) return 0;
  TXString name = NameOf(fNode.Get());
  name.Trim();
  if (name == TXString("bitfield")) return 1;
  if (name == TXString("group")) return 2;
  return 0;
}

TXString CTypeFormatterItem::GetType() const { return fNode.Get() ? Attribute("type") : fTypeText; }

CTypeFormatterIterator CTypeFormatterItem::GetChildren() const {
  return CTypeFormatterIterator(FirstChild(fNode.Get()));
}

CTypeFormatterResult CTypeFormatterItem::FormatItem(const void* source, size_t available) const {
  CTypeFormatterResult r;
  if (!fNode.Get() || GetKind() != 0 || !source) return r;
  r.fType = Attribute("type");
  const std::string k = r.fType.GetStdString();
  const auto* bytes = static_cast<const unsigned char*>(source);
  auto set = [&](auto value, int64_t size, const std::string& text) {
    static_cast<YDVariant&>(r) = value;
    r.fSize = size;
    r.fText = TXString(text);
  };
  if (EqualsNoCase(k, "sint8")) {
    set(Load<int8_t>(bytes), 1, Printf("%d", Load<int8_t>(bytes)));
  } else if (EqualsNoCase(k, "uint8")) {
    set(Load<uint8_t>(bytes), 1, Printf("%u", Load<uint8_t>(bytes)));
  } else if (EqualsNoCase(k, "sint16")) {
    set(Load<int16_t>(bytes), 2, Printf("%d", Load<int16_t>(bytes)));
  } else if (EqualsNoCase(k, "uint16")) {
    set(Load<uint16_t>(bytes), 2, Printf("%u", Load<uint16_t>(bytes)));
  } else if (EqualsNoCase(k, "sint32")) {
    set(Load<int32_t>(bytes), 4, Printf("%d", Load<int32_t>(bytes)));
  } else if (EqualsNoCase(k, "uint32")) {
    set(Load<uint32_t>(bytes), 4, Printf("%u", Load<uint32_t>(bytes)));
  } else if (EqualsNoCase(k, "hex8")) {
    set(Load<uint8_t>(bytes), 1, Printf("0x%.2X", Load<uint8_t>(bytes)));
  } else if (EqualsNoCase(k, "hex16")) {
    set(Load<uint16_t>(bytes), 2, Printf("0x%.4X", Load<uint16_t>(bytes)));
  } else if (EqualsNoCase(k, "hex32")) {
    set(Load<uint32_t>(bytes), 4, Printf("0x%.8X", Load<uint32_t>(bytes)));
  } else if (EqualsNoCase(k, "double") || EqualsNoCase(k, "WorldCoord")) {
    const bool world = EqualsNoCase(k, "WorldCoord");
    const double v = Load<double>(bytes);
    const char* name = world ? "kMaxOutOfRangeWorldCoord" : "kMaxOutOfRangeDouble";
    std::string text = v >= DBL_MAX    ? name
                       : v <= -DBL_MAX ? std::string("- ") + name
                                       : Printf(world ? "%f mm" : "%f", v);
    set(v, 8, text);
  } else if (EqualsNoCase(k, "tdType")) {
    const int8_t t = Load<int8_t>(bytes);
    set(t, 1, Printf("%d (%s)", t, CUtils::Instance().GetNodeTypeName(t).GetStdString().c_str()));
  } else if (EqualsNoCase(k, "RefNumber")) {
    set(Load<int32_t>(bytes), 4, Printf("RefNumber: %d", Load<int32_t>(bytes)));
  } else if (EqualsNoCase(k, "BlankHandle")) {
    const auto h = Load<KDObjectHandle>(bytes);
    size_t size = 0;
    if (h && gSDK) gSDK->GetObjectMemorySize(h, size);
    const auto value = static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(h));
    std::string text;
    if (h && size > 0) {
      const int16_t t = gSDK->GetObjectType(h);
      text = Printf("BlankHandle: 0x%llX : %s(%d)", value, CUtils::Instance().GetNodeTypeName(t).GetStdString().c_str(),
                    t);
    } else {
      text = Printf("BlankHandle: 0x%llX ", value);
    }
    set(uint64_t(value), 8, text);
  } else if (EqualsNoCase(k, "cstring")) {
    // Up to the first NUL, never past the bytes that are there.
    size_t n = 0;
    while (n < available && bytes[n] != 0) ++n;
    static_cast<YDVariant&>(r) = YDVariant(bytes, n);
    r.fSize = 0;
  } else if (StartsNoCase(k, "PStr")) {
    const int capacity = k.size() > 4 ? std::atoi(k.c_str() + 4) : 0;
    // The length byte counts only within the capacity and the bytes there.
    size_t length = available ? bytes[0] : 0;
    if (capacity >= 0 && length > size_t(capacity)) length = size_t(capacity);
    if (available && length > available - 1) length = available - 1;
    static_cast<YDVariant&>(r) = YDVariant(bytes + 1, length);
    r.fSize = int64_t(capacity) + 1;
  } else if (EqualsNoCase(k, "ColorRef")) {
    const uint16_t index = Load<uint16_t>(bytes);
    YDFC::Tools::CRGBColor color{int16_t(index)};
    set(index, 2,
        Printf("ColorRef: %u RGB(%u;%u;%u)", unsigned(uint16_t(color.GetColorIndex(false))), color.GetRed(),
               color.GetGreen(), color.GetBlue()));
  } else if (EqualsNoCase(k, "OpacityRef")) {
    set(Load<uint8_t>(bytes), 1, Printf("OpacityRef: 0x%X", Load<uint8_t>(bytes)));
  } else if (StartsNoCase(k, "byte[")) {
    r.fSize = std::atoi(k.c_str() + 5);
    r.fText = TXString("<no data>");
  } else if (EqualsNoCase(k, "Boolean")) {
    set(Load<uint8_t>(bytes), 1, Load<uint8_t>(bytes) ? "TRUE" : "FALSE");
  } else {
    r.fText = TXString(Printf("<unknown type from item> : %s", k.c_str()));
  }
  return r;
}

CTypeFormatterResult CTypeFormatterItem::FormatBitfield(const void* source, TXStringArray& names,
                                                        TXStringArray& helps) const {
  names.SetSize(0);
  helps.SetSize(0);
  CTypeFormatterResult r;
  if (!fNode.Get() || GetKind() != 1 || !source) return r;
  r.fType = Attribute("type");
  const std::string k = r.fType.GetStdString();
  const auto* bytes = static_cast<const unsigned char*>(source);
  auto set = [&](auto value, int64_t size, unsigned text) {
    static_cast<YDVariant&>(r) = value;
    r.fSize = size;
    r.fText = TXString(Printf("0x%X", text));
  };
  if (EqualsNoCase(k, "sint8")) set(Load<int8_t>(bytes), 1, uint8_t(Load<int8_t>(bytes)));
  else if (EqualsNoCase(k, "uint8")) set(Load<uint8_t>(bytes), 1, Load<uint8_t>(bytes));
  else if (EqualsNoCase(k, "sint16")) set(Load<int16_t>(bytes), 2, unsigned(int(Load<int16_t>(bytes))));
  else if (EqualsNoCase(k, "uint16")) set(Load<uint16_t>(bytes), 2, Load<uint16_t>(bytes));
  else if (EqualsNoCase(k, "sint32")) set(Load<int32_t>(bytes), 4, unsigned(Load<int32_t>(bytes)));
  else if (EqualsNoCase(k, "uint32")) set(Load<uint32_t>(bytes), 4, Load<uint32_t>(bytes));
  else
    r.fText = TXString(Printf("<unknown type from bitfield> : %s", k.c_str()));
  if (r.fSize <= 0) return r;
  names.SetSize(size_t(r.fSize) * 8);
  helps.SetSize(size_t(r.fSize) * 8);
  Node bits = Child(fNode.Get(), "bits");
  for (Node bit = FirstChild(bits.Get()); bit.Get(); bit = NextSibling(bit.Get())) {
    if (!(NameOf(bit.Get()) == TXString("bit"))) continue;
    const int n = AttributeOf(bit.Get(), "num").atoi();
    for (auto [tag, array] : {std::pair<const char*, TXStringArray*>{"name", &names}, {"help", &helps}}) {
      Node child = Child(bit.Get(), tag);
      if (!child.Get()) continue;
      TXString text;
      if (child->GetNodeValue(text) != 0) text = TXString("<unknown>");
      array->SetAt(size_t(n), text);
    }
  }
  return r;
}

// ---- the manager ----

YDError CTypeFormatterManager::CXMLDefinitionBuffer::GetDataSize(size_t& size) {
  if (!fBlock) return 0;
  size_t bytes = 0;
  if (gSDK) gSDK->GetObjectMemorySize(fBlock, bytes);
  fSize = bytes;
  size = bytes;
  return 0;
}

YDError CTypeFormatterManager::CXMLDefinitionBuffer::GetData(void* target, size_t count) {
  if (fBlock && *fBlock && target && fPosition + count <= fSize) {
    std::memcpy(target, reinterpret_cast<const char*>(*fBlock) + fPosition, count);
    fPosition += count;
  }
  return 0;
}

CTypeFormatterManager& CTypeFormatterManager::Instance() {
  static CTypeFormatterManager manager(nullptr);
  return manager;
}

CTypeFormatterManager::CTypeFormatterManager(JDHandle definitions) {
  fDocument = QueryHostInterface<Yardlow::Filing::IXMLFile>(IID_IXMLFile);
  if (!fDocument.Get()) return;
  CXMLDefinitionBuffer buffer(definitions);
  fDocument->ReadBuffer(&buffer, 0);
}

Node CTypeFormatterManager::FindDefinition(const TXString& type) const {
  Node root;
  IXMLFileNode* raw = nullptr;
  if (!fDocument.Get() || fDocument->GetRootNode(&raw) != 0 || !raw) return Node();
  root.Attach(raw);
  for (Node d = FirstChild(root.Get()); d.Get(); d = NextSibling(d.Get()))
    if (NameOf(d.Get()) == TXString("definition") && AttributeOf(d.Get(), "type") == type) return d;
  return Node();
}

CTypeFormatterIterator CTypeFormatterManager::GetDefinition(const TXString& type) const {
  Node d = FindDefinition(type);
  return CTypeFormatterIterator(FirstChild(d.Get()));
}

void CTypeFormatterManager::GetBaseTypes(const TXString& type, TXStringArray& types) const {
  TXStringArray seen;
  BaseTypes(type, types, seen);
}

void CTypeFormatterManager::BaseTypes(const TXString& type, TXStringArray& types, TXStringArray& seen) const {
  if (type == TXString("XXX")) return;
  // A chain that comes back to a type already on it ends there.
  for (size_t i = 0; i < seen.GetSize(); ++i)
    if (seen.GetAt(i) == type) return;
  Node d = FindDefinition(type);
  if (!d.Get()) return;
  seen.Append(type);
  const TXString base = AttributeOf(d.Get(), "base");
  if (!base.IsEmpty()) BaseTypes(base, types, seen);
  types.Append(type);
}

TXString CTypeFormatterManager::GetTypeForNodeType(int16_t nodeType) const {
  Node root;
  IXMLFileNode* raw = nullptr;
  if (!fDocument.Get() || fDocument->GetRootNode(&raw) != 0 || !raw) return TXString();
  root.Attach(raw);
  for (Node d = FirstChild(root.Get()); d.Get(); d = NextSibling(d.Get())) {
    if (!(NameOf(d.Get()) == TXString("definition"))) continue;
    const TXString td = AttributeOf(d.Get(), "tdType");
    if (!td.IsEmpty() && CUtils::Instance().GetNodeTypeByName(td) == nodeType) return AttributeOf(d.Get(), "type");
  }
  return TXString();
}

}  // namespace DebugListView::Data
