// The material details rows per slot: each binds its row of the details
// view, its slot's access, its operation of the material picker and the
// thickness a material of its kind gets when neither the picker nor the
// slot gives one.
#pragma once

#include "MaterialDetailsComponents.h"

namespace Shelving {

using MaterialPick = int32_t (Yardlow::Furniture::IMaterialPicker::*)(TXString&, double&, TXString&);

// The row, the picker operation and the fallback thickness are constructor arguments and the
// slot's access is the template argument, so the classes below add nothing but constants. Methods
// that touch the view do nothing while there is none.
template <class Access>
class TexturedMaterialComponentPresenter : public MaterialDetailsWithTexturePopupComponentPresenter {
 public:
  TexturedMaterialComponentPresenter(MaterialManagerModel& model, const MaterialManagerModel& snapshot, int32_t row,
                                     MaterialPick pick, double defaultThickness)
      : MaterialDetailsWithTexturePopupComponentPresenter(model, snapshot),
        fRow(row),
        fPick(pick),
        fDefaultThickness(defaultThickness) {}
  // The popup entry is looked up from the texture's name and its kind together; the name alone
  // does not decide it.
  void ShowMaterial(MaterialAccess& access) override {
    if (!view) return;
    view->SetNameText(fRow, access.GetMaterialName());
    view->SelectTexture(fRow, GetTexturePopupIndex(access.GetTextureName(), access.GetTextureKind()));
  }
  // The texture popup also needs a material name. With enabled true and an empty name, the label,
  // name and pick button come on while the popup stays off, so a material can still be picked. The
  // name is read at the time of the call, so the popup follows a changed name only when this runs
  // again.
  void EnableControls(MaterialAccess& access, bool enabled) override {
    if (!view) return;
    view->EnableLabel(fRow, enabled);
    view->EnableName(fRow, enabled);
    view->EnablePickButton(fRow, enabled);
    view->EnableTexture(fRow, enabled && !access.GetMaterialName().IsEmpty());
  }
  void SetTexturePopupItems(const RJTXStringArray& items) override {
    if (view) view->SetTextureItems(fRow, items);
  }
  // Uses up the caller's reference: the picker must not be null on entry, and is released and set
  // to null whether or not a material was picked. The caller must not release it again.
  bool PickMaterial(Yardlow::Furniture::IMaterialPicker*& picker, TXString& name, double& thickness,
                    TXString& texture) override {
    // The operation answers 0 for a pick and any other value for none. Its result is kept in a
    // local because the picker may be gone after Release.
    const bool picked = (picker->*fPick)(name, thickness, texture) == 0;
    picker->Release();
    picker = nullptr;
    return picked;
  }
  // Makes a new object at each call and keeps no pointer to it, so the caller has to dispose of
  // it.
  MaterialAccess* CreateAccess() const override { return new Access(); }
  double GetDefaultThickness() const override { return fDefaultThickness; }

 private:
  // Rows must stay distinct: the board has 0, the coverings 1 and 2, the finishings 3 to 5, the
  // edge 6 and the note 7.
  int32_t fRow;
  // A pointer to a member function, tied to no picker object; PickMaterial supplies the object
  // when it calls it.
  MaterialPick fPick;
  double fDefaultThickness;
};

using IMaterialPicker = Yardlow::Furniture::IMaterialPicker;

class BoardMaterialComponentPresenter : public TexturedMaterialComponentPresenter<BoardMaterialAccess> {
 public:
  BoardMaterialComponentPresenter(MaterialManagerModel& m, const MaterialManagerModel& s)
      : TexturedMaterialComponentPresenter(m, s, 0, &IMaterialPicker::PickBoard, 20.0) {}
};

// Both coverings share the picker operation and the 0.5 fallback; only access and row differ.
template <class Access>
class CoveringMaterialComponentPresenter : public TexturedMaterialComponentPresenter<Access> {
 public:
  // The base has to be named with its argument here, since it depends on Access and its short name
  // is not found inside a template. The classes with a fixed access can use the short name.
  CoveringMaterialComponentPresenter(MaterialManagerModel& m, const MaterialManagerModel& s, int32_t row)
      : TexturedMaterialComponentPresenter<Access>(m, s, row, &IMaterialPicker::PickCovering, 0.5) {}
};
class Covering1MaterialComponentPresenter : public CoveringMaterialComponentPresenter<Covering1MaterialAccess> {
 public:
  Covering1MaterialComponentPresenter(MaterialManagerModel& m, const MaterialManagerModel& s)
      : CoveringMaterialComponentPresenter(m, s, 1) {}
};
class Covering2MaterialComponentPresenter : public CoveringMaterialComponentPresenter<Covering2MaterialAccess> {
 public:
  Covering2MaterialComponentPresenter(MaterialManagerModel& m, const MaterialManagerModel& s)
      : CoveringMaterialComponentPresenter(m, s, 2) {}
};

// The fallback of 0.0 means a finishing has no thickness of its own unless the picker or the slot
// gives one.
template <class Access>
class FinishingMaterialComponentPresenter : public TexturedMaterialComponentPresenter<Access> {
 public:
  FinishingMaterialComponentPresenter(MaterialManagerModel& m, const MaterialManagerModel& s, int32_t row)
      : TexturedMaterialComponentPresenter<Access>(m, s, row, &IMaterialPicker::PickFinishing, 0.0) {}
};
class Finishing1MaterialComponentPresenter : public FinishingMaterialComponentPresenter<Finishing1MaterialAccess> {
 public:
  Finishing1MaterialComponentPresenter(MaterialManagerModel& m, const MaterialManagerModel& s)
      : FinishingMaterialComponentPresenter(m, s, 3) {}
};
class Finishing2MaterialComponentPresenter : public FinishingMaterialComponentPresenter<Finishing2MaterialAccess> {
 public:
  Finishing2MaterialComponentPresenter(MaterialManagerModel& m, const MaterialManagerModel& s)
      : FinishingMaterialComponentPresenter(m, s, 4) {}
};
class Finishing3MaterialComponentPresenter : public FinishingMaterialComponentPresenter<Finishing3MaterialAccess> {
 public:
  Finishing3MaterialComponentPresenter(MaterialManagerModel& m, const MaterialManagerModel& s)
      : FinishingMaterialComponentPresenter(m, s, 5) {}
};

// Has the same 0.5 fallback as a covering, but asks the picker through its own operation.
class EdgeMaterialComponentPresenter : public TexturedMaterialComponentPresenter<EdgeMaterialAccess> {
 public:
  EdgeMaterialComponentPresenter(MaterialManagerModel& m, const MaterialManagerModel& s)
      : TexturedMaterialComponentPresenter(m, s, 6, &IMaterialPicker::PickEdge, 0.5) {}
};

// The note: a label and a text field, no picker, no texture.
class NoteComponentPresenter : public MaterialDetailsComponentPresenter {
 public:
  using MaterialDetailsComponentPresenter::MaterialDetailsComponentPresenter;
  // The note's text travels as the material name of its access, so it needs no separate path to
  // the view.
  void ShowMaterial(MaterialAccess& access) override {
    if (view) view->SetNameText(7, access.GetMaterialName());
  }
  // The access is ignored: without a texture popup, no control here depends on the name.
  void EnableControls(MaterialAccess&, bool enabled) override {
    if (!view) return;
    view->EnableLabel(7, enabled);
    view->EnableName(7, enabled);
  }
  // The note has no catalogue material and its row no pick button. Nothing
  // is asked of the picker, so the name stays empty: answering true would
  // have the pick apply that empty name and erase the note's text.
  bool PickMaterial(IMaterialPicker*& picker, TXString&, double&, TXString&) override {
    // Released even though it was not used, so callers find the picker consumed and null just as
    // with the other rows.
    picker->Release();
    picker = nullptr;
    return false;
  }
  MaterialAccess* CreateAccess() const override { return new NoteMaterialAccess(); }
};

}  // namespace Shelving
