// The resource lists over the host's lists: look-ups by name, imports on
// either side of the "-" entry, imports that keep a document symbol's name,
// the symbol folders a list shows, and the list's life.
#include <filesystem>
#include <functional>
#include <fstream>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ResourceLists.h"
#include "SettingsDialogStarter.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDObject.h"
#include "TemporarySymbolScope.h"
#include "Presenters.h"
#include "ThumbnailPopupCtrl.h"
#include "ydhost/UI.h"
#include "ydfc/objects/YDObject.h"
#include "ydhost/Files.h"

using namespace Shelving;

namespace {

class ResourceListTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    fFolder = ydhost::StandardFolder(host(), 14, false, u"SHELF/HANDLES");
    std::filesystem::create_directories(fFolder);
  }
  void TearDown() override {
    if (fRestoreItemTexts) fRestoreItemTexts();
    std::error_code ec;
    std::filesystem::remove(fFolder / "handles.txt", ec);
    ShelvingTest::TearDown();
  }
  // A library file of symbol definitions, one name a line. The host lists
  // the document's symbols, "-", then the library's.
  void Library(std::initializer_list<const char*> names) {
    std::ofstream out(fFolder / "handles.txt");
    for (const char* n : names) out << "16\t" << n << "\n";
  }
  static TXString Name(KDObjectHandle h) {
    TXString out;
    if (h) gSDK->GetObjectName(h, out);
    return out;
  }
  // Until the test ends the host finds each entry's resource under the
  // entry's name in brackets.
  void BracketItemTexts() {
    auto& sdk = host().SDK();
    const auto previous = *sdk.Get<YDFC::SDKOps::GetResourceListItemText>();
    sdk.On<YDFC::SDKOps::GetResourceListItemText>([previous](int32_t list, int32_t index, TXString& out) {
      previous(list, index, out);
      out = TXString("[") + out + TXString("]");
    });
    fRestoreItemTexts = [&sdk, previous] { sdk.On<YDFC::SDKOps::GetResourceListItemText>(previous); };
  }
  std::filesystem::path fFolder;
  std::function<void()> fRestoreItemTexts;
};

struct HandleList : YDSymbolsResourceList {
  HandleList() : YDSymbolsResourceList(Kind::Handles) {}
};

// Every handle imported while the dialog was open and not used by the result
// goes again, also when two of them stand next to each other in the
// document's list; a used one stays. Used names count exactly, case too.
TEST_F(ResourceListTest, EveryUnusedImportGoesAfterTheDialog) {
  Library({"Knob 1", "Knob 2", "Knob 3", "Knob 4"});
  {
    FurnitureDialogResources resources;
    HandleList library;
    library.BuildFull();
    const int32_t first = library.SeparatorPosition();
    ASSERT_GT(first, 0);
    for (int32_t i : {0, 1, 2, 3}) EXPECT_FALSE(library.Import(first + i).IsEmpty()) << i;
    library.ReleaseList();
    UsedResourceNames used;
    used.kinds[kUsedHandles].Append(TXString("Knob 4"));
    used.kinds[kUsedHandles].Append(TXString("knob 3"));
    resources.DiscardUnusedImports(used);
  }
  for (const char* gone : {"Knob 1", "Knob 2", "Knob 3"})
    EXPECT_EQ(gSDK->GetNamedObject(TXString(gone)), nullptr) << gone;
  EXPECT_NE(gSDK->GetNamedObject(TXString("Knob 4")), nullptr);
}

// While the settings dialog is open a document without any leg symbol holds
// the library's first leg; it goes again when the result does not use it,
// and a document with a leg of its own gets none.
TEST_F(ResourceListTest, ADocumentWithoutLegsGetsTheFirstLibraryLegForTheDialog) {
  const std::filesystem::path folder = ydhost::StandardFolder(host(), 14, false, u"SHELF/LEGS");
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / "legs.txt");
    for (const char* n : {"Leg A", "Leg B"}) out << "16\t" << n << "\n";
  }
  {
    FurnitureDialogResources resources;
    EXPECT_NE(gSDK->GetNamedObject(TXString("Leg A")), nullptr);
    EXPECT_EQ(gSDK->GetNamedObject(TXString("Leg B")), nullptr);
    YDSymbolsResourceList document = YDSymbolsResourceList::Legs();
    document.BuildFromDocument();
    EXPECT_EQ(document.EntryCount(), 1);
    document.ReleaseList();
    resources.DiscardUnusedImports(UsedResourceNames());
  }
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Leg A")), nullptr);
  YDSymbolsResourceList own = YDSymbolsResourceList::Legs();
  own.BuildFull();
  EXPECT_EQ(own.Import(own.SeparatorPosition() + 1).GetStdString(), "Leg B");
  own.ReleaseList();
  {
    FurnitureDialogResources resources;
    EXPECT_EQ(gSDK->GetNamedObject(TXString("Leg A")), nullptr);
  }
  std::error_code ec;
  std::filesystem::remove(folder / "legs.txt", ec);
}

TEST_F(ResourceListTest, LookUpsImportsAndTheSeparator) {
  KDObjectHandle handles = gSDK->CreateSymbolFolder(TXString("Handles"));
  KDObjectHandle knob = gSDK->CreateSymbolDefinition(TXString("Knob"));
  gSDK->AddObjectToContainer(knob, handles);
  gSDK->CreateSymbolFolder(TXString("Furniture Handles"));
  Library({"Bar Handle", "Shell"});
  HandleList list;
  EXPECT_EQ(list.GetListId(), -1);
  list.BuildFull();
  ASSERT_EQ(list.EntryCount(), 4);
  EXPECT_EQ(list.SeparatorPosition(), 2);
  EXPECT_EQ(list.FindIndex(TXString("bar handle")), 2);  // case ignored
  EXPECT_EQ(list.FindIndex(TXString("Missing")), 0);
  EXPECT_FALSE(list.Contains(TXString("Missing")));
  EXPECT_TRUE(list.IsValidIndex(3));
  EXPECT_FALSE(list.IsValidIndex(4));
  EXPECT_FALSE(list.IsValidIndex(-1));

  // An entry before "-" is the document's: nothing is imported or moved.
  EXPECT_EQ(list.Import(0).GetStdString(), "Knob");
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Knob")), knob);
  EXPECT_EQ(gSDK->GetParentObject(knob), handles);
  // A library entry comes in, into the kind's folder.
  EXPECT_EQ(list.Import(2).GetStdString(), "Bar Handle");
  KDObjectHandle bar = gSDK->GetNamedObject(TXString("Bar Handle"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(Name(gSDK->GetParentObject(bar)).GetStdString(), "Furniture Handles");

  // A name the list lacks stands for the first entry.
  EXPECT_EQ(list.ImportByNameRenaming(TXString("Missing")).GetStdString(), "Knob");
  EXPECT_EQ(list.ImportByNameRenaming(TXString()).GetStdString(), "");

  TXStringArray names;
  list.CollectNames(names);
  ASSERT_EQ(names.GetSize(), 3u);
  for (size_t i = 0; i < names.GetSize(); ++i) EXPECT_NE(names[i].GetStdString(), "-");

  list.RemoveByName(TXString("SHELL"));
  EXPECT_EQ(list.EntryCount(), 3);
  list.RemoveByName(TXString("Nothing"));
  EXPECT_EQ(list.EntryCount(), 3);
  list.ReleaseList();
  EXPECT_EQ(list.GetListId(), -1);
  EXPECT_TRUE(list.IsEmpty());
}

// A list built from the document alone has no "-": every entry is the
// document's own, so importing one brings nothing in and moves nothing.
TEST_F(ResourceListTest, ADocumentListImportsNothing) {
  KDObjectHandle handles = gSDK->CreateSymbolFolder(TXString("Handles"));
  KDObjectHandle knob = gSDK->CreateSymbolDefinition(TXString("Knob"));
  gSDK->AddObjectToContainer(knob, handles);
  gSDK->CreateSymbolFolder(TXString("Furniture Handles"));
  HandleList list;
  list.BuildFromDocument();
  ASSERT_EQ(list.EntryCount(), 1);
  EXPECT_EQ(list.SeparatorPosition(), -1);
  EXPECT_EQ(list.Import(0).GetStdString(), "Knob");
  EXPECT_EQ(gSDK->GetParentObject(knob), handles);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Knob")), knob);
  list.ReleaseList();
}

// A document object of the entry's name that is no symbol (here a texture)
// keeps its name; the imported copy answers a name of its own.
TEST_F(ResourceListTest, AnImportBesideANamedDocumentObjectAnswersItsOwnName) {
  Library({"Bar Handle"});
  KDObjectHandle mine = gSDK->CreateTexture();
  gSDK->SetObjectName(mine, TXString("Bar Handle"));
  HandleList list;
  list.BuildFull();
  const TXString imported = list.ImportRenaming(list.SeparatorPosition());
  list.ReleaseList();
  EXPECT_NE(imported.GetStdString(), "Bar Handle");
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Bar Handle")), mine);
  EXPECT_NE(gSDK->GetNamedObject(imported), nullptr);
  EXPECT_NE(gSDK->GetNamedObject(imported), mine);
}

// A host may find an entry's resource under a text other than its name
// (here the name in brackets): the names collected are the entries' names,
// not those lookup texts.
TEST_F(ResourceListTest, CollectedNamesAreTheEntriesNames) {
  KDObjectHandle knob = gSDK->CreateSymbolDefinition(TXString("Knob"));
  gSDK->AddObjectToContainer(knob, gSDK->CreateSymbolFolder(TXString("Handles")));
  Library({"Bar Handle"});
  BracketItemTexts();
  HandleList list;
  list.BuildFull();
  TXString text;
  gSDK->GetResourceListItemText(list.GetListId(), 1, text);
  EXPECT_EQ(text.GetStdString(), "[Knob]");
  TXStringArray names;
  list.CollectNames(names);
  ASSERT_EQ(names.GetSize(), 2u);
  EXPECT_EQ(names[0].GetStdString(), "Knob");
  EXPECT_EQ(names[1].GetStdString(), "Bar Handle");
  list.ReleaseList();
}

// The entries that name a document object are known by the entries' names,
// whatever text the host finds their resources under.
TEST_F(ResourceListTest, EntriesNamingDocumentObjectsAreKnownByTheirNames) {
  Library({"Knob", "Bar Handle"});
  gSDK->CreateSymbolDefinition(TXString("Bar Handle"));
  BracketItemTexts();
  HandleList list;
  list.BuildFromFolder(TXString("HANDLES"));
  TXStringArray names;
  list.CollectNames(names);
  list.ReleaseList();
  TXStringArray without;
  without.Append(TXString("Bar Handle"));
  list.BuildWithout(without);
  const int32_t left = list.EntryCount();
  list.ReleaseList();
  ASSERT_EQ(names.GetSize(), 1u);
  EXPECT_EQ(names[0].GetStdString(), "Knob");
  EXPECT_EQ(left, 0);
}

// Removing by name takes the first entry of that name only, whatever follows.
TEST_F(ResourceListTest, RemovalTakesOnlyTheFirstMatchingEntry) {
  Library({"Shell", "Bar", "shell"});
  HandleList list;
  list.BuildFull();
  ASSERT_EQ(list.EntryCount(), 4);  // "-" first: the document has no handle
  list.RemoveByName(TXString("SHELL"));
  ASSERT_EQ(list.EntryCount(), 3);
  EXPECT_EQ(list.GetItemName(1).GetStdString(), "Bar");
  EXPECT_EQ(list.GetItemName(2).GetStdString(), "shell");
  list.ReleaseList();
}

TEST_F(ResourceListTest, ALibraryCopyOfANameInUseComesInUnderAUniqueName) {
  Library({"Knob"});
  KDObjectHandle mine = gSDK->CreateSymbolDefinition(TXString("Knob"));
  ASSERT_NE(mine, nullptr);
  HandleList list;
  list.BuildFull();
  const TXString name = list.ImportByNameRenaming(TXString("Knob"));
  EXPECT_EQ(name.GetLength(), 36u);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Knob")), mine);  // the document's keeps its name
  KDObjectHandle copy = gSDK->GetNamedObject(name);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, mine);
  EXPECT_EQ(list.ImportByNameRenaming(TXString()).GetStdString(), "");
  list.ReleaseList();
}

TEST_F(ResourceListTest, SymbolListsShowOnlyTheirFolders) {
  KDObjectHandle outer = gSDK->CreateSymbolFolder(TXString("Fittings"));
  KDObjectHandle handles = gSDK->CreateSymbolFolder(TXString("Handles"));
  KDObjectHandle deep = gSDK->CreateSymbolFolder(TXString("Brass"));
  gSDK->AddObjectToContainer(handles, outer);
  gSDK->AddObjectToContainer(deep, handles);
  KDObjectHandle nested = gSDK->CreateSymbolDefinition(TXString("Nested Knob"));
  gSDK->AddObjectToContainer(nested, deep);
  gSDK->CreateSymbolDefinition(TXString("Loose Knob"));
  KDObjectHandle other = gSDK->CreateSymbolFolder(TXString("Chairs"));
  KDObjectHandle chair = gSDK->CreateSymbolDefinition(TXString("Chair"));
  gSDK->AddObjectToContainer(chair, other);

  HandleList list;
  list.BuildFromDocument();
  TXStringArray shown;
  list.CollectNames(shown);
  ASSERT_EQ(shown.GetSize(), 1u);
  EXPECT_EQ(shown[0].GetStdString(), "Nested Knob");
  EXPECT_TRUE(list.ContainsResource(nested));
  EXPECT_FALSE(list.ContainsResource(chair));
  list.ReleaseList();

  // The plain document list shows every definition; without the names.
  RJResourceList* all = &list;
  all->BuildDocumentSymbols(TXStringArray());
  EXPECT_EQ(all->EntryCount(), 3);
  TXStringArray without;
  without.Append(TXString("Chair"));
  all->RebuildWithout(without);
  EXPECT_EQ(all->EntryCount(), 2);
  all->RebuildWithoutName(TXString("Loose Knob"));
  EXPECT_EQ(all->EntryCount(), 2);
  EXPECT_FALSE(all->Contains(TXString("Loose Knob")));
  all->RebuildFromFolder(TXString());
  EXPECT_EQ(all->GetListId(), -1);  // an empty folder name leaves it released
}

TEST_F(ResourceListTest, SymbolsMoveIntoTheirFolderAndListsTakeDocumentObjects) {
  KDObjectHandle knob = gSDK->CreateSymbolDefinition(TXString("Knob"));
  HandleList list;
  TXStringArray names;
  names.Append(TXString("Knob"));
  names.Append(TXString());
  names.Append(TXString("Nowhere"));
  list.MoveSymbolsIntoFolder(names);
  KDObjectHandle folder = gSDK->GetParentObject(knob);
  EXPECT_EQ(Name(folder).GetStdString(), "Furniture Handles");
  list.MoveSymbolsIntoFolder(names);  // already there: stays
  EXPECT_EQ(gSDK->GetParentObject(knob), folder);
  // The folder's name is what counts: while an object that is no folder
  // holds it, a symbol stays where it is, even beside a folder of another
  // name the list also knows.
  KDObjectHandle pull = gSDK->CreateSymbolDefinition(TXString("Pull"));
  KDObjectHandle home = gSDK->GetParentObject(pull);
  YDFC::YDObjects::YDObject(folder).SetObjectName(TXString("Old Handles"));
  gSDK->CreateSymbolDefinition(TXString("Furniture Handles"));
  gSDK->CreateSymbolFolder(TXString("Handles"));
  ASSERT_TRUE(list.GetFolderNames().GetSize() > 0);
  TXStringArray pulls;
  pulls.Append(TXString("Pull"));
  list.MoveSymbolsIntoFolder(pulls);
  EXPECT_EQ(gSDK->GetParentObject(pull), home);

  YDTextureResourceList textures;
  textures.BuildFromDocument();
  EXPECT_TRUE(textures.IsEmpty());
  textures.AddByName(TXString("Knob"));
  EXPECT_EQ(textures.EntryCount(), 1);
  textures.AddByName(TXString("Nowhere"));
  EXPECT_EQ(textures.EntryCount(), 1);
  EXPECT_EQ(textures.GetItemName(0).GetStdString(), "Knob");
  textures.ReleaseList();
}

static_assert(!std::is_copy_constructible_v<YDSymbolsResourceList> && !std::is_copy_assignable_v<RJResourceList>,
              "a list object holds a host list and is never copied");

TEST_F(ResourceListTest, LibraryPathsJoinTheSubfolder) {
  EXPECT_EQ(LibraryPath(TXString()).GetStdString(), "SHELF");
  EXPECT_EQ(LibraryPath(TXString("LEGS")).GetStdString(), "SHELF\\LEGS");
  EXPECT_EQ(YDSymbolsResourceList::Legs().GetLibraryPath().GetStdString(), "SHELF\\LEGS");
  EXPECT_EQ(YDSymbolsResourceList::Legs().GetTargetFolderName().GetStdString(), "Furniture Legs");
}

TEST_F(ResourceListTest, PlaceholderSymbolsAndTheirFoldersGoAgain) {
  KDObjectHandle kept = gSDK->CreateSymbolDefinition(TXString("Kept Knob"));
  KDObjectHandle shared = gSDK->CreateSymbolFolder(TXString("Handles"));
  TXStringArray candidates;
  candidates.Append(TXString("Handles"));
  TemporarySymbolScope scope;
  scope.CreatePlaceholderSymbol(TXString("Kept Knob"), TXString("Furniture Handles"), candidates);
  scope.CreatePlaceholderSymbol(TXString("New Knob"), TXString("Furniture Handles"), candidates);
  scope.CreatePlaceholderSymbol(TXString("New Leg"), TXString("Furniture Legs"), TXStringArray());
  ASSERT_EQ(scope.GetCreatedSymbols().size(), 3u);
  EXPECT_EQ(scope.GetCreatedSymbols()[0], nullptr);  // the document's own stays
  KDObjectHandle knob = gSDK->GetNamedObject(TXString("New Knob"));
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(gSDK->GetParentObject(knob), shared);  // a candidate folder serves
  KDObjectHandle leg = gSDK->GetNamedObject(TXString("New Leg"));
  ASSERT_NE(leg, nullptr);
  KDObjectHandle legs = gSDK->GetParentObject(leg);
  EXPECT_EQ(Name(legs).GetStdString(), "Furniture Legs");
  EXPECT_EQ(Name(gSDK->GetParentObject(legs)).GetStdString(), "BRANTWICK");
  ASSERT_EQ(scope.GetCreatedFolders().GetSize(), 1u);

  scope.Cleanup();
  EXPECT_EQ(gSDK->GetNamedObject(TXString("New Knob")), nullptr);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("New Leg")), nullptr);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Furniture Legs")), nullptr);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("BRANTWICK")), nullptr);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Kept Knob")), kept);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Handles")), shared);  // not ours
  EXPECT_TRUE(scope.GetCreatedSymbols().empty());

  // A folder with contents, or a name that is no folder, is left alone.
  KDObjectHandle full = gSDK->CreateSymbolFolder(TXString("Full"));
  gSDK->AddObjectToContainer(gSDK->CreateSymbolDefinition(TXString("Inside")), full);
  DeleteFolderIfRemovable(TXString("Full"));
  DeleteFolderIfRemovable(TXString("Kept Knob"));
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Full")), full);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Kept Knob")), kept);
}

struct FirstMemberOfType : ICustomDefaultsFilter {
  explicit FirstMemberOfType(int16_t type) : type(type) {}
  bool Accepts(KDObjectHandle first) const override { return first && YDFC::YDObjects::YDObject(first).GetType() == type; }
  int16_t type;
};

TEST_F(ResourceListTest, CustomDefaultsListsNeverStartWithTheSeparator) {
  const std::filesystem::path saved = ydhost::StandardFolder(host(), 14, false, u"SHELF/Shelves");
  std::filesystem::create_directories(saved);
  {
    std::ofstream out(saved / "defaults.txt");
    out << "16\tTall Shelf\n";
  }
  struct : CustomDefaultsPaths {
    TXString FolderPath() const override { return TXString("Shelves"); }
    TXString KindFolderName() const override { return TXString(); }
  } paths;
  YDCustomDefaultsResourceList list;
  list.SetPaths(&paths);
  list.BuildFull();
  ASSERT_EQ(list.EntryCount(), 1);
  EXPECT_EQ(list.GetItemName(0).GetStdString(), "Tall Shelf");
  list.ReleaseList();
  list.RebuildFromFolder(TXString("Shelves"));
  EXPECT_EQ(list.EntryCount(), 1);
  list.ReleaseList();

  // The document's defaults pass the filter on their first member.
  WorldPt p;
  KDObjectHandle keep = gSDK->CreateSymbolDefinition(TXString("Keep"));
  KDObjectHandle locus = JD_CreateLocus(gHostCallBack, p);
  gSDK->AddObjectToContainer(locus, keep);
  KDObjectHandle drop = gSDK->CreateSymbolDefinition(TXString("Drop"));
  WorldRect r;
  r.right = 5, r.top = 5;
  gSDK->AddObjectToContainer(JD_CreateRectangle(gHostCallBack, r), drop);
  FirstMemberOfType filter(YDFC::YDObjects::YDObject(locus).GetType());
  list.SetFilter(&filter);
  list.BuildDocumentSymbols(TXStringArray());
  TXStringArray names;
  list.CollectNames(names);
  ASSERT_EQ(names.GetSize(), 1u);
  EXPECT_EQ(names[0].GetStdString(), "Keep");
  list.ReleaseList();
  std::error_code ec;
  std::filesystem::remove(saved / "defaults.txt", ec);
}

// A thumbnail pop-up shows every entry of its list, the host counting from
// 1; choosing beyond the last entry is refused.
struct PopupDialog : ViewBasedDialog {
  bool CreateDialogLayout() override { return false; }
  void OnDDXInitialize() override {}
};

TEST_F(ResourceListTest, AThumbnailPopupShowsEveryEntryOfItsList) {
  for (const char16_t* name : {u"Oak", u"Ash", u"Walnut"}) doc().NewResource(97, name);
  PopupDialog dialog;
  ASSERT_TRUE(dialog.CreateLayout(TXString("Textures"), TXString("OK"), TXString("Cancel"), false, false, false));
  ThumbnailPopupCtrl popup(5);
  ASSERT_TRUE(popup.Create(&dialog));
  ydhost::UIControl* control = ydhost::UIModel::Of(host()).Find(dialog.GetDialogID())->Find(5);
  ASSERT_NE(control, nullptr);

  YDTextureResourceList textures;
  popup.AddResourceList(textures);  // no host list yet: nothing
  EXPECT_EQ(popup.GetItemCount(), 0);
  textures.BuildFromDocument();
  ASSERT_EQ(textures.EntryCount(), 3);
  popup.AddResourceList(textures);
  EXPECT_EQ(popup.GetItemCount(), 3);
  EXPECT_EQ(control->imageItems, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_TRUE(popup.SelectIndex(2));
  EXPECT_EQ(popup.GetSelectedItem(), 2);
  EXPECT_EQ(control->imageSelected, 3);
  EXPECT_FALSE(popup.SelectIndex(3));
  EXPECT_EQ(popup.GetSelectedItem(), 2);
  EXPECT_TRUE(popup.RemoveAllItems());
  EXPECT_EQ(popup.GetItemCount(), 0);
}

}  // namespace
