// The search of a content folder tree: the folders that the host keeps for
// one folder specifier and sub-folder, in the application's tree and in the
// user's, walked through the host's folder enumeration. Only files that hold
// resources of the wanted object type are kept, with the folders that lead
// to them; the result is an ordered, indented list of category definitions,
// a header per folder and a selectable category per file.
//
// Naming of the content folders:
//  - a numbering prefix of one or two characters, a full stop and a blank
//    ("02. Doors") orders entries by their raw names and is not shown;
//  - a folder whose name ends in "$" is a file group: the files directly in
//    it join the folder's own definition, which becomes selectable;
//  - folders and files beginning with "." are ignored, and folders beginning
//    with "_".
//
// One object is one node of the search tree; the root has no definition.
// The host calls the listener operations synchronously from within the
// enumeration; they always answer 0, so the enumeration goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "HostFiling.h"
#include "TXString.h"
#include "YCOMPtr.h"
#include "ydfc/tools/ResourceListCategorized.h"

namespace YDFC::Tools {

// A title or display name without a group mark's "$" (titles only) and
// without a numbering prefix, trimmed.
TXString CleanContentTitle(const TXString& title, bool dropGroupMark);
// The number of separators in rest ('\\' or '/'), a last one not counted.
size_t CountPathSeparators(const TXString& rest);

template <class TDefinition, class TFileGroup>
class CContentFileSearchContext : public Yardlow::Filing::IFolderContentListener {
 public:
  using FileFilter = std::function<bool(YCOMPtr<Yardlow::Filing::IFileIdentifier>)>;

  // With a start definition the node takes its contents over.
  CContentFileSearchContext(int32_t objectType, int32_t folderSpec, const TXString& subFolder, int32_t kind,
                            TDefinition* start);
  ~CContentFileSearchContext() override;
  CContentFileSearchContext(const CContentFileSearchContext&) = delete;
  CContentFileSearchContext& operator=(const CContentFileSearchContext&) = delete;

  int32_t OnFolder(Yardlow::Filing::IFolderIdentifier* folder, intptr_t value1, intptr_t value2) override;
  int32_t OnFile(Yardlow::Filing::IFileIdentifier* file, intptr_t value1, intptr_t value2) override;

  // Appends this node's definition (title cleaned) and, sorted by their raw
  // titles, every child's, depth first.
  void CollectDefinitions(std::vector<TDefinition>& out);
  // Tests only files reported to this node.
  void SetFileFilter(FileFilter filter) { fFileFilter = std::move(filter); }
  // The indentation level of a path below the searched folders.
  size_t GetDepth(const TXString& path) const;

  bool HasDefinition() const { return fHasDefinition; }
  const TDefinition& GetDefinition() const { return fDefinition; }
  size_t GetChildCount() const { return fChildren.size(); }
  const TXString& GetApplicationPath() const { return fApplicationPath; }
  const TXString& GetUserPath() const { return fUserPath; }
  const TXString& GetFolderName() const { return fFolderName; }

  // Runs a search from a root node through IApplicationFolders; false when
  // the service cannot be had.
  bool Search();

 private:
  int32_t fObjectType;
  int32_t fFolderSpec;
  TXString fSubFolder;
  int32_t fKind;
  bool fHasDefinition = false;
  TDefinition fDefinition;
  std::vector<std::unique_ptr<CContentFileSearchContext>> fChildren;
  TXString fApplicationPath;
  TXString fUserPath;
  TXString fFolderName;
  FileFilter fFileFilter;
};

using CResourceContentSearch =
    CContentFileSearchContext<YDResourceListCategorized::SDefinition, YDResourceListCategorized::SFileGroup>;
extern template class CContentFileSearchContext<YDResourceListCategorized::SDefinition,
                                                YDResourceListCategorized::SFileGroup>;

}  // namespace YDFC::Tools
