// The data tag service (IDatamarkSupport) and the text-link service
// (IDatamarkTextLinkSupport) the module offers to the host and to other
// modules.
#pragma once

#include "IDatamarkSupport.h"
#include "IDatamarkTextLinkSupport.h"
#include "IYDUnknown.h"

namespace Datamark::Interfaces {

class CDatamarkSupport : public YCOMImpl<Yardlow::Extension::IDatamarkSupport> {
 public:
  explicit CDatamarkSupport(CallBackBlock*) {}
  void UpdateTagForObjectChange(KDObjectHandle tag, bool isMove, WorldPt3& offset, bool keepWithObject) override;
  void BeginMultipleMove() override { fIdle = false; }
  void EndMultipleMove() override;
  bool IsMultipleMoveIdle() override { return fIdle; }
  bool CanBeTagged(KDObjectHandle object) override;
  void UpdateTaggedTags(KDObjectHandle object) override;
  bool GetTagTexts(KDObjectHandle tag, std::vector<Yardlow::Extension::TagTextPair>& out) override;
  bool GetTagsOfObject(KDObjectHandle object, std::vector<KDObjectHandle>& out) override;
  bool AssociateWithObject(KDObjectHandle tag, KDObjectHandle object) override;

  bool IsEnding() const { return fEnding; }
  // A tag of the open bracket waits for its update at the bracket's end.
  void NoteMoved() { fMoved = true; }

 private:
  bool KeepTagAtReference(KDObjectHandle tag);
  bool fIdle = true;
  bool fMoved = false;
  bool fEnding = false;
};

class CDatamarkTextLinkSupport : public YCOMImpl<Yardlow::Extension::IDatamarkTextLinkSupport> {
 public:
  explicit CDatamarkTextLinkSupport(CallBackBlock*) {}
  void GetPaletteLabels(TXString& separator, TXString& checkBox, TXString& button) override;
  TXString GetPaletteTitle(bool plural) override;
  bool IsTextLinked(KDObjectHandle text) override;
  void SetTextLinked(KDObjectHandle text, bool linked) override;
  bool IsInDatamark(KDObjectHandle object) override;
  void DefineTagFieldForSelection() override;
  TXString GetFieldFormula(KDObjectHandle text) override;
  void SetFieldFormula(KDObjectHandle text, const TXString& formula) override;
  TXString GetFieldValue(KDObjectHandle text) override;
  void SetFieldValue(KDObjectHandle text, const TXString& value) override;
};

// Clears the six hidden move parameters of a tag.
void ClearMoveParameters(KDObjectHandle tag);

// The text a tag field shows for a user value: the host's texts of the
// boolean values for a boolean field ("True" exactly is true).
TXString UserValueText(int32_t dataType, const TXString& value);

}  // namespace Datamark::Interfaces
