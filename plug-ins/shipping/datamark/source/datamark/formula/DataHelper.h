// The data-parameter service the module offers the host.
#pragma once

#include <memory>

#include "IDataParamsHelper.h"
#include "datamark/formula/FormulaParserHelper.h"

struct CallBackBlock;

namespace Datamark::Formula {

// Holds at most one datum at a time: a choosing method replaces it, and the reading methods work
// on whatever was chosen last.
class CDataHelper : public YCOMImpl<Yardlow::IDataParamsHelper> {
 public:
  explicit CDataHelper(CallBackBlock* block);
  ~CDataHelper() override;

  bool ChooseParameter(const TXString& name1, const TXString& name2, const TXString& name3) override;
  bool SetRecordField(const TXString& record, const TXString& field) override;
  bool SetIFCProperty(const TXString& entity, const TXString& property) override;
  bool SetIFCPropertySetProperty(const TXString& entity, const TXString& propertySet,
                                 const TXString& property) override;
  bool SetFunction(const TXString& code) override;
  void Clear() override;
  Yardlow::DataParamValue GetValue(KDObjectHandle object) override;
  void GetValues(const std::vector<KDObjectHandle>& objects, std::vector<Yardlow::DataParamValue>& out) override;
  // Takes the record by reference because its displayedReal is rewritten along with the returned
  // text.
  TXString GetValueText(Yardlow::DataParamValue& value) override;
  Yardlow::DataParamValue GetValueOfText(const TXString& text) override;
  int32_t GetValueType() override;
  int32_t GetFunctionIndex() override;

 private:
  bool Choose(std::shared_ptr<CFormulaParserHelper> datum);
  Yardlow::DataParamValue Read(KDObjectHandle object);

  // Null before the first choice, after Clear and after a failed choice. Once Choose has returned,
  // a non-null pointer means a datum that passed Validate, so the other methods test only for
  // null.
  std::shared_ptr<CFormulaParserHelper> fDatum;
};

}  // namespace Datamark::Formula
