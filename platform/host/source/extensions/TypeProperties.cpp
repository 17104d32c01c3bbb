// Properties of plug-in object types and tools, set while the host
// initialises them (routines 872 and 873), kept per host for whoever asks;
// a type's module then has them applied (routine 896).
#include "ydhost/TypeProperties.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "document/Routines.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

TypeProperties& Of(Host& host) { return PartStateOf<TypeProperties>(host, "extensions.type-properties"); }

bool SetObjectTypeProperty(int32_t type, int32_t property, bool value) {
  Of(*Host::Current())[{type, property}] = value ? 1 : 0;
  return true;
}
bool SetObjectTypePropertyChar(int32_t type, int32_t property, char value) {
  Of(*Host::Current())[{type, property}] = int32_t(static_cast<signed char>(value));
  return true;
}

// The types whose properties were applied, in the order asked.
std::set<int32_t>& Applied(Host& host) { return PartStateOf<std::set<int32_t>>(host, "extensions.type-applied"); }

// Applies what was set for a type so far (the host reads its properties
// when it needs them, so nothing is left to copy): true for a type with
// properties, false for one without any.
bool ApplyObjectTypeProperties(int32_t type) {
  Host& host = *Host::Current();
  const TypeProperties& all = Of(host);
  auto it = all.lower_bound({type, INT32_MIN});
  if (it == all.end() || it->first.first != type) return false;
  Applied(host).insert(type);
  return true;
}

void InstallTypeProperties(Host& host) {
  YD_ROUTINE_SET(host, SetObjectTypeProperty, SetObjectTypeProperty);
  YD_ROUTINE_SET(host, SetObjectTypePropertyChar, SetObjectTypePropertyChar);
  YD_ROUTINE_SET(host, Routine896, ApplyObjectTypeProperties);
}
HostPart partTypeProperties("object type properties", &InstallTypeProperties);

// type-properties: every property set so far, one "type property value" a line.
int CmdTypeProperties(Session& s, const std::vector<std::string>& args) {
  if (!args.empty()) {
    s.Fail("usage: type-properties");
    return 1;
  }
  for (const auto& [key, value] : Of(s.host))
    s.out << "type " << key.first << " property " << key.second << " = " << value << "\n";
  for (int32_t type : Applied(s.host)) s.out << "type " << type << " properties applied\n";
  return 0;
}
SessionCommand typePropertiesCmd("type-properties", "type-properties  the object-type properties set so far",
                                 &CmdTypeProperties);

}  // namespace

const TypeProperties& ObjectTypeProperties(Host& host) { return Of(host); }

void SetObjectTypePropertyValue(Host& host, int32_t type, int32_t property, int32_t value) {
  Of(host)[{type, property}] = value;
}

namespace {
// The kinds' code references both ways: by folded kind name, and the kind's
// name as its format is named.
struct CodeRefs {
  std::map<std::u16string, int32_t> byKind;
  std::map<int32_t, std::u16string> kinds;
};
CodeRefs& CodeRefsOf(Host& host) { return PartStateOf<CodeRefs>(host, "extensions.code-refs"); }
}  // namespace

int32_t CodeRefOfFormat(Host& host, const Object& format) {
  CodeRefs& refs = CodeRefsOf(host);
  const std::u16string kind = FoldCase(format.name);
  if (auto known = refs.byKind.find(kind); known != refs.byKind.end()) return known->second;
  int32_t number = int32_t(format.id);
  if (number <= 0 || refs.kinds.count(number)) number = refs.kinds.empty() ? 1 : refs.kinds.rbegin()->first + 1;
  refs.byKind[kind] = number;
  refs.kinds[number] = format.name;
  return number;
}

const Object* FormatOfCodeRef(Host& host, int32_t codeRef) {
  const CodeRefs& refs = CodeRefsOf(host);
  auto kind = refs.kinds.find(codeRef);
  if (kind == refs.kinds.end()) {
    // A number no kind has yet names the kind of the active document's
    // format of that index, as asking for that kind's number would.
    const Object* format = codeRef > 0 ? host.Doc().Find(ObjectId(codeRef)) : nullptr;
    if (!format || format->type != kFormatNode || refs.byKind.count(FoldCase(format->name))) return nullptr;
    CodeRefOfFormat(host, *format);
    return format;
  }
  const Object* format = host.Doc().Find(host.Doc().FindNamed(kind->second));
  return format && format->type == kFormatNode ? format : nullptr;
}

bool ObjectTypeProperty(Host& host, int32_t type, int32_t property, int32_t& value) {
  const TypeProperties& all = Of(host);
  auto it = all.find({type, property});
  if (it == all.end()) return false;
  value = it->second;
  return true;
}

}  // namespace ydhost
