#include "threadle/controller/CommandRecords.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "HostFiling.h"
#include "threadle/controller/NodeParam.h"
#include "threadle/data/HostQuery.h"
#include "ydfc/tools/ResourceList.h"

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

namespace {

using namespace Yardlow::Filing;

// The file's date as the record keeps it: the six numbers of the date of
// its last change (year, month, day, hour, minute and second) as the host
// gives them.
TXString FileDateStamp(IFileIdentifier* file) {
  uint32_t date[6] = {};
  if (file->GetFileDate(2, date) != 0) return TXString();
  char stamp[96];
  std::snprintf(stamp, sizeof stamp, "%u.%u.%u-%u.%u.%u", date[0], date[1], date[2], date[3], date[4], date[5]);
  return TXString(stamp);
}

}  // namespace

bool ExpandFileRecord(const std::vector<TXString>& fields, TXString& script) {
  if (fields.size() < 6 || !fields[1].EqualNoCase(TXString("FILE")) || !gSDK) return false;
  const int32_t folder = int32_t(std::strtol(fields[2].GetStdString().c_str(), nullptr, 10));
  using namespace Yardlow::Filing;
  YCOMPtr<IFileIdentifier> file = QueryHost<IFileIdentifier>(IID_IFileIdentifier);
  if (!file) return false;
  bool exists = false;
  file->SetInFolder(folder, true, fields[3]);
  if (file->ExistsOnDisk(exists) == 0 && !exists) file->SetInFolder(folder, false, fields[3]);
  if (file->ExistsOnDisk(exists) != 0 || !exists) return false;
  const TXString stamp = FileDateStamp(file.Get());
  if (fields[5].EqualNoCase(stamp)) return false;
  YDFC::Tools::YDResourceList list;
  list.BuildFromContent(kSymbolDefinitionType, file.Get());
  const int64_t index = list.FindIndexByName(fields[4], -1);
  if (index < 0) return false;
  // A resource the document holds already under the name is what an import
  // answers: that one is the document's and stays.
  KDObjectHandle held = JD_GetNamedObject(gHostCallBack, fields[4]);
  KDObjectHandle fetched = list.CallForResource(index, 2);
  if (!fetched) return false;
  // The fetched resource may be the node, or a definition holding it: the
  // list holds symbol definitions, so what an import answers is always a
  // definition, and a record that expanded only a fetched node would never
  // follow its file.
  KDObjectHandle source = fetched;
  if (gSDK->GetObjectType(source) == kSymbolDefinitionType) source = gSDK->GetFirstMemberObject(source);
  bool expanded = false;
  if (source && IsNodeObject(source)) {
    RefreshCommandRecord(source, false);
    TXString body;
    GetNodeScript(source, body);
    TXString head("#COMMAND;FILE;");
    head << int64_t(folder);
    script = head + TXString(";") + fields[3] + TXString(";") + fields[4] + TXString(";") + stamp + TXString(";") +
             TXString("\n") + body;
    expanded = true;
  }
  if (fetched != held) gSDK->DeleteObject(fetched, false);
  return expanded;
}

void RefreshCommandRecord(KDObjectHandle node, bool store) {
  TXString script;
  if (IsNodeObject(node)) GetNodeScript(node, script);
  if (!HasCommandRecord(script) || OnPath(node)) return;
  PathEntry entry(node);
  TXString expanded;
  const std::vector<TXString> fields = SplitCommandRecord(script);
  if ((ExpandFileRecord(fields, expanded) || ExpandDocumentRecord(fields, expanded)) && store)
    SetNodeScript(node, expanded);
}

}  // namespace Threadle

void Threadle::Controller::CNodeParam::RefreshCommandRecord(bool store) {
  Threadle::RefreshCommandRecord(GetHandle(), store);
}
