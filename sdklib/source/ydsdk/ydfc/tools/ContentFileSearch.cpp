/*
 * Gathers the content files below a catalogue folder into a tree and flattens that tree into a
 * list of definitions. Search passes the context to the host as the listener; OnFolder gives each
 * folder it keeps a child context and lists the folder's contents into it, while OnFile adds a
 * leaf or, in a folder whose title ends in "$", adds the file to the folder's own definition.
 * CollectDefinitions reads the finished tree, so it has to follow Search. Titles stay raw in the
 * tree, because grouping and sorting depend on their marks and prefixes, and are cleaned only on
 * the way out.
 */
#include "ydfc/tools/ContentFileSearch.h"

#include <algorithm>

#include "HostQuery.h"
#include "HostServices.h"
#include "ModuleLink.h"
#include "ydfc/tools/ResourceList.h"

namespace YDFC::Tools {

using Yardlow::Filing::IApplicationFolders;
using Yardlow::Filing::IFileIdentifier;
using Yardlow::Filing::IFolderIdentifier;

namespace {

bool StartsWith(const TXString& text, char16_t unit) { return !text.IsEmpty() && text.GetAt(size_t(0)) == unit; }

// Whether path begins with prefix, ignoring case over the prefix's length.
bool BeginsWithNoCase(const TXString& path, const TXString& prefix) {
  return path.GetLength() >= prefix.GetLength() && path.Left(prefix.GetLength()).EqualNoCase(prefix);
}

}  // namespace

// Strips a prefix of one or two characters, a dot and a blank, whatever the characters are: "01.
// Doors$" with the mark dropped becomes "Doors", and "1. Doors" does too. The deletion leaves the
// blank to the trim, and the mark goes first so that the length is measured without it.
TXString CleanContentTitle(const TXString& title, bool dropGroupMark) {
  TXString t = title;
  if (dropGroupMark && !t.IsEmpty() && t.GetLast() == u'$') t.DeleteLast();
  size_t n = t.GetLength();
  if (n > 3 && t.GetAt(size_t(2)) == u'.' && t.GetAt(size_t(3)) == u' ')
    t.Delete(0, 3);
  else if (n > 2 && t.GetAt(size_t(1)) == u'.' && t.GetAt(size_t(2)) == u' ')
    t.Delete(0, 2);
  t.Trim();
  return t;
}

// The last character is not looked at, so a closing separator adds no level: "Doors\Steel\" counts
// 1. Writing i + 1 < n also keeps an empty text from underflowing.
size_t CountPathSeparators(const TXString& rest) {
  size_t count = 0;
  size_t n = rest.GetLength();
  for (size_t i = 0; i + 1 < n; ++i) {
    char16_t c = rest.GetAt(i);
    if (c == u'\\' || c == u'/') ++count;
  }
  return count;
}

template <class D, class F>
CContentFileSearchContext<D, F>::CContentFileSearchContext(int32_t objectType, int32_t folderSpec,
                                                           const TXString& subFolder, int32_t kind, D* start)
    : fObjectType(objectType), fFolderSpec(folderSpec), fSubFolder(subFolder), fKind(kind) {
  // The definition is moved out of the caller's variable, which must not be relied on afterwards.
  // A context made without one is the root and adds no entry of its own to the list.
  if (start) {
    fDefinition = std::move(*start);
    fHasDefinition = true;
  }
  if (auto folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier)) {
    // Both base paths are kept because GetDepth cuts off whichever one matches, which puts the
    // user's and the application's folders on the same scale of depth.
    folder->SetBySpecifier(folderSpec, false, subFolder);
    folder->GetFullPath(fApplicationPath);
    folder->SetBySpecifier(folderSpec, true, subFolder);
    folder->GetFullPath(fUserPath);
  }
  if (auto folders = QueryHostInterface<IApplicationFolders>(IID_IApplicationFolders))
    folders->GetFolderName(folderSpec, fFolderName);
}

template <class D, class F>
CContentFileSearchContext<D, F>::~CContentFileSearchContext() = default;

template <class D, class F>
bool CContentFileSearchContext<D, F>::Search() {
  // False means only that the host service is unavailable; a search that finds nothing still
  // returns true.
  auto folders = QueryHostInterface<IApplicationFolders>(IID_IApplicationFolders);
  if (!folders) return false;
  folders->EnumerateFolder(fFolderSpec, fSubFolder, true, this);
  return true;
}

template <class D, class F>
size_t CContentFileSearchContext<D, F>::GetDepth(const TXString& path) const {
  TXString rest;
  int64_t at = -1;
  if (BeginsWithNoCase(path, fApplicationPath))
    rest = path.Mid(fApplicationPath.GetLength());
  else if (BeginsWithNoCase(path, fUserPath))
    rest = path.Mid(fUserPath.GetLength());
  else if (!fFolderName.IsEmpty() && (at = path.Find(fFolderName)) >= 0) {
    // The extra 1 skips the separator after the folder name; when nothing follows it, the rest
    // stays empty and the depth is 0.
    size_t from = size_t(at) + fFolderName.GetLength() + 1;
    if (from < path.GetLength()) rest = path.Mid(from);
  }
  return rest.IsEmpty() ? 0 : CountPathSeparators(rest);
}

template <class D, class F>
int32_t CContentFileSearchContext<D, F>::OnFolder(IFolderIdentifier* folder, intptr_t, intptr_t) {
  if (!folder) return 0;
  TXString path, name;
  folder->GetFullPath(path);
  folder->GetName(name);
  // A folder left out here is never enumerated, so everything below it is left out as well.
  if (name.IsEmpty() || StartsWith(name, u'.') || StartsWith(name, u'_')) return 0;

  D definition;
  definition.kind = fKind;
  definition.objectType = int8_t(fObjectType);
  definition.title = name;
  definition.selectable = false;
  definition.depth = GetDepth(path) + 1;

  // The namesake of a folder met before (the user's tree beside the
  // application's) joins that folder's node.
  for (auto& child : fChildren) {
    if (child->fHasDefinition && child->fDefinition.title.EqualNoCase(name) &&
        child->fDefinition.depth == definition.depth) {
      folder->EnumerateContents(child.get(), false);
      return 0;
    }
  }
  std::unique_ptr<CContentFileSearchContext> child(
      new CContentFileSearchContext(fObjectType, fFolderSpec, fSubFolder, fKind, &definition));
  folder->EnumerateContents(child.get(), false);
  // The child is filled before this test, so a folder without usable content, even one holding
  // only such folders, gets no node. Files are tested too, since a "$" folder keeps them in its
  // definition and not as children.
  if (!child->fChildren.empty() || !child->fDefinition.files.empty()) fChildren.push_back(std::move(child));
  return 0;
}

template <class D, class F>
int32_t CContentFileSearchContext<D, F>::OnFile(IFileIdentifier* file, intptr_t, intptr_t) {
  if (!file) return 0;
  if (fFileFilter && !fFileFilter(YCOMPtr<IFileIdentifier>(file))) return 0;
  {
    // A file counts only if a resource list built from it alone has an entry for the wanted object
    // type.
    YDResourceList probe;
    probe.BuildFromContent(int16_t(fObjectType), file);
    if (probe.GetCount() == 0) return 0;
  }
  TXString path, name;
  file->GetFileFullPath(path);
  file->GetFileName(name);
  if (name.IsEmpty() || StartsWith(name, u'.')) return 0;

  F group;
  group.file = file;
  // A "$" folder stands as one selectable entry for all its files, and each file keeps only a
  // cleaned display name within it.
  if (fHasDefinition && !fDefinition.title.IsEmpty() && fDefinition.title.GetLast() == u'$') {
    TXString bare;
    file->GetFileNameWithoutExtension(bare);
    group.displayName = CleanContentTitle(bare, false);
    fDefinition.files.push_back(std::move(group));
    fDefinition.selectable = true;
    return 0;
  }
  D definition;
  definition.kind = fKind;
  definition.objectType = int8_t(fObjectType);
  definition.title = name;
  definition.files.push_back(std::move(group));
  definition.selectable = true;
  definition.depth = GetDepth(path) + 1;
  fChildren.emplace_back(new CContentFileSearchContext(fObjectType, fFolderSpec, fSubFolder, fKind, &definition));
  return 0;
}

template <class D, class F>
void CContentFileSearchContext<D, F>::CollectDefinitions(std::vector<D>& out) {
  if (fHasDefinition) {
    D copy = fDefinition;
    // Only the copy is cleaned; the node keeps its prefix and "$" for sorting and for grouping.
    copy.title = CleanContentTitle(copy.title, true);
    out.push_back(std::move(copy));
  }
  // Raw titles are compared, so a numbered prefix sets the order: "01. Zinc" comes before "02.
  // Ash", although the list shows "Zinc" and "Ash".
  std::sort(fChildren.begin(), fChildren.end(), [](const auto& a, const auto& b) {
    if (a->fHasDefinition && b->fHasDefinition) return a->fDefinition.title < b->fDefinition.title;
    return a->fSubFolder < b->fSubFolder;
  });
  // Each node is written before its children, so the order together with the depth describes the
  // tree.
  for (auto& child : fChildren) child->CollectDefinitions(out);
}

// The member bodies are in this source file, so a further pair of types needs its own
// instantiation here or it will not link.
template class CContentFileSearchContext<YDResourceListCategorized::SDefinition, YDResourceListCategorized::SFileGroup>;

}  // namespace YDFC::Tools
