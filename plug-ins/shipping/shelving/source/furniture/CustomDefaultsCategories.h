// The categories of the custom-defaults pull-down: the design the dialog was
// opened with, the document's other designs of the kind (only when there are
// some), a separator, the user's custom defaults (only when saved ones
// exist) and the shipped defaults; which folder each category lists; and a
// category kept by its text across a rebuild of the list.
#pragma once

#include <cstdint>

#include "ResourceLists.h"
#include "TXStringArray.h"

namespace Shelving {

// True when the document holds designs of the kind besides the parked one
// (the list is rebuilt without it, asked and released).
bool DocumentHasOtherDesigns(IResourceList& documentList, const TXString& parkedName);

// The folder a category lists: empty for the current design, the document
// and the separator. customShown: the custom defaults are listed.
TXString CategoryFolder(int32_t category, bool documentShown, bool customShown, const CustomDefaultsPaths& paths);

template <int16_t FirstCategoryIndex>
class CustomDefaultsCategoriesLoader {
 public:
  CustomDefaultsCategoriesLoader(IResourceList& customDefaults, IResourceList& document, const TXString& parkedName)
      : fCustom(customDefaults), fDocument(document), fParked(parkedName) {}
  void Fill(TXStringArray& texts) const { LoadCategories(fCustom, fDocument, fParked, texts); }
  // Appends the kind's categories: the first source decides the custom
  // defaults' entry by its emptiness, the second, loaded with the folder
  // name (and reset), the document's.
  static void LoadCategories(IResourceList& first, IResourceList& second, const TXString& folder,
                             TXStringArray& list);

 private:
  IResourceList& fCustom;
  IResourceList& fDocument;
  TXString fParked;
};

class SelectedCategoryPreserver {
 public:
  SelectedCategoryPreserver(IResourceList& customDefaults, IResourceList& document, const TXString& parkedName)
      : fCustom(customDefaults), fDocument(document), fParked(parkedName) {}
  virtual ~SelectedCategoryPreserver() = default;
  virtual void Categories(TXStringArray& texts) = 0;
  // The text of that category now.
  void Remember(int32_t index);
  // Its index in the list built afresh (the first entry of that text, an
  // empty one too); -1 when it is gone.
  int32_t Restore();

 protected:
  IResourceList& fCustom;
  IResourceList& fDocument;
  TXString fParked;

 private:
  TXString fRemembered;
};

struct SelectedCustomDefault;
class ICustomDefaultsView;
// The index given to the selection record and to the view's pull-down.
void SelectCategoryIndex(int32_t index, SelectedCustomDefault* selection, ICustomDefaultsView* view);
int32_t SelectedCategoryIndex(const SelectedCustomDefault* selection);

// Keeps the selected category across a change of the list: made before the
// change, it remembers the text at the selection's index; gone after the
// change and the reload, it gives the text's index in the new list (-1 when
// it is no longer offered) to the selection record and to the view.
template <class Loader>
class SelectedCategoryPreserverWithModelAndView : public SelectedCategoryPreserver {
 public:
  SelectedCategoryPreserverWithModelAndView(IResourceList& customDefaults, IResourceList& document,
                                            const TXString& parkedName, SelectedCustomDefault* selection,
                                            ICustomDefaultsView* view)
      : SelectedCategoryPreserver(customDefaults, document, parkedName), fSelection(selection), fView(view) {
    Remember(SelectedCategoryIndex(fSelection));
  }
  ~SelectedCategoryPreserverWithModelAndView() override { SelectCategoryIndex(Restore(), fSelection, fView); }
  // The keeper's base asks for the list through its pure Categories (texts);
  // the variant answers it with the list GetCategories builds.
  void Categories(TXStringArray& texts) override { texts = GetCategories(); }
  // The category list as it is now, a new one each time.
  virtual TXStringArray GetCategories() {
    TXStringArray texts;
    Loader::LoadCategories(fCustom, fDocument, fParked, texts);
    return texts;
  }

 private:
  SelectedCustomDefault* fSelection;
  ICustomDefaultsView* fView;
};

// Shared by every kind's loader.
void FillCustomDefaultsCategories(TXStringArray& texts, int16_t first, IResourceList& custom, IResourceList& document,
                                  const TXString& parked);

template <int16_t FirstCategoryIndex>
void CustomDefaultsCategoriesLoader<FirstCategoryIndex>::LoadCategories(IResourceList& first, IResourceList& second,
                                                                        const TXString& folder, TXStringArray& list) {
  FillCustomDefaultsCategories(list, FirstCategoryIndex, first, second, folder);
}

using ShelfCustomDefaultsCategoriesLoader = CustomDefaultsCategoriesLoader<1>;
using CupboardCustomDefaultsCategoriesLoader = CustomDefaultsCategoriesLoader<5>;
using WardrobeCustomDefaultsCategoriesLoader = CustomDefaultsCategoriesLoader<6>;

}  // namespace Shelving
