// Search and replace of material names over every construction group: the
// search text is taken literally (no pattern language) and found case by
// case; "-" as search text stands for exactly the mixed name "-". A slot
// whose texture followed its old name (the catalogue's texture for it)
// takes the catalogue's thickness and texture of the new name.
#pragma once

#include "MaterialAccess.h"
#include "MaterialManagerModel.h"
#include "Presenters.h"

namespace Shelving {

class MaterialSearcherAndReplacer {
 public:
  MaterialSearcherAndReplacer(MaterialAccess& access, const TXString& searchText, const TXString& replaceText)
      : fSearchText(searchText), fReplaceText(replaceText), fAccess(&access) {}
  virtual ~MaterialSearcherAndReplacer() = default;

  bool Matches() const;
  void Replace();
  bool TextureFollowsName() const;
  void ReplaceName();
  void ApplyCatalogueTexture();

 private:
  TXString fSearchText;
  TXString fReplaceText;
  bool fIgnoreCase = false;
  MaterialAccess* fAccess;
};

enum class MaterialUsageKind : int32_t { None = 0, Mixed = 1, Board = 2, Covering = 3, Finishing = 4, Edge = 5 };

// In which kind of slot a name is used anywhere in a map (the note aside).
class MaterialUsageFinder {
 public:
  MaterialUsageFinder(const ConstructionGroupMaterials& materials, const TXString& name)
      : fMaterials(materials), fName(name) {}
  MaterialUsageKind FindUsageKind() const;

 private:
  ConstructionGroupMaterials fMaterials;
  TXString fName;
};

class IMaterialSearchAndReplaceView {
 public:
  virtual ~IMaterialSearchAndReplaceView() = default;
  virtual void EnableSearchLabel(bool enable) = 0;
  virtual void SetSearchText(const TXString& text) = 0;
  virtual void EnableSearchField(bool enable) = 0;
  virtual void EnableReplaceLabel(bool enable) = 0;
  virtual void SetReplaceText(const TXString& text) = 0;
  virtual void EnableReplaceField(bool enable) = 0;
  virtual void EnablePickerButton(bool enable) = 0;
  virtual void EnableReplaceButton(bool enable) = 0;
};

// Update reasons of the material panes' notices.
enum : int32_t { kSearchTextChanged = 2, kMaterialsChanged = 3 };

class MaterialSearchAndReplacePresenter : public DialogPresenter {
 public:
  explicit MaterialSearchAndReplacePresenter(MaterialManagerModel& model) : fModel(&model) {}
  void SetView(IMaterialSearchAndReplaceView* view) { fView = view; }

  void UpdateView() override { Initialize(); }
  void Initialize() { UpdateControls(); }
  void OnModelChanged(const PresenterUpdateNotice&) override { UpdateControls(); }
  void OnSearchTextChanged(const TXString& text);
  void OnReplaceTextChanged(const TXString& text) { fModel->SetReplaceText(text); }
  void PickReplacement();
  void PickReplacementInto(TXString& name) const;
  void ReplaceAll();
  void ReplaceInAllMaterials();
  void ReplaceInMaterial(Material& material) const;
  void UpdateControls();
  bool IsSingleKind() const;
  bool HasMatches() const;

 private:
  MaterialUsageKind UsageKind() const;
  IMaterialSearchAndReplaceView* fView = nullptr;
  MaterialManagerModel* fModel;
};

}  // namespace Shelving
