// The service that fills a dialog's searchable pull-downs with what a data
// field can refer to (object types and parameters, record formats and
// fields, IFC entities, property sets and properties, object functions) and
// tells which kind of source a name triple denotes. A caller hands over its
// dialog once (Initialize), then names controls by their IDs; each fill
// writes the chosen key into the result (the variable bound to the control)
// and updates the control from it.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "TXString.h"
#include "YDTypes.h"

namespace YDFC::YDUI {
class YDDialog;
}

namespace Yardlow {

inline constexpr YDIID IID_IDataParamsDialogHelper = YDIID::FromString("{B2A71D23-27B8-47F0-9CD0-4DF346C7654E}");

// The source kinds GetParameterKind answers, in the order of a field's
// source pop-up.
enum DataParamSourceKind : int32_t {
  kObjectParameters = 0,
  kRecordFormat = 1,
  kIFCEntity = 2,
  kObjectFunction = 3,
  kGeneralFunction = 4,
  kIncrementingValue = 5,
  kNoDataParamSource = 6,
};

class YD_EXPORT_TYPE IDataParamsDialogHelper : public IYDUnknown {
 public:
  virtual void Initialize(YDFC::YDUI::YDDialog* dialog, const TXString& separator, const TXString& quote) = 0;
  virtual int32_t GetParameterKind(const TXString& first, const TXString& second, const TXString& third) = 0;
  virtual void FillObjectTypes(int32_t control, bool keepSelection, const TXString& selection, TXString& result) = 0;
  virtual void FillObjectParameters(int32_t control, const TXString& objectType, bool keepSelection,
                                    const TXString& selection, TXString& result) = 0;
  virtual void FillRecordFormats(int32_t control, bool keepSelection, const TXString& selection, TXString& result) = 0;
  virtual void FillRecordFields(int32_t control, const TXString& formatName, bool keepSelection,
                                const TXString& selection, TXString& result) = 0;
  virtual void FillIfcChoices(int32_t entityControl, int32_t psetControl, int32_t propertyControl, bool keepSelection,
                              const TXString& entity, const TXString& pset, const TXString& property,
                              TXString& entityResult, TXString& psetResult, TXString& propertyResult) = 0;
  virtual bool HasFewerThanTwoItems(int32_t control) = 0;
  virtual bool IsChooseNewIfcEntityItem(const TXString& text) = 0;
  virtual bool ChooseNewIfcEntity(int32_t entityControl, int32_t psetControl, int32_t propertyControl,
                                  TXString& entity, TXString& entityResult, TXString& psetResult,
                                  TXString& propertyResult) = 0;
  virtual void FillIfcEntities(int32_t control, const TXString& selection, TXString& result) = 0;
  virtual void FillIfcPsets(int32_t psetControl, int32_t propertyControl, const TXString& entity,
                            const TXString& psetSelection, const TXString& propertySelection, TXString& psetResult,
                            TXString& propertyResult) = 0;
  virtual void FillIfcProperties(int32_t control, const TXString& entity, const TXString& pset,
                                 const TXString& selection, TXString& result) = 0;
  virtual void FillFunctions(int32_t control, bool keepSelection, const TXString& selection, TXString& result) = 0;
};

}  // namespace Yardlow
