// The dialog that defines one field of a tag layout: a text calculated
// from a definition in the formula language, built from pop-ups of the
// sources of values (object parameters, record fields, object and general
// functions, incrementing values) with an optional unit format, or a value
// the user enters, with its type and default.
#pragma once

#include <memory>

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "datamark/ui/DataParamsDialogHelper.h"
#include "ydfc/tools/SelectionSupport.h"
#include "ydfc/ui/YDDialog.h"

namespace Datamark::UI {

struct TagFieldDefinition {
  TXString label;
  bool calculated = true;
  TXString definition;
  int16_t valueType = 0;  // 0 text, 1 integer, 2 boolean, 3 real number, 4 pop-up
  uint8_t fieldStyle = 0, fieldAccuracy = 0;
  std::vector<TXString> choices;
  TXString defaultValue;
};

// How a value of a source is measured, and the unit and precision shown.
struct FieldFormatSettings {
  int32_t kind = 0;  // 0 none, 1 length, 2 area, 3 volume, 4 angle
  int16_t unit = 0;  // 0 document units
  int16_t previousUnit = 0;
  int16_t precision = 0;
  bool showUnitMark = false;
};

class CDlgDefineTagField : public YDFC::YDUI::YDDialog {
 public:
  enum ECategory : int16_t {
    eObjectParameter = 0,
    eRecordField = 1,
    eIfcProperty = 2,
    eObjectFunction = 3,
    eGeneralFunction = 4,
    eIncrementingValue = 5
  };

  explicit CDlgDefineTagField(const TagFieldDefinition& definition);
  // Several texts at once: the dialog shows the first; what the user
  // changes goes into every one of them, the rest stays as each had it.
  explicit CDlgDefineTagField(const std::vector<TagFieldDefinition>& definitions);
  void GetResult(TagFieldDefinition& out) const;
  void ApplyChanges(std::vector<TagFieldDefinition>& definitions) const;

  // The state the definition text gives the pop-ups.
  void ReadDefinition();
  // The reference of the current category (with its unit format) added
  // to the end of the definition.
  void AppendReference();
  int16_t GetCategory() const { return fCategory; }
  const FieldFormatSettings& GetFormat(int16_t category) const { return fFormats[category]; }
  const TXString& GetName(int i) const { return fNames[i]; }
  const TXString& GetDefinition() const { return fDefinition; }
  bool IsLinked() const { return fLinked; }
  // The value kind of a source (the names with their "#").
  static int32_t ValueKindOf(const TXString& s1, const TXString& s2, const TXString& s3 = TXString());

 protected:
  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override;
  void OnDefaultButtonEvent() override;
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
  void DispatchListBrowserEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) override;

 private:
  void InitEventHandlers();
  void OnRadioGroup(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnCategoryChosen(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnObjectTypeChosen(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnRecordFormatChosen(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnEntityChosen(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnPsetChosen(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnSourceValueChosen(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnUnitChosen(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnSequenceKindChosen(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnSequenceSettings(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnAddReference(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnValueTypeChosen(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnDefine(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);

  // Refills one format group (its unit and precision pull-downs and mark
  // check box) for the value kind of the source s1, s2, s3; at
  // initialisation (userChange false) the settings are kept as they were.
  void RefreshFormatGroup(FieldFormatSettings& format, TControlID unitControl, TControlID precisionControl,
                          TControlID markControl, const TXString& s1, const TXString& s2, const TXString& s3,
                          bool userChange);
  // The group of a category, with the category's own controls and source.
  void RefreshFormatGroup(int16_t category, bool userChange);
  void FillDefaultPopup();
  void DefineField();
  void ConvertSequenceValues(int32_t toState);
  void FillIfcSource(const TXString& entity, const TXString& pset, const TXString& property);
  void OnIfcEntityChosen();
  void OnLinkedEntityChosen();
  void ShowSourcePanes();
  TXString SourceOf(int16_t category, int i) const;

  TXString fLabel;
  bool fCalculated = true, fUserEntered = false;
  TXString fDefinition;
  int16_t fValueType = 0;
  uint8_t fFieldStyle = 0, fFieldAccuracy = 0;
  std::vector<TXString> fChoices;
  TXString fDefaultValue;
  size_t fDefaultIndex = 0;
  bool fDefaultShowsChoices = false;

  int16_t fCategory = eObjectParameter;
  TXString fNames[3];  // of the reference read from the definition
  TXString fObjectType, fParameter, fRecordFormat, fRecordField, fObjectFunction, fGeneralFunction;
  // The IFC source of the first reference, and the entity last chosen.
  TXString fIfcEntity, fIfcPset, fIfcProperty, fRememberedEntity;
  FieldFormatSettings fFormats[4];
  bool fLinked = false;
  int16_t fLinkedCategory = 0;
  TXString fLinkNames[3];
  TXString fLinkedObjectType, fLinkedParameter, fLinkedFormat, fLinkedField;
  TXString fLinkedEntity, fLinkedPset, fLinkedProperty, fRememberedLinkedEntity;
  // Incrementing value.
  bool fIntegers = true, fLowerCase = false, fUpperCase = false;
  TXString fStart{"1"}, fNext{"1"};
  int32_t fIncrement = 1;
  int32_t fLetterState = 0;  // 0 digits, 1 lower-case, 2 upper-case letters

  CDataParamsDialogHelper fHelper;
  YDFC::Tools::YDSelectionSupport fSelection;
  bool fMultiple = false;
  // The control-to-handler table, made on the first event.
  std::shared_ptr<void> fEventHandlers;
};

}  // namespace Datamark::UI
