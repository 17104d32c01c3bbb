// The data-parameter dialog helper: the pull-downs of a field's source
// (object types and parameters, record formats and fields, IFC entities,
// property sets and properties, object functions) and the kind of source a
// name triple denotes.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "IDataParamsDialogHelper.h"
#include "datamark/utilities/ObjectComponents.h"

namespace Datamark::UI {

class CDataParamsDialogHelper : public YCOMImpl<Yardlow::IDataParamsDialogHelper> {
 public:
  using Choices = std::vector<std::pair<TXString, TXString>>;  // (name, display text)

  explicit CDataParamsDialogHelper(CallBackBlock* = nullptr);

  void Initialize(YDFC::YDUI::YDDialog* dialog, const TXString& separator, const TXString& quote) override;
  int32_t GetParameterKind(const TXString& first, const TXString& second, const TXString& third) override;
  void FillObjectTypes(int32_t control, bool keepSelection, const TXString& selection, TXString& result) override;
  void FillObjectParameters(int32_t control, const TXString& objectType, bool keepSelection, const TXString& selection,
                            TXString& result) override;
  void FillRecordFormats(int32_t control, bool keepSelection, const TXString& selection, TXString& result) override;
  void FillRecordFields(int32_t control, const TXString& formatName, bool keepSelection, const TXString& selection,
                        TXString& result) override;
  void FillIfcChoices(int32_t entityControl, int32_t psetControl, int32_t propertyControl, bool keepSelection,
                      const TXString& entity, const TXString& pset, const TXString& property, TXString& entityResult,
                      TXString& psetResult, TXString& propertyResult) override;
  bool HasFewerThanTwoItems(int32_t control) override;
  bool IsChooseNewIfcEntityItem(const TXString& text) override;
  bool ChooseNewIfcEntity(int32_t entityControl, int32_t psetControl, int32_t propertyControl, TXString& entity,
                          TXString& entityResult, TXString& psetResult, TXString& propertyResult) override;
  void FillIfcEntities(int32_t control, const TXString& selection, TXString& result) override;
  void FillIfcPsets(int32_t psetControl, int32_t propertyControl, const TXString& entity, const TXString& psetSelection,
                    const TXString& propertySelection, TXString& psetResult, TXString& propertyResult) override;
  void FillIfcProperties(int32_t control, const TXString& entity, const TXString& pset, const TXString& selection,
                         TXString& result) override;
  void FillFunctions(int32_t control, bool keepSelection, const TXString& selection, TXString& result) override;

  // The name inside a display text (see the display forms).
  TXString ExtractKey(const TXString& text, bool firstFlag, bool secondFlag) const;
  void AddIfcEntity(const TXString& entity) { OfferEntity(entity); }
  // The property sets of every entity (not their direct properties), for
  // the pseudo entity "AnyIFCEntity", and the properties of the one chosen.
  void FillAnyEntityPsets(int32_t psetControl, int32_t propertyControl, const TXString& psetSelection,
                          const TXString& propertySelection, TXString& psetResult, TXString& propertyResult);

  // What the lists hold (for the dialog and its tests).
  const Choices& GetRecordFormats() const { return fRecordFormats; }
  const Choices& GetOfferedEntities() const { return fOfferedEntities; }
  const Choices& GetPropertyChoices() const { return fPropertyChoices; }
  bool CollectProperties(const TXString& entity, const TXString& pset);

 private:
  void BuildRecordFormats();
  bool OfferEntity(const TXString& entity);
  TXString Shown(const std::pair<TXString, TXString>& pair) const;
  enum class Form { kDecorated, kQuoted, kAsIs };
  // Refills the pull-down (the display text in its form) and answers the
  // chosen key: the selection when found (and kept), else the first key.
  TXString Fill(int32_t control, const Choices& choices, bool keepSelection, const TXString& selection, Form form);
  void Update(int32_t control);

  YDFC::YDUI::YDDialog* fDialog = nullptr;
  int32_t fDialogID = 0;
  TXString fSeparator, fQuote;
  bool fDecorated = false;
  Choices fRecordFormats;
  Utilities::IfcNameTable fIfc;
  Choices fOfferedEntities, fPsetChoices, fPropertyChoices;
};

}  // namespace Datamark::UI
