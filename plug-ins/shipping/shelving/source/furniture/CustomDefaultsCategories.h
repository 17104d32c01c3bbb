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
  void Fill(TXStringArray& texts) const;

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
  // Its index in the list built afresh; -1 when it is gone.
  int32_t Restore();

 protected:
  IResourceList& fCustom;
  IResourceList& fDocument;
  TXString fParked;

 private:
  TXString fRemembered;
};

template <class Loader>
class SelectedCategoryPreserverWithLoader : public SelectedCategoryPreserver {
 public:
  using SelectedCategoryPreserver::SelectedCategoryPreserver;
  void Categories(TXStringArray& texts) override { Loader(fCustom, fDocument, fParked).Fill(texts); }
};

// Shared by every kind's loader.
void FillCustomDefaultsCategories(TXStringArray& texts, int16_t first, IResourceList& custom, IResourceList& document,
                                  const TXString& parked);

template <int16_t FirstCategoryIndex>
void CustomDefaultsCategoriesLoader<FirstCategoryIndex>::Fill(TXStringArray& texts) const {
  FillCustomDefaultsCategories(texts, FirstCategoryIndex, fCustom, fDocument, fParked);
}

using ShelfCustomDefaultsCategoriesLoader = CustomDefaultsCategoriesLoader<1>;
using CupboardCustomDefaultsCategoriesLoader = CustomDefaultsCategoriesLoader<5>;
using WardrobeCustomDefaultsCategoriesLoader = CustomDefaultsCategoriesLoader<6>;

}  // namespace Shelving
