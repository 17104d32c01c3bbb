#include "threadle/controller/CommandRecords.h"

#include <algorithm>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "threadle/controller/NodeParam.h"

namespace Threadle {

namespace {

constexpr int16_t kSymbolType = 15;
constexpr int16_t kSymbolDefinitionType = 16;

// The nodes whose records are being expanded: a record that leads back to
// one of them is not followed again.
std::vector<KDObjectHandle>& ExpansionPath() {
  static std::vector<KDObjectHandle> path;
  return path;
}

struct PathEntry {
  explicit PathEntry(KDObjectHandle node) { ExpansionPath().push_back(node); }
  ~PathEntry() { ExpansionPath().pop_back(); }
  PathEntry(const PathEntry&) = delete;
  PathEntry& operator=(const PathEntry&) = delete;
};

bool OnPath(KDObjectHandle node) {
  const auto& path = ExpansionPath();
  return std::find(path.begin(), path.end(), node) != path.end();
}

}  // namespace

bool HasCommandRecord(const TXString& script) { return script.Find(TXString("#COMMAND;")) >= 0; }

std::vector<TXString> SplitCommandRecord(const TXString& script, size_t limit) {
  const TXString head = script.Left(std::min(limit, script.GetLength()));
  std::vector<TXString> fields;
  size_t start = 0;
  for (size_t i = 0; i < head.GetLength(); ++i)
    if (head[i] == u';') {
      fields.push_back(head.Mid(start, i - start));
      start = i + 1;
    }
  if (start < head.GetLength()) fields.push_back(head.Mid(start));
  return fields;
}

bool ExpandDocumentRecord(const std::vector<TXString>& fields, TXString& script) {
  if (fields.size() < 3 || !fields[1].EqualNoCase(TXString("DOCUMENT")) || !gSDK) return false;
  KDObjectHandle source = JD_GetNamedObject(gHostCallBack, fields[2]);
  if (!source) return false;
  const int16_t type = gSDK->GetObjectType(source);
  if (type == kSymbolDefinitionType) {
    source = gSDK->GetFirstMemberObject(source);
  } else if (type == kSymbolType) {
    KDObjectHandle definition = JD_GetDefinition(gHostCallBack, source);
    source = definition ? gSDK->GetFirstMemberObject(definition) : nullptr;
  }
  if (!source || !IsNodeObject(source)) return false;
  RefreshCommandRecord(source, false);
  TXString body;
  GetNodeScript(source, body);
  script = TXString("#COMMAND;DOCUMENT;") + fields[2] + TXString(";") + TXString("\n") + body;
  return true;
}

void RefreshCommandRecord(KDObjectHandle node, bool store) {
  TXString script;
  if (IsNodeObject(node)) GetNodeScript(node, script);
  if (!HasCommandRecord(script) || OnPath(node)) return;
  PathEntry entry(node);
  TXString expanded;
  if (ExpandDocumentRecord(SplitCommandRecord(script), expanded) && store) SetNodeScript(node, expanded);
}

}  // namespace Threadle

void Threadle::Controller::CNodeParam::RefreshCommandRecord(bool store) {
  Threadle::RefreshCommandRecord(GetHandle(), store);
}
