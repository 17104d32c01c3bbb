// The categorised resource list: copying, state, the refresh that turns the
// definition groups into the category menu, the initial choice, header
// redirection, and the flat list of the selected category.
#include "ydfc/tools/ResourceListCategorized.h"

#include "ISDK.h"
#include "ModuleLink.h"

namespace YDFC::Tools {

namespace {

constexpr int16_t kResourceRootType = 54;
constexpr int16_t kResourceFolderType = 92;
constexpr int16_t kSymbolDefinitionType = 16;

TXString NameOf(KDObjectHandle h) {
  TXString name;
  if (gSDK && h) gSDK->GetObjectName(h, name);
  return name;
}

int16_t TypeOf(KDObjectHandle h) { return gSDK && h ? gSDK->GetObjectType(h) : int16_t(0); }

KDObjectHandle ResourceRoot() {
  if (!gSDK) return nullptr;
  KDObjectHandle header = gSDK->GetDrawingHeader();
  return header ? gSDK->FindAuxObjectOfType(header, kResourceRootType) : nullptr;
}

// Removes every entry of the list for which reject answers true; a removal
// keeps the tested index, so the next entry is tested at the same index.
template <class Reject>
void RemoveEntries(YDResourceList& list, Reject reject) {
  for (int64_t i = 0; i < list.GetCount();) {
    if (reject(i))
      list.DeleteResource(i);
    else
      ++i;
  }
}

}  // namespace

// --- Copying and state -----------------------------------------------------

YDResourceListCategorized::YDResourceListCategorized(const YDResourceListCategorized& other) { CopyFrom(other); }

YDResourceListCategorized& YDResourceListCategorized::operator=(const YDResourceListCategorized& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

void YDResourceListCategorized::CopyFrom(const YDResourceListCategorized& other) {
  fTitle = other.fTitle;
  fDefaultLabel = other.fDefaultLabel;
  fDocumentExtraText = other.fDocumentExtraText;
  fDocumentSecondText = other.fDocumentSecondText;
  for (size_t g = 0; g < 6; ++g) {
    // Open files and favourites belong to the moment they were asked for.
    if (g == GroupIndex(kOpenFiles) || g == GroupIndex(kFavorites))
      fGroups[g].clear();
    else
      fGroups[g] = other.fGroups[g];
  }
  fEmptyList = other.fEmptyList;
  fFlatList = other.fFlatList;
  fInitialised = other.fInitialised;
  fResetToFirst = other.fResetToFirst;
  fRebuildValue = other.fRebuildValue;
  fCurrentName = other.fCurrentName;
  fSelectedCategory = other.fSelectedCategory;
  fSelectionPosition = other.fSelectionPosition;
  fSelectedEntry = other.fSelectedEntry;
  fSelectedIndex = other.fSelectedIndex;
  fExtraChosen = other.fExtraChosen;
  fCategoryNames = other.fCategoryNames;
  fCategoryRefs = other.fCategoryRefs;
  fShownCategory = other.fShownCategory;
}

YDResourceListCategorized::~YDResourceListCategorized() = default;

void YDResourceListCategorized::SetTitle(const TXString& title) { fTitle = title; }

void YDResourceListCategorized::SetCurrentName(const TXString& name) { fCurrentName = name; }

void YDResourceListCategorized::InitCurrentName(const TXString& name, bool force) {
  if (fInitialised && !force) return;
  fCurrentName = name;
  fInitialised = false;
}

void YDResourceListCategorized::ClearSelection() {
  fSelectionPosition = -1;
  fSelectedEntry = UINT64_MAX;
  fSelectedIndex = -1;
  fExtraChosen = false;
}

void YDResourceListCategorized::ResetToFirstCategory() {
  fInitialised = true;
  fResetToFirst = true;
  fCurrentName = fDefaultLabel;
  ClearSelection();
}

bool YDResourceListCategorized::SelectCurrentName() {
  Refresh();
  return Locate(-1);
}

YDResourceList& YDResourceListCategorized::GetSelectedList() {
  return fSelectedEntry < fFlatList.size() ? fFlatList[fSelectedEntry].list : fEmptyList;
}

int32_t YDResourceListCategorized::GetSelectedIndex() { return fSelectedEntry == UINT64_MAX ? -1 : fSelectedIndex; }

int32_t YDResourceListCategorized::GetSelectedCategoryKind() { return fSelectedCategory.kind; }

bool YDResourceListCategorized::IsExtraItemChosen() { return fExtraChosen; }

void YDResourceListCategorized::RunSelectedFileAction() {
  const auto& group = Group(fSelectedCategory.kind);
  if (fSelectedCategory.index >= group.size()) return;
  for (const SFileGroup& f : group[fSelectedCategory.index].files) {
    if (f.file) {
      f.file->OpenInDefaultApplication();
      return;
    }
  }
}

// --- Refresh ----------------------------------------------------------------

void YDResourceListCategorized::Refresh() {
  auto& document = Group(kCurrentDocument);
  if (!document.empty() && document.front().objectType == kSymbolDefinitionType && document.front().expandFolders) {
    document.erase(document.begin() + 1, document.end());
    ObjectFilter filter = document.front().objectFilter;
    ScanDocumentFolders(filter, nullptr, 0);
  }

  fCategoryNames.Clear();
  fCategoryRefs.clear();
  int64_t remembered = -1;
  for (int32_t kind : {kCurrentDocument, kOpenFiles, kFavorites, kDefaultContent, kCustom, kCustomAction})
    AppendCategoryNames(Group(kind), remembered);

  if (!fInitialised) {
    ChooseInitialCategory(remembered);
  } else if (fResetToFirst) {
    fSelectedCategory = SCategoryRef{kCurrentDocument, 0, 0};
    fResetToFirst = false;
  }
  RedirectHeaders();
  SelectCategory(fSelectedCategory);
  fInitialised = true;
}

void YDResourceListCategorized::Refresh(int32_t value, bool forced) {
  fRebuildValue = value;
  if (forced || !fInitialised) Refresh();
}

void YDResourceListCategorized::AppendCategoryNames(const std::vector<SDefinition>& group, int64_t& selectedPosition) {
  for (size_t i = 0; i < group.size(); ++i) {
    const SDefinition& d = group[i];
    SCategoryRef ref{d.kind, i, fCategoryNames.GetSize()};
    if (selectedPosition < 0 && ref.kind == fSelectedCategory.kind && ref.index == fSelectedCategory.index)
      selectedPosition = int64_t(ref.position);
    fCategoryRefs.push_back(ref);
    fCategoryNames.Append(TXString(char16_t(' '), size_t(d.depth * 3)) + d.title);
  }
}

void YDResourceListCategorized::ScanDocumentFolders(const ObjectFilter& filter, KDObjectHandle folder, uint64_t depth) {
  if (!gSDK) return;
  if (!folder) folder = ResourceRoot();
  if (!folder) return;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(folder); m; m = gSDK->GetNextObject(m)) {
    if (TypeOf(m) != kResourceFolderType) continue;
    bool qualifies = !filter;
    for (KDObjectHandle member = gSDK->GetFirstMemberObject(m); !qualifies && member && TypeOf(member) != 0;
         member = gSDK->GetNextObject(member))
      qualifies = filter(member);
    if (qualifies) {
      SDefinition d;
      d.kind = kCurrentDocument;
      d.objectType = int8_t(kSymbolDefinitionType);
      d.expandFolders = true;
      d.documentFolder = NameOf(m);
      d.title = TXString(char16_t(' '), size_t(2 * (depth + 1))) + d.documentFolder;
      d.objectFilter = filter;
      Group(kCurrentDocument).push_back(std::move(d));
    }
    ScanDocumentFolders(filter, m, depth + 1);
  }
}

bool YDResourceListCategorized::FindCurrentNameCategory() {
  if (!gSDK) return false;
  const auto& document = Group(kCurrentDocument);
  for (size_t i = 0; i < document.size(); ++i) {
    const SDefinition& d = document[i];
    bool holds = false;
    if (d.objectType != kSymbolDefinitionType) {
      KDObjectHandle h = gSDK->GetNamedObject(fCurrentName);
      holds = h && gSDK->GetHandleType(h) == d.objectType;
    } else {
      KDObjectHandle folder = d.documentFolder.IsEmpty() ? ResourceRoot() : gSDK->GetNamedObject(d.documentFolder);
      for (KDObjectHandle m = folder ? gSDK->GetFirstMemberObject(folder) : nullptr; m && !holds;
           m = gSDK->GetNextObject(m)) {
        if (TypeOf(m) != kSymbolDefinitionType || (d.objectFilter && !d.objectFilter(m))) continue;
        TXString name = NameOf(m);
        holds = fCurrentName.IsEmpty() ? !name.IsEmpty() : name.EqualNoCase(fCurrentName);
      }
    }
    if (holds) {
      fSelectedCategory = SCategoryRef{kCurrentDocument, i, 0};
      return true;
    }
  }
  return false;
}

void YDResourceListCategorized::ChooseInitialCategory(int64_t rememberedPosition) {
  if (FindCurrentNameCategory()) {
    fInitialised = true;
  } else if (Group(kDefaultContent).size() >= 2) {
    fSelectedCategory = SCategoryRef{kDefaultContent, 0, 0};
    fInitialised = true;
  } else if (!Group(kCustom).empty()) {
    fSelectedCategory = SCategoryRef{kCustom, 0, 0};
    fInitialised = true;
  } else {
    fSelectedCategory.position = uint64_t(rememberedPosition);
  }
}

void YDResourceListCategorized::RedirectHeaders() {
  const size_t names = fCategoryNames.GetSize();
  for (SCategoryRef& ref : fCategoryRefs) {
    const auto& group = Group(ref.kind);
    if (ref.index >= group.size()) continue;
    uint64_t index = ref.index, position = ref.position;
    if (position < names && !group[ref.index].selectable) {
      // The first selectable definition one level below the header; when
      // there is none, one that lies deeper.
      uint64_t depth = group[ref.index].depth + 1;
      while (true) {
        index = ref.index;
        position = ref.position;
        do {
          ++index;
          ++position;
        } while (index < group.size() && position < names && !(group[index].selectable && group[index].depth == depth));
        if (index < group.size()) break;
        ++depth;
        if (depth >= index) break;
      }
    }
    if (index < group.size()) {
      if (ref.kind == fSelectedCategory.kind && ref.index == fSelectedCategory.index) {
        fSelectedCategory.index = index;
        fSelectedCategory.position = position;
      }
      ref.index = index;
      ref.position = position;
    }
  }
}

// --- The flat list ------------------------------------------------------------

void YDResourceListCategorized::SelectCategory(const SCategoryRef& category) {
  fFlatList.clear();
  const auto& group = Group(category.kind);
  if (category.index < group.size()) {
    // The definition may live on while the flat list is rebuilt from a copy.
    SDefinition definition = group[category.index];
    BuildFlatList(definition);
  }
}

void YDResourceListCategorized::BuildFlatList(const SDefinition& d) {
  auto append = [this](TXString header, const YDResourceList& list) {
    fFlatList.push_back(SListEntry{std::move(header), list});
  };
  auto fromFiles = [&]() {
    for (const SFileGroup& f : d.files) {
      if (d.files.size() >= 2 && !f.displayName.IsEmpty()) append(f.displayName, YDResourceList());
      YDResourceList list;
      list.BuildFromContent(d.objectType, f.file.Get());
      append(TXString(), list);
    }
  };
  auto rejects = [&d](YDResourceList& list) {
    return [&d, &list](int64_t i) { return d.objectFilter && !d.objectFilter(list.GetResource(i)); };
  };

  switch (d.kind) {
    case kCurrentDocument: {
      YDResourceList list;
      if (d.expandFolders && d.objectType == kSymbolDefinitionType) {
        TXString folder = d.documentFolder;
        if (!gSDK || !gSDK->GetNamedObject(folder)) folder.Clear();
        list.Build(kSymbolDefinitionType, true);
        auto outside = rejects(list);
        RemoveEntries(list, [&](int64_t i) {
          TXString entryFolder;
          list.GetResourceText3(i, entryFolder);
          return !entryFolder.EqualNoCase(folder) || outside(i);
        });
      } else {
        list.Build(d.objectType, true);
        if (d.objectFilter) RemoveEntries(list, rejects(list));
      }
      append(TXString(), list);
      break;
    }
    case kDefaultContent:
      if (d.files.empty()) {
        YDResourceList list;
        list.Build(d.objectType, -d.folderSpec, d.subFolder, true);
        append(TXString(), list);
      } else {
        fromFiles();
      }
      break;
    case kOpenFiles:
      if (d.index != -1) {
        YDResourceList list;
        list.BuildFromOpenFile(d.objectType, d.index);
        append(TXString(), list);
      }
      break;
    case kFavorites:
      if (!d.files.empty()) {
        YDResourceList list;
        list.BuildFromContent(d.objectType, d.files.front().file.Get());
        append(TXString(), list);
      }
      break;
    case kCustom:
      fromFiles();
      break;
    default:
      break;
  }

  if (d.itemFilter) {
    for (SListEntry& e : fFlatList) {
      YDResourceList& list = e.list;
      RemoveEntries(list, [&](int64_t i) { return !d.itemFilter(list, i); });
    }
  }
  if (d.listHook) {
    for (SListEntry& e : fFlatList)
      if (e.header.IsEmpty()) d.listHook(e.list);
  }
}

bool YDResourceListCategorized::LocateAndTakeName(int64_t row) {
  if (!Locate(row)) return false;
  TXString name;
  fFlatList[fSelectedEntry].list.GetResourceText2(fSelectedIndex, name);
  fCurrentName = name;
  return true;
}

bool YDResourceListCategorized::Locate(int64_t position) {
  int64_t before = 0;
  for (size_t k = 0; k < fFlatList.size(); ++k) {
    const SListEntry& e = fFlatList[k];
    int64_t rows = e.header.IsEmpty() ? e.list.GetCount() : 1;
    if (position < 0) {
      int64_t found = e.header.IsEmpty() ? e.list.FindIndexByName(fCurrentName, -1) : -1;
      if (found >= 0) {
        fSelectionPosition = int32_t(before + found);
        fSelectedEntry = k;
        fSelectedIndex = int32_t(found);
        return true;
      }
    } else if (before <= position && position < before + rows) {
      fSelectionPosition = int32_t(position);
      fSelectedEntry = k;
      fSelectedIndex = int32_t(position - before);
      return true;
    }
    before += rows;
  }
  return false;
}

}  // namespace YDFC::Tools
