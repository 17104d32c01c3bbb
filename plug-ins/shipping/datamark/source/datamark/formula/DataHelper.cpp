/*
 * Keeps one chosen datum (a record field, an IFC property or a function code) and answers for it:
 * value, text, type and function number. The choosing methods build a CFormulaParserHelper and
 * hand it to Choose, which keeps it only if it validates. Values then come through Read, which
 * turns a CFormulaValue into a DataParamValue. Without a successful choice the answers are default
 * records, empty text or 0.
 */
#include "datamark/formula/DataHelper.h"

namespace Datamark::Formula {

using Yardlow::DataParamValue;

CDataHelper::CDataHelper(CallBackBlock*) {}
CDataHelper::~CDataHelper() = default;

// The new datum is stored before it is validated, so a failed choice also drops the one chosen
// earlier.
bool CDataHelper::Choose(std::shared_ptr<CFormulaParserHelper> datum) {
  fDatum = std::move(datum);
  if (!fDatum->Validate()) {
    fDatum.reset();
    return false;
  }
  fDatum->SetUnchecked(false);
  return true;
}

// The names given decide the mode: one is a function code, two are record and field, three are IFC
// entity, property set and property. A first name repeated as the second, as in ("IfcWall",
// "ifcwall", "Name"), asks for property Name of the entity itself.
bool CDataHelper::ChooseParameter(const TXString& name1, const TXString& name2, const TXString& name3) {
  if (name2.IsEmpty() && name3.IsEmpty()) return Choose(std::make_shared<CFormulaParserHelper>(name1));
  if (name3.IsEmpty()) return Choose(std::make_shared<CFormulaParserHelper>(name1, name2, eRecordFieldMode));
  if (name1.EqualNoCase(name2)) return Choose(std::make_shared<CFormulaParserHelper>(name1, name3, eIfcPropertyMode));
  return Choose(std::make_shared<CFormulaParserHelper>(name1, name2, name3));
}

bool CDataHelper::SetRecordField(const TXString& record, const TXString& field) {
  return Choose(std::make_shared<CFormulaParserHelper>(record, field, eRecordFieldMode));
}
bool CDataHelper::SetIFCProperty(const TXString& entity, const TXString& property) {
  return Choose(std::make_shared<CFormulaParserHelper>(entity, property, eIfcPropertyMode));
}
bool CDataHelper::SetIFCPropertySetProperty(const TXString& entity, const TXString& propertySet,
                                            const TXString& property) {
  return Choose(std::make_shared<CFormulaParserHelper>(entity, propertySet, property));
}
// The code comes without its # signs, which WrappedCode adds: "L" is looked up as "#L#".
bool CDataHelper::SetFunction(const TXString& code) { return Choose(std::make_shared<CFormulaParserHelper>(code)); }

void CDataHelper::Clear() { fDatum.reset(); }

DataParamValue CDataHelper::Read(KDObjectHandle object) {
  DataParamValue record;
  if (!fDatum) return record;
  CFormulaValue value;
  ResolverFlags flags = {0, 0};
  if (!fDatum->Evaluate(object, nullptr, 0, flags, value)) return record;
  switch (value.kind) {
    case eTextValue:
      record.type = 1;
      record.text = value.text;
      break;
    case eIntegerValue:
      record.type = 2;
      record.text = value.text;
      record.integer = value.integer;
      record.displayedReal = value.displayedReal;
      break;
    case eRealValue:
      record.type = 3;
      record.text = value.text;
      record.real = value.real;
      record.displayedReal = value.displayedReal;
      break;
    default:
      break;
  }
  return record;
}

DataParamValue CDataHelper::GetValue(KDObjectHandle object) { return Read(object); }

// Objects that fail to evaluate still get a default record, so out[i] belongs to objects[i].
void CDataHelper::GetValues(const std::vector<KDObjectHandle>& objects, std::vector<DataParamValue>& out) {
  out.clear();
  for (KDObjectHandle object : objects) out.push_back(Read(object));
}

TXString CDataHelper::GetValueText(DataParamValue& record) {
  if (!fDatum || record.type == 0) return TXString();
  CFormulaValue value;
  value.text = record.text;
  value.integer = record.integer;
  value.real = record.real;
  value.kind = record.type == 2 ? eIntegerValue : record.type == 3 ? eRealValue : eTextValue;
  TXString text = fDatum->FormatValue(value);
  // The CFormulaValue is fresh, so this becomes kNotSetReal unless FormatValue sets it.
  record.displayedReal = value.displayedReal;
  return text;
}

DataParamValue CDataHelper::GetValueOfText(const TXString& text) {
  if (!fDatum) return DataParamValue();
  fDatum->SetOverrideText(text);
  DataParamValue record = Read(nullptr);
  // The override stays on the datum until replaced; emptying it keeps this text out of later
  // reads.
  fDatum->SetOverrideText(TXString());
  return record;
}

// The answers are the numbers Read puts in record.type, one above the value kind.
int32_t CDataHelper::GetValueType() {
  if (!fDatum) return 0;
  switch (fDatum->GetValueKind()) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    default: return 0;
  }
}

// Gives the 1-based place in the list, so "#N#" is 4, and 13 for a function code outside it, such
// as "#AREA#".
int32_t CDataHelper::GetFunctionIndex() {
  if (!fDatum) return 0;
  TXString code = fDatum->GetCode();
  if (code.IsEmpty()) return 0;
  static const char16_t* const kLegacyCodes[] = {u"#L#",    u"#C#",    u"#ST#",   u"#N#",   u"#SYMBOL#", u"#OSTYLE#",
                                                 u"#IPX#",  u"#IPY#",  u"#IPZ#",  u"#XCTR#", u"#YCTR#",  u"#ZCTR#"};
  for (size_t i = 0; i < std::size(kLegacyCodes); ++i)
    if (code.Equal(TXString(kLegacyCodes[i]))) return int32_t(i + 1);
  return 13;
}

}  // namespace Datamark::Formula
