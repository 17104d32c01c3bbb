// The projection catalogue and the NTv2 grid settings.
#include "Data/ProjectionRepository.h"

#include <mutex>

#include <algorithm>
#include <memory>

#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "Data/GDALBase.h"
#include "Data/GISConstants.h"

namespace Data {

using namespace Yardlow::Filing;
using Node = YCOMPtr<IXMLFileNode>;

namespace {

// Instance and Discard share this one slot, and both take SlotLock before touching it. As a
// function-local static it is constructed on first use, so no order of static initialisation
// matters.
std::unique_ptr<CGeoRefProjectionRepository>& Slot() {
  static std::unique_ptr<CGeoRefProjectionRepository> instance;
  return instance;
}

// The first use may come from more than one thread: one of them builds the
// repository, the others wait for it.
std::mutex& SlotLock() {
  static std::mutex lock;
  return lock;
}

// Like the helpers below it, this accepts a null node and gives an empty result. Nested lookups
// such as Child(Child(root, ...), ...) can therefore run through a missing element without a check
// at each level.
TXString NameOf(IXMLFileNode* node) {
  TXString name;
  if (node) node->GetNodeName(name);
  return name;
}
// False for a null node as well as for an attribute the host does not deliver. Callers that must
// tell a missing attribute from an empty one use this, the others AttributeOr.
bool Attribute(IXMLFileNode* node, const char* name, TXString& out) {
  return node && node->GetNodeAttributeValue(TXString(name), out) == kFilingOK;
}
TXString AttributeOr(IXMLFileNode* node, const char* name) {
  TXString out;
  Attribute(node, name, out);
  return out;
}
TXString ValueOf(IXMLFileNode* node) {
  TXString out;
  if (node) node->GetNodeValue(out);
  return out;
}
Node FirstChild(IXMLFileNode* node) {
  Node out;
  if (node) node->GetFirstChildNode(&out);
  return out;
}
Node Next(IXMLFileNode* node) {
  Node out;
  if (node) node->GetNextSiblingNode(&out);
  return out;
}
// The n-th child element of that name. The catalogue's children are looked
// up by their exact name, as the host's path reads find them; the NTv2
// settings compare their element names ignoring case.
Node NthChild(IXMLFileNode* node, const char* name, size_t n, bool anyCase = false) {
  TXString wanted(name);
  for (Node c = FirstChild(node); c; c = Next(c.Get())) {
    const TXString found = NameOf(c.Get());
    // The counter goes down on a name match only, because && skips n-- for other elements. With n
    // = 1 the first match compares 1 with 0 and leaves n at 0, and the second match is returned.
    if ((anyCase ? found.EqualNoCase(wanted) : found.Equal(wanted)) && n-- == 0) return c;
  }
  return Node();
}
// The first child element of that name.
Node Child(IXMLFileNode* node, const char* name) { return NthChild(node, name, 0); }
Node ChildAnyCase(IXMLFileNode* node, const char* name) { return NthChild(node, name, 0, true); }
Node Root(IXMLFile* document) {
  Node root;
  if (document) document->GetRootNode(&root);
  return root;
}

// A file that is not there still yields a document object, just one into which nothing was read.
// That lets AddCustomProjection create the user's catalogue in it later. The result is null only
// when the host supplies no XML interface.
YCOMPtr<IXMLFile> ReadDocument(YCOMPtr<IFileIdentifier> file) {
  YCOMPtr<IXMLFile> document = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  bool exists = false;
  if (document && file && file->ExistsOnDisk(exists) == kFilingOK && exists) document->ReadFile(file.Get());
  return document;
}

// The position in the list is the value stored in ParamUIValue::kind, so the order must stay in
// step with the numbers documented there. "Angle" gives 1 in whatever case it is written, and an
// unknown type gives -1, which makes ParseProjection drop the value.
int32_t KindOf(const TXString& type) {
  const char* const kinds[] = {"double", "angle", "popup", "text"};
  for (int32_t i = 0; i < 4; ++i)
    if (type.EqualNoCase(TXString(kinds[i]))) return i;
  return -1;
}

// A projection element into an entry (custom: every value is a text value
// without items).
ProjectionEntry ParseProjection(IXMLFileNode* projection, const TXString& name, const TXString& localized,
                                bool custom) {
  ProjectionEntry entry;
  entry.name = name;
  entry.localizedName = localized;
  Node params = Child(projection, "Params");
  for (size_t n = 0;; ++n) {
    Node param = NthChild(params.Get(), "Param", n);
    if (!param) break;
    ProjectionParam p;
    p.name = AttributeOr(param.Get(), "name");
    TXString enabled;
    // A parameter without the attribute counts as enabled. When the attribute is present, only
    // "true" in some mix of cases enables it, so "1" or "yes" disables.
    p.enabled = !Attribute(param.Get(), "enabled", enabled) || enabled.EqualNoCase(TXString("true"));
    p.value = ValueOf(param.Get());
    entry.params.emplace(p.name, p);  // the first of a name stays
  }
  Node ui = Child(projection, "UI");
  if (!ui) return entry;
  TXString uiParam = AttributeOr(ui.Get(), "param");
  if (AttributeOr(ui.Get(), "type").EqualNoCase(TXString("EditBox"))) entry.editBoxUI = 1;
  // The UI element names the parameter its values belong to. If that parameter is not in the list,
  // the entry is returned with its parameters and the edit-box flag but without UI values.
  auto owner = entry.params.find(uiParam);
  if (owner == entry.params.end()) return entry;
  for (size_t m = 0;; ++m) {
    Node value = NthChild(ui.Get(), "Value", m);
    if (!value) break;
    ParamUIValue v;
    if (!custom)
      for (Node c = FirstChild(value.Get()); c; c = Next(c.Get()))
        if (TXString item; NameOf(c.Get()).Equal(TXString("Items")) && c->GetNodeValue(item) == kFilingOK)
          v.items.push_back(item);
    TXString type, param;
    Node label = Child(value.Get(), "LocalizedName"), help = Child(value.Get(), "HelpText");
    // A value needs both attributes and both child elements. One that lacks any of them is passed
    // over, and the loop goes on to the next value.
    if (!Attribute(value.Get(), "type", type) || !Attribute(value.Get(), "param", param) || !label || !help) continue;
    // Custom systems get kind 3 whatever their type attribute says, so the check for an unknown
    // kind can only reject values of standard projections.
    v.kind = custom ? 3 : KindOf(type);
    if (v.kind < 0) continue;
    v.localizedName = ValueOf(label.Get());
    v.helpText = ValueOf(help.Get());
    v.param = param;
    owner->second.uiValues.push_back(v);
  }
  return entry;
}

// The leading decimal integer of a text (0 without one).
int64_t LeadingInt(const TXString& text, size_t from = 0) {
  size_t i = from;
  while (i < text.GetLength() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  return text.Mid(i).atoi();
}

// A list of the grid settings walked over its remainders: the first is the
// whole text; each space after a remainder's first character ends it, and
// what follows, its leading blanks and tabs dropped, is the next one.
std::vector<TXString> Remainders(const TXString& list) {
  // For "10 20 30" the result is "10 20 30", "20 30" and "30"; callers take just the head of each.
  // The search starts at index 1, so a blank in front does not end a remainder: " 5 6" gives " 5
  // 6" and "6".
  std::vector<TXString> out{list};
  for (;;) {
    const int64_t space = out.back().Find(u' ', 1);
    if (space < 0) return out;
    // The rest is copied into a string of its own before push_back, which may move the vector's
    // elements.
    TXString rest = out.back().Mid(size_t(space) + 1);
    out.push_back(rest.TrimLeft());
  }
}

// The target codes: none when the first is 0; each remainder's leading
// integer.
std::vector<int64_t> TargetCodes(const TXString& list) {
  // "10 20" gives 10 and 20. "0 20" gives nothing, since a leading 0 means no targets, while a 0
  // further on is kept as a code.
  std::vector<int64_t> codes;
  if (LeadingInt(list) == 0) return codes;
  for (const TXString& remainder : Remainders(list)) codes.push_back(LeadingInt(remainder));
  return codes;
}

// The target names: each remainder up to its first space after the first
// character, and the last remainder whole (a name cannot hold a space).
std::vector<TXString> TargetNames(const TXString& list) {
  // "A B C" has the remainders "A B C", "B C" and "C", which are cut to "A", "B" and "C". Both
  // lists are split by the same walk, so the i-th name belongs to the i-th code.
  std::vector<TXString> names;
  if (list.IsEmpty()) return names;
  for (const TXString& remainder : Remainders(list)) {
    const int64_t space = remainder.Find(u' ', 1);
    names.push_back(space < 0 ? remainder : remainder.Left(size_t(space)));
  }
  return names;
}

}  // namespace

// The lock is held while the constructor runs, and std::mutex is not recursive, so nothing reached
// from the constructor may call Instance or Discard. The lock ends with the return and does not
// cover later calls on the reference.
CGeoRefProjectionRepository& CGeoRefProjectionRepository::Instance() {
  std::lock_guard<std::mutex> guard(SlotLock());
  std::unique_ptr<CGeoRefProjectionRepository>& slot = Slot();
  if (!slot) slot.reset(new CGeoRefProjectionRepository);
  return *slot;
}

// References and entry pointers obtained before this call dangle afterwards, so callers must fetch
// the instance again instead of keeping it.
void CGeoRefProjectionRepository::Discard() {
  std::lock_guard<std::mutex> guard(SlotLock());
  Slot().reset();
}

// Both catalogue documents are read here but no projection is parsed yet; that waits for the first
// request by name. The grid settings are parsed at once.
CGeoRefProjectionRepository::CGeoRefProjectionRepository() {
  fPrimary = ReadDocument(OpenProjectionsFile(false));
  fUser = ReadDocument(OpenProjectionsFile(true));
  LoadNTv2Settings();
}

CGeoRefProjectionRepository::~CGeoRefProjectionRepository() = default;

// Works in two modes. With a listener it reports all entries, ignores the sought name and returns
// false. Without one it searches for the name, ignoring case, puts the parsed match into fCache
// and returns true.
bool CGeoRefProjectionRepository::ReadProjections(IXMLFile* document, const TXString& sought,
                                                  IProjectionListener* listener, bool separatorPending) {
  bool found = false;
  Node root = Root(document);
  // The walk begins at the first Projection element and goes on through all its siblings,
  // delimiters included, which is why each element's name is tested. Anything placed before that
  // first Projection is not visited.
  Node first = Child(Child(root.Get(), "Projections").Get(), "Projection");
  for (Node e = first; e; e = Next(e.Get())) {
    TXString element = NameOf(e.Get());
    TXString name = AttributeOr(e.Get(), "name");
    if (element.EqualNoCase(TXString("Delimiter"))) {
      if (listener) {
        listener->OnDelimiter(name);
        // A delimiter of the document's own already separates it from the list before it, so the
        // pending blank one is dropped and no two follow each other.
        separatorPending = false;
      }
    } else if (element.EqualNoCase(TXString("Projection"))) {
      Node label = Child(e.Get(), "LocalizedName");
      if (!label) continue;
      if (listener) {
        if (separatorPending) listener->OnDelimiter(TXString());
        listener->OnProjection(name, ValueOf(label.Get()));
        separatorPending = false;
      } else if (name.EqualNoCase(sought)) {
        // The key is the name as the file spells it. The cache compares names ignoring case, so
        // the caller's spelling finds it all the same.
        fCache.emplace(name, ParseProjection(e.Get(), name, ValueOf(label.Get()), false));
        found = true;
        break;
      }
    }
  }
  // A match among the standard projections leaves only the loop above, so a search still comes
  // through here. If a custom system has the same name, emplace finds the key taken and the
  // standard entry stays.
  Node custom = Child(Child(root.Get(), "CustomProjections").Get(), "Projection");
  if (custom && listener) listener->OnDelimiter(TXString());
  for (Node e = custom; e; e = Next(e.Get())) {
    TXString name = AttributeOr(e.Get(), "name");
    Node label = Child(e.Get(), "LocalizedName");
    TXString localized = label ? ValueOf(label.Get()) : TXString();
    if (listener) {
      // In the listing a custom system's name also serves as its label. A missing LocalizedName
      // does not hide it, unlike a standard projection.
      listener->OnProjection(name, name);
    } else if (name.EqualNoCase(sought)) {
      fCache.emplace(name, ParseProjection(e.Get(), name, localized, true));
      found = true;
      break;
    }
  }
  return found;
}

// The listener must not be null, as it is called without a check; ListEllipsoids makes sure of
// that.
void CGeoRefProjectionRepository::ReadEllipsoids(IXMLFile* document, IEllipsoidListener* listener,
                                                 bool separatorPending) {
  Node first = Child(Child(Root(document).Get(), "Ellipsoids").Get(), "Ellipsoid");
  for (Node e = first; e; e = Next(e.Get())) {
    TXString element = NameOf(e.Get());
    if (element.EqualNoCase(TXString("Delimiter"))) {
      listener->OnDelimiter();
      separatorPending = false;
    } else if (element.EqualNoCase(TXString("Ellipsoid"))) {
      TXString name;
      Node label = Child(e.Get(), "LocalizedName");
      // An ellipsoid is reported only if it has both a name attribute and a label. The test comes
      // before the pending delimiter, so a skipped element does not use that delimiter up.
      if (!Attribute(e.Get(), "name", name) || !label) continue;
      if (separatorPending) listener->OnDelimiter();
      listener->OnEllipsoid(name, ValueOf(label.Get()));
      separatorPending = false;
    }
  }
}

// With a listener the name plays no part and the result is true whether or not anything was
// listed. Without one the order is cache, application's copy, user's copy, so the application's
// projection wins over a user's of the same name.
bool CGeoRefProjectionRepository::FindProjection(const TXString& name, IProjectionListener* listener) {
  if (listener) {
    ReadProjections(fPrimary.Get(), name, listener, false);
    ReadProjections(fUser.Get(), name, listener, true);
    return true;
  }
  if (fCache.count(name)) return true;
  // A failed search is not remembered. The documents are walked again at the next request, so a
  // system that AddCustomProjection has meanwhile put into fUser is found without reading the file
  // again.
  if (ReadProjections(fPrimary.Get(), name, nullptr, false)) return true;
  return ReadProjections(fUser.Get(), name, nullptr, false);
}

// The pointer leads into fCache. Later insertions leave it valid, because std::map does not move
// its nodes, but it ends with the repository.
const ProjectionEntry* CGeoRefProjectionRepository::Find(const TXString& name) {
  if (!FindProjection(name, nullptr)) return nullptr;
  auto it = fCache.find(name);
  return it == fCache.end() ? nullptr : &it->second;
}

// The check matters because a null listener would switch FindProjection from listing to searching.
void CGeoRefProjectionRepository::ListProjections(IProjectionListener* listener) {
  if (listener) FindProjection(TXString(), listener);
}

void CGeoRefProjectionRepository::ListEllipsoids(IEllipsoidListener* listener) {
  if (!listener) return;
  ReadEllipsoids(fPrimary.Get(), listener, false);
  ReadEllipsoids(fUser.Get(), listener, true);
}

bool CGeoRefProjectionRepository::GetMaxValueLabelWidths(uint64_t& otherWidth, uint64_t& editBoxWidth) {
  // The minimum is set before anything is read, so both widths are usable even when the result is
  // false.
  otherWidth = 5;
  editBoxWidth = 5;
  bool measured = false;
  // Standard projections of both copies only: a custom system's one text
  // parameter has no value labels of its own.
  for (IXMLFile* document : {fPrimary.Get(), fUser.Get()}) {
    // The labels are found by paths that start at the root "GeoRef".
    Node root = Root(document);
    // A document that is missing or was not read has no root, hence an empty name, and is skipped
    // here too.
    if (!NameOf(root.Get()).Equal(TXString("GeoRef"))) continue;
    Node projections = Child(root.Get(), "Projections");
    for (size_t n = 0;; ++n) {
      Node projection = NthChild(projections.Get(), "Projection", n);
      if (!projection) break;
      Node ui = Child(projection.Get(), "UI");
      bool editBox = AttributeOr(ui.Get(), "type").EqualNoCase(TXString("editBox"));
      for (size_t m = 0;; ++m) {
        // Past the last Value, NthChild gives null and Child of null is null, so this one test
        // ends the loop. A Value without a label ends it as well.
        Node label = Child(NthChild(ui.Get(), "Value", m).Get(), "LocalizedName");
        if (!label) break;
        int16_t width = gSDK ? gSDK->GetTextWidthForDialog(ValueOf(label.Get())) : 0;
        // Negative widths are cut to 0 before the conversion. Otherwise -1 would turn into
        // 18446744073709551615 and win every comparison.
        uint64_t w = width > 0 ? uint64_t(width) : 0;
        uint64_t& widest = editBox ? editBoxWidth : otherWidth;
        widest = std::max(widest, w);
        measured = true;
      }
    }
  }
  return measured;
}

// The output is left unchanged when the projection is unknown; GetParamUI and IsParamEnabled treat
// theirs the same way.
bool CGeoRefProjectionRepository::GetLocalizedName(const TXString& name, TXString& out) {
  const ProjectionEntry* entry = Find(name);
  if (!entry) return false;
  out = entry->localizedName;
  return true;
}

// An unknown projection gives 0, the same answer as one whose UI is not an edit box.
int32_t CGeoRefProjectionRepository::IsEditBoxUI(const TXString& name) {
  const ProjectionEntry* entry = Find(name);
  return entry ? entry->editBoxUI : 0;
}

bool CGeoRefProjectionRepository::GetParamUI(const TXString& projection, const TXString& param, TXString& value,
                                             std::vector<ParamUIValue>& values) {
  const ProjectionEntry* entry = Find(projection);
  if (!entry) return false;
  auto it = entry->params.find(param);
  if (it == entry->params.end()) return false;
  value = it->second.value;
  values = it->second.uiValues;
  return true;
}

bool CGeoRefProjectionRepository::IsParamEnabled(const TXString& projection, const TXString& param, bool& enabled) {
  const ProjectionEntry* entry = Find(projection);
  if (!entry) return false;
  auto it = entry->params.find(param);
  if (it == entry->params.end()) return false;
  enabled = it->second.enabled;
  return true;
}

// Appends to both vectors without clearing them, one name and one value at equal positions. The
// order is that of the map, by name ignoring case, not the order in the file.
bool CGeoRefProjectionRepository::GetParams(const TXString& projection, std::vector<TXString>& names,
                                            std::vector<TXString>& values) {
  const ProjectionEntry* entry = Find(projection);
  if (!entry) return false;
  for (const auto& [key, param] : entry->params) {
    names.push_back(param.name);
    values.push_back(param.value);
  }
  return true;
}

// Builds the element in the form ParseProjection reads back: two parameters, plus a UI whose
// single text value stands for the WKT. The new element goes into the document in memory, then the
// whole user copy is written.
bool CGeoRefProjectionRepository::AddCustomProjection(const TXString& name, const TXString& wkt) {
  YCOMPtr<IFileIdentifier> file = OpenProjectionsFile(true);
  if (!file || !fUser) return false;
  bool exists = false;
  file->ExistsOnDisk(exists);
  // Without a file on disk the document is given its root element and written once, so the lookup
  // of the root below has something to find.
  if (!exists) {
    fUser->CreateNew(TXString("GeoRef"));
    fUser->WriteFile(file.Get(), 0);
  }
  Node root = Root(fUser.Get());
  if (!root) return false;
  Node custom = Child(root.Get(), "CustomProjections");
  if (!custom) root->AddChildNode(TXString("CustomProjections"), &custom);
  if (!custom) return false;
  // An element the host could not make leaves its children out (and the
  // attributes of a missing element unset) rather than failing half-way.
  auto add = [](IXMLFileNode* parent, const char* element, const TXString& text) {
    Node child;
    if (parent) parent->AddChildNode(TXString(element), &child);
    // An empty text sets no value and leaves a bare element; containers such as Params and UI are
    // made this way.
    if (child && !text.IsEmpty()) child->SetNodeValue(text);
    return child;
  };
  auto set = [](IXMLFileNode* node, const char* attribute, const TXString& value) {
    if (node) node->SetNodeAttributeValue(TXString(attribute), value);
  };
  Node projection = add(custom.Get(), "Projection", TXString());
  if (!projection) return false;
  set(projection.Get(), "name", name);
  add(projection.Get(), "LocalizedName", name);
  Node params = add(projection.Get(), "Params", TXString());
  set(add(params.Get(), "Param", TXString(Keys::kSetWKT)).Get(), "name", TXString(Keys::kFunction));
  set(add(params.Get(), "Param", wkt).Get(), "name", TXString(Keys::kWKT));
  // The UI hangs on the function parameter while its value names the WKT parameter. On reading,
  // the value is therefore stored with the function parameter, and its param field says which one
  // it edits.
  Node ui = add(projection.Get(), "UI", TXString());
  set(ui.Get(), "param", TXString(Keys::kFunction));
  set(ui.Get(), "type", TXString("EditBox"));
  Node value = add(ui.Get(), "Value", TXString());
  set(value.Get(), "param", TXString(Keys::kWKT));
  set(value.Get(), "type", TXString("text"));
  // Label and help text are both required: ParseProjection drops a value that lacks either
  // element.
  add(value.Get(), "LocalizedName", TXIndexedResourceString(kListDocGeoref, 142, 2).GetText());
  add(value.Get(), "HelpText", TXIndexedResourceString(kListDocGeoref, 139, 2).GetText());
  return fUser->WriteFile(file.Get(), 0) == kFilingOK;
}

bool CGeoRefProjectionRepository::RemoveCustomProjection(const TXString& name) {
  Node root = Root(fUser.Get());
  Node custom = Child(root.Get(), "CustomProjections");
  if (!root || !custom) return false;
  // Compares names ignoring case, as the search does, and removes the first match only.
  for (Node e = Child(custom.Get(), "Projection"); e; e = Next(e.Get()))
    if (AttributeOr(e.Get(), "name").EqualNoCase(name)) {
      // The loop is left right after the deletion, so Next is never asked of a deleted node.
      e->DeleteNode();
      break;
    }
  // The file is written even if no element matched. A true result means that the writing
  // succeeded, not that the name existed.
  YCOMPtr<IFileIdentifier> file = OpenProjectionsFile(true);
  return file && fUser->WriteFile(file.Get(), 0) == kFilingOK;
}

// Adds to fNTv2 and does not clear it. Each early return leaves the settings as they were.
void CGeoRefProjectionRepository::LoadNTv2Settings() {
  YCOMPtr<IFileIdentifier> file = OpenNTv2SettingsFile(false);
  bool exists = false;
  if (!file || file->ExistsOnDisk(exists) != kFilingOK || !exists) return;
  YCOMPtr<IXMLFile> document = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!document || document->ReadFile(file.Get()) != kFilingOK) return;
  TXString folder;
  // A plain pointer rather than a YCOMPtr, so the reference received from GetFolder has to be
  // released by hand once the path is read.
  IFolderIdentifier* parent = nullptr;
  if (file->GetFolder(&parent) == kFilingOK && parent) {
    parent->GetFullPath(folder);
    parent->Release();
  }
  // The node at "NTV2Settings/StateName": both names exact, as a path of
  // the host's XML reads them.
  Node root = Root(document.Get());
  if (!root || !NameOf(root.Get()).Equal(TXString("NTV2Settings"))) return;
  // The first StateName is found by its name; the siblings after it are accepted by their State
  // attribute alone.
  for (Node state = Child(root.Get(), "StateName"); state; state = Next(state.Get())) {
    TXString stateName;
    if (!Attribute(state.Get(), "State", stateName)) continue;
    std::vector<NTv2GridFile> grids;
    for (Node fileNode = FirstChild(state.Get()); fileNode; fileNode = Next(fileNode.Get())) {
      NTv2GridFile grid;
      if (Attribute(fileNode.Get(), "File", grid.fileName)) grid.fileName.Trim();
      // No separator is put between the two parts, so the folder's path has to end with one.
      TXString gridPath = folder + grid.fileName;
      bool there = false;
      YCOMPtr<IFileIdentifier> gridFile = FileOnPath(gridPath);
      // A grid file that is not on disk keeps its place in the list but gets no sources. It still
      // shows up in the settings, yet FindGridForSourceCRS cannot pick it.
      if (!grid.fileName.IsEmpty() && gridFile && gridFile->ExistsOnDisk(there) == kFilingOK && there) {
        for (Node source = ChildAnyCase(fileNode.Get(), "SourceCRS"); source; source = Next(source.Get())) {
          if (!NameOf(source.Get()).EqualNoCase(TXString("SourceCRS"))) continue;
          TXString epsg;
          if (!Attribute(source.Get(), "EPSG", epsg)) continue;
          std::vector<Node> children;
          for (Node c = FirstChild(source.Get()); c; c = Next(c.Get())) children.push_back(c);
          // The children are read by position: name, description, target codes and, optionally,
          // target names. SaveNTv2Settings appends them in this same order, so the two must be
          // changed together.
          if (children.size() < 3) continue;
          NTv2SourceCRS crs;
          crs.gridPath = gridPath;
          if (NameOf(children[0].Get()).EqualNoCase(TXString("SourceCRSName"))) crs.sourceName = ValueOf(children[0].Get());
          if (NameOf(children[1].Get()).EqualNoCase(TXString("DescriptionSource")))
            crs.description = AttributeOr(children[1].Get(), "DescriptionCRS");
          TXString codes = ValueOf(children[2].Get());
          TXString names = children.size() > 3 ? ValueOf(children[3].Get()) : TXString();
          const std::vector<int64_t> targetCodes = TargetCodes(codes);
          const std::vector<TXString> targetNames = TargetNames(names);
          // Codes "10 20 30" with names "A B" give 10 with A, 20 with B and 30 with an empty name.
          // If a code is repeated, its first name stays, because emplace does not overwrite.
          for (size_t i = 0; i < targetCodes.size(); ++i)
            crs.targets.emplace(targetCodes[i], i < targetNames.size() ? targetNames[i] : TXString());
          // A code that reads as 0 is not stored. Of two sources with the same code in one grid
          // file, the first stays.
          int64_t code = epsg.atoi();
          if (code != 0) grid.sources.emplace(code, crs);
        }
      }
      grids.push_back(grid);
    }
    // A state without child elements is left out. State names are compared ignoring case, and the
    // first of equal ones stays.
    if (!grids.empty()) fNTv2.emplace(stateName, grids);
  }
}

namespace {

// The first child of that name whose attribute has that value, or a new one
// appended with it.
Node ChildWithAttribute(IXMLFileNode* parent, const char* element, const char* attribute, const TXString& value) {
  TXString wanted(element);
  for (Node c = FirstChild(parent); c; c = Next(c.Get())) {
    TXString v;
    // The element name matches in any case, but the attribute's value must be exactly equal; a
    // different spelling gets a new element.
    if (NameOf(c.Get()).EqualNoCase(wanted) && Attribute(c.Get(), attribute, v) && v == value) return c;
  }
  Node added;
  if (parent) parent->AddChildNode(wanted, &added);
  if (added) added->SetNodeAttributeValue(TXString(attribute), value);
  return added;
}

// Null if the element could neither be found nor made, so callers check before they set a value.
Node ChildOrAppend(IXMLFileNode* parent, const char* element) {
  if (Node found = ChildAnyCase(parent, element)) return found;
  Node added;
  if (parent) parent->AddChildNode(TXString(element), &added);
  return added;
}

TXString Decimal(int64_t value) { return TXString::FromInt64(value); }

// Items each followed by one space, the trailing blank removed.
template <class Items>
TXString SpaceJoined(const Items& items) {
  // "10" and "20" become "10 20 " and then "10 20". A blank left at the end would make Remainders
  // deliver one more, empty, item on reading.
  TXString out;
  for (const TXString& item : items) out += item + TXString(" ");
  out.TrimRight();
  return out;
}

}  // namespace

// Changes the file only: fNTv2 is neither read nor updated here.
void CGeoRefProjectionRepository::SaveNTv2Settings(const NTv2Settings& settings) {
  YCOMPtr<IFileIdentifier> file = OpenNTv2SettingsFile(true);
  bool exists = false;
  if (!file || file->ExistsOnDisk(exists) != kFilingOK || !exists) return;
  YCOMPtr<IXMLFile> document = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!document || document->ReadFile(file.Get()) != kFilingOK) return;
  Node root = Root(document.Get());
  // A copy that could be read but holds no root element is started anew with an empty one.
  if (!root) {
    document->CreateNew(TXString("NTV2Settings"));
    root = Root(document.Get());
  }
  for (const auto& [stateName, grids] : settings) {
    Node state = ChildWithAttribute(root.Get(), "StateName", "State", stateName);
    for (const NTv2GridFile& grid : grids) {
      Node fileNode = ChildWithAttribute(state.Get(), "FileName", "File", grid.fileName);
      for (const auto& [code, source] : grid.sources) {
        Node crs = ChildWithAttribute(fileNode.Get(), "SourceCRS", "EPSG", Decimal(code));
        Node name = ChildOrAppend(crs.Get(), "SourceCRSName");
        Node description = ChildOrAppend(crs.Get(), "DescriptionSource");
        Node codes = ChildOrAppend(crs.Get(), "TargetEPSG");
        Node names = ChildOrAppend(crs.Get(), "TargetName");
        if (name) name->SetNodeValue(source.sourceName);
        if (description) description->SetNodeAttributeValue(TXString("DescriptionCRS"), source.description);
        std::vector<TXString> codeTexts, nameTexts;
        // Both texts are filled in the same pass, so code and name keep equal positions, which is
        // how loading pairs them. The map yields the codes in ascending order.
        for (const auto& [target, targetName] : source.targets) {
          codeTexts.push_back(Decimal(target));
          nameTexts.push_back(targetName);
        }
        // The merging stops at the elements. Within a source, the code and name lists are replaced
        // as a whole, so targets missing from the given settings disappear from the file.
        if (codes) codes->SetNodeValue(SpaceJoined(codeTexts));
        if (names) names->SetNodeValue(SpaceJoined(nameTexts));
      }
    }
  }
  document->WriteFile(file.Get(), 0);
}

// Clearing first is necessary because loading uses emplace, which would keep the old grids of each
// state already held. If the file cannot be read, the settings end up empty.
void CGeoRefProjectionRepository::ReloadNTv2Settings() {
  fNTv2.clear();
  LoadNTv2Settings();
}

// The caller gets a full copy, so changes made to it do not reach the repository.
void CGeoRefProjectionRepository::GetNTv2Settings(NTv2Settings& out) const {
  if (&out != &fNTv2) out = fNTv2;
}

// The first match wins: states in name order ignoring case, and within a state the grids in file
// order. Both outputs stay unchanged when no grid lists the code.
bool CGeoRefProjectionRepository::FindGridForSourceCRS(int64_t code, TXString& state, TXString& file) const {
  for (const auto& [name, grids] : fNTv2)
    for (const NTv2GridFile& grid : grids)
      if (grid.sources.count(code)) {
        state = name;
        file = grid.fileName;
        return true;
      }
  return false;
}

}  // namespace Data
