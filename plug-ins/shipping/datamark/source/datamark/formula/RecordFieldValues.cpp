// Record fields as field values: finding the record on the object, its
// members or the document, and reading the stored text by the field's type.
#include <map>

#include <cmath>
#include <cstdio>

#include "IIrrigationUnits.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "datamark/formula/FormulaParserHelper.h"
#include "datamark/formula/HostNumbers.h"
#include "datamark/utilities/FieldReferences.h"
#include "datamark/utilities/ObjectComponents.h"
#include "datamark/utilities/ParametersData.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/tools/StringConv.h"

namespace Datamark::Formula {

namespace {

using Yardlow::Extension::IIrrigationUnits;
using YDFC::Tools::YDStringConv;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDRecordObj;

// Field types that hold a number the host stores as a real.
bool IsNumericFieldType(int32_t type) { return type >= 0 && type < 32 && ((0x708c88u >> type) & 1u); }

bool IsLengthType(int32_t type) { return type == 7 || type == 10 || type == 11 || type == 15; }

using Utilities::NoCaseLess;

const std::map<TXString, int32_t, NoCaseLess>& SpaceFieldTypes() {
  static const std::map<TXString, int32_t, NoCaseLess> table = {
      {"Proposed Area", 21},      {"Text Rotation", 20},      {"Area", 21},         {"Volume", 22},
      {"Gross Area", 21},         {"Gross Volume", 22},       {"GSA BIM Area", 21}, {"Custom Area", 21},
      {"SubtractionAreaNum", 21}, {"MeasuredNetAreaNum", 21}, {"Finish Base", 14},  {"Finish Floor", 14},
      {"Finish WallN", 14},       {"Finish WallS", 14},       {"Finish WallE", 14}, {"Finish WallW", 14},
  };
  return table;
}

const std::map<TXString, int16_t, NoCaseLess>& IrrigationFormatKinds() {
  static const std::map<TXString, int16_t, NoCaseLess> table = {
      {"IrrigationOutlet", 533},   {"IrrigationOutletDrip", 539}, {"IrrigationPipe", 534},
      {"IrrigationPOC", 531},      {"IrrigationSysComps", 535},   {"IrrigationDesignZone", 536},
      {"IrrigationValve", 540},
  };
  return table;
}

// The irrigation module's units service for one call; absent when that
// module is not loaded.
class IrrigationUnits {
 public:
  IrrigationUnits() {
    void* out = nullptr;
    if (JD_YDQueryInterface(IID_IIrrigationUnits, &out) == 0) fUnits = static_cast<IIrrigationUnits*>(out);
  }
  ~IrrigationUnits() {
    if (fUnits) fUnits->Release();
  }
  IrrigationUnits(const IrrigationUnits&) = delete;
  IrrigationUnits& operator=(const IrrigationUnits&) = delete;
  IIrrigationUnits* operator->() const { return fUnits; }
  explicit operator bool() const { return fUnits != nullptr; }

  int32_t CurrentUnit(int32_t group) {
    int32_t unit = 0;
    switch (group) {
      case 4: fUnits->GetSizeUnit(unit); break;
      case 5: fUnits->GetDistanceUnit(unit); break;
      case 6: fUnits->GetFlowUnit(unit); break;
      case 7: fUnits->GetPressureUnit(unit); break;
      case 8: fUnits->GetVelocityUnit(unit); break;
    }
    return unit;
  }
  TXString Format(int32_t group, int32_t unit, double value) {
    TXString out;
    switch (group) {
      case 4: fUnits->FormatSize(unit, value, out, true); break;
      case 5: fUnits->FormatDistance(unit, value, out, true); break;
      case 6: fUnits->FormatFlow(unit, value, out, true); break;
      case 7: fUnits->FormatPressure(unit, value, out, true); break;
      case 8: fUnits->FormatVelocity(unit, value, out, true); break;
    }
    return out;
  }
  double Convert(int32_t group, int32_t unit, double value) {
    switch (group) {
      case 4: return fUnits->SizeToUnit(unit, value);
      case 5: return fUnits->DistanceToUnit(unit, value);
      case 6: return fUnits->FlowToUnit(unit, value);
      case 7: return fUnits->PressureToUnit(unit, value);
      case 8: return fUnits->VelocityToUnit(unit, value);
    }
    return value;
  }
  double Parse(int32_t group, int32_t unit, const TXString& text) {
    switch (group) {
      case 4: return fUnits->ParseSize(unit, text);
      case 5: return fUnits->ParseDistance(unit, text);
      case 6: return fUnits->ParseFlow(unit, text);
      case 7: return fUnits->ParsePressure(unit, text);
      case 8: return fUnits->ParseVelocity(unit, text);
    }
    return 0;
  }

 private:
  IIrrigationUnits* fUnits = nullptr;
};

TXString HostWord(int16_t index) { return TXIndexedResourceString(2103, index, 1).GetText(); }

TXString DimensionText(double x) { return HostNumbers::FormatDimension(x); }

int32_t AngleUnitNumber() {
  switch (HostNumbers::DocumentAngleUnit()) {
    case 1: return 32;
    case 2: return 33;
    default: return 31;
  }
}

// The fields of the format named exactly "Space" have fixed types, wherever
// the field was read from; a stored value is brought into the document's
// units and shown in its kind's text. A text given in place of the value is
// left as typed.
void ApplySpaceFieldTable(RecordFieldResolution& out, bool overridden) {
  if (!out.formatName.Equal(TXString("Space"))) return;
  auto it = SpaceFieldTypes().find(out.fieldName);
  if (it == SpaceFieldTypes().end()) return;
  out.fieldType = it->second;
  if (overridden) return;
  if (out.fieldType == 21) {
    out.real = YDStringConv::UnscaleAreaByUnitFactor(out.real);
    out.valueText = YDStringConv(out.real).GetAreaText(false);
  } else if (out.fieldType == 20) {
    out.valueText = HostNumbers::FormatAngle(out.real);
  } else if (out.fieldType == 22) {
    out.real = YDStringConv::UnscaleVolumeByUnitFactor(out.real);
    out.valueText = YDStringConv(out.real).GetVolumeText();
  }
}

}  // namespace

bool CFormulaParserHelper::ResolveRecordField(KDObjectHandle object, int32_t pass, bool searchDocument,
                                              ResolverFlags flags, RecordFieldResolution& out, bool evaluating) {
  out = RecordFieldResolution();
  out.formatName = Stripped(fFirst);
  out.fieldName = Stripped(fLast);
  if (fForEvaluator) flags[0] = flags[1] = 0;
  KDObjectHandle record = nullptr;
  if (object) {
    record = YDRecordObj::FindRecordByFormatName(object, out.formatName);
    if (!record && gSDK) {
      KDObjectHandle associated = gSDK->GetAssociatedObject(object);
      if (associated) record = YDRecordObj::FindRecordByFormatName(associated, out.formatName);
    }
  }
  // The members are walked for an object that answers the data tag
  // provider, and for a group. Two rules meet here and contradict for a
  // group: the record field resolver's own rule walks members only of an
  // object that answers the provider (groups answer none), while the
  // formula evaluator's group rule (CFormulaParser: a record field of a
  // group is resolved once per member, one line per member) asks for the
  // group's members. The evaluator's rule holds: it is the rule that
  // defines how a group's fields are read.
  constexpr int16_t kGroupObjectType = 11;
  if (fForEvaluator && object && !record &&
      (YDFC::YDObjects::YDObject(object).GetType() == kGroupObjectType || Utilities::HasDatamarkProvider(object))) {
    int32_t count = 0;
    for (KDObjectHandle m = gSDK ? gSDK->GetFirstMemberObject(object) : nullptr; m; m = gSDK->GetNextObject(m)) {
      KDObjectHandle r = YDRecordObj::FindRecordByFormatName(m, out.formatName);
      if (r && ++count == pass) {
        record = r;
        flags[0] = 1;
        break;
      }
    }
  }
  // Without an object: the record of a named object, or the format itself.
  // A text given in place of the stored value is read by the format's field
  // even though no document record is searched for it. A record format is
  // named by itself, not by an object carrying its record, so without this
  // route a record field could never be validated without an object, and
  // the helper's value of a text (read as the parameter's raw value, with
  // no object and no document search) would fail for every record field.
  // Those two are the route's only uses: a value read for a tag without an
  // object still fails here, so the tag's own record and the default record
  // answer as they would without the route.
  bool overridden = !fOverrideText.IsEmpty();
  bool formatRoute = evaluating ? overridden : (searchDocument || overridden);
  // The object named like the format comes from the host's GetNamedObject
  // (operation 226) itself.
  KDObjectHandle named =
      !object && !record && gSDK && (searchDocument || formatRoute) ? gSDK->GetNamedObject(out.formatName) : nullptr;
  bool namedIsFormat = formatRoute && named && YDFC::YDObjects::YDRecordFormatObj::IsRecordFormatObject(named);
  if (named && !namedIsFormat && searchDocument) record = YDRecordObj::FindRecordByFormatName(named, out.formatName);
  if (record) {
    if (fForEvaluator) flags[1] = 1;
    YDRecordObj rec(record, YDFC::YDObjects::kRecordKindOrdinary);
    out.record = record;
    out.valueText = rec.GetFieldString(out.fieldName);
    if (!fOverrideText.IsEmpty()) out.valueText = fOverrideText;
    out.fieldType = rec.GetFieldType(out.fieldName);
    out.real = IsNumericFieldType(out.fieldType) ? rec.GetFieldReal(out.fieldName) : 0;
    ApplySpaceFieldTable(out, overridden);
    return true;
  }
  // Without an object, a format of the document (a plug-in object type's
  // parameters among them) holds the field: its type and default value.
  if (namedIsFormat) {
    YDFC::YDObjects::YDRecordFormatObj f(named, YDFC::YDObjects::kRecordKindOrdinary);
    int64_t index = f.GetFieldIndex(out.fieldName);
    if (index >= 0) {
      out.fieldType = f.GetFieldTypeByIndex(index);
      out.valueText = fOverrideText.IsEmpty() ? f.GetFieldStringByIndex(index) : fOverrideText;
      out.real = IsNumericFieldType(out.fieldType) ? f.GetFieldRealByIndex(index) : 0;
      out.record = nullptr;
      ApplySpaceFieldTable(out, overridden);
      return true;
    }
  }
  // A parameter of a plug-in object type the host knows, though the
  // document holds no object of it yet: only its type is known. The type and
  // the parameter are matched by their universal names, the names fields
  // are written with; a shown name does not name them.
  if (!object && searchDocument) {
    const Utilities::CatalogueEntry* type = Utilities::FindCatalogueTypeByTypeName(out.formatName);
    const Utilities::CatalogueParameter* parameter =
        type ? Utilities::FindCatalogueParameter(*type, out.fieldName) : nullptr;
    if (parameter) {
      out.valueText = fOverrideText;
      out.fieldType = parameter->type;
      out.real = 0;
      out.record = nullptr;
      return true;
    }
  }
  return false;
}

CFormulaParserHelper::NumberStyle CFormulaParserHelper::NumberStyleOf(const RecordFieldResolution& r) {
  NumberStyle s;
  IrrigationUnits units;
  auto kind = IrrigationFormatKinds().find(r.formatName);
  int32_t group = 0;
  if (units && kind != IrrigationFormatKinds().end() && units->GetParamUnitKind(kind->second, r.fieldName, group)) {
    s.decimals = units->GetPrecision(group);
    if (group == 2) {
      s.style = 14;
    } else if (group == 3) {
      s.style = 6;
    } else if (group >= 4 && group <= 8) {
      s.irrigationGroup = group;
    } else {
      s.style = 0;
    }
    return s;
  }
  // Without the units service an irrigation field reads as its own style.
  YDFC::YDObjects::YDRecordFormatObj format(YDFC::YDObjects::YDRecordFormatObj::GetRecordFormatHandle(r.formatName),
                                            YDFC::YDObjects::kRecordKindOrdinary);
  int64_t index = format.GetFieldIndex(r.fieldName);
  s.style = index >= 0 ? format.GetFieldNumStyleByIndex(index) : 0;
  s.accuracy = index >= 0 ? format.GetFieldAccuracyByIndex(index) : 0;
  if (s.style == 0) s.accuracy = fDefaultPrecision;
  s.ownStyle = true;
  return s;
}

bool CFormulaParserHelper::GetRecordFieldValue(KDObjectHandle object, int32_t pass, ResolverFlags flags,
                                               CFormulaValue& value) {
  RecordFieldResolution r;
  bool resolved = ResolveRecordField(object, pass, fOverrideText.IsEmpty(), flags, r, true);
  value.kind = eTextValue;
  value.text.Clear();
  value.integer = 0;
  value.real = 0;
  value.hasDisplayedReal = false;
  if (!resolved) return false;
  const TXString& T = r.valueText;
  bool overridden = !fOverrideText.IsEmpty();
  auto number = [&](bool parsedOk, double parsed) { return overridden ? (parsedOk ? parsed : 0) : r.real; };
  double parsed = 0;
  switch (r.fieldType) {
    case 1: {
      value.kind = eIntegerValue;
      if (HostNumbers::ParseNumber(0, T, parsed)) {
        value.integer = T.atoi();
        value.text = FormatIntegerText(TXString("%d"), int(value.integer));
      }
      value.quantity.valid = true;
      value.quantity.style = 0;
      value.quantity.kind = eScalar;
      value.quantity.value = double(value.integer);
      return true;
    }
    case 2: {
      const TXString words[] = {HostWord(6), HostWord(69), "TRUE", "Yes", "1", HostWord(7), HostWord(70), "FALSE", "NO", "0"};
      for (const TXString& w : words)
        if (!w.IsEmpty() && T.EqualNoCase(w)) {
          value.text = T;
          break;
        }
      return true;
    }
    case 5:
    case 6:
      return true;
    case 7:
    case 10:
    case 11:
    case 15:
      value.kind = eRealValue;
      if (HostNumbers::ParseDimension(T, parsed)) {
        value.real = number(true, parsed);
        value.text = DimensionText(value.real);
        value.hasDisplayedReal = true;
        value.quantity.valid = true;
        value.quantity.style = 5;
        value.quantity.kind = eLength;
        value.quantity.value = value.real;
        value.displayedReal = RoundForDisplay(value.real, kLengthClass, -1);
      }
      return true;
    case 20:
      value.kind = eRealValue;
      if (HostNumbers::ParseAngle(T, parsed)) {
        value.real = number(true, parsed);
        value.text = HostNumbers::FormatAngle(value.real);
        value.quantity.valid = true;
        value.quantity.style = 6;
        value.quantity.value = value.real;
        value.quantity.kind = eAngle;
      }
      return true;
    case 21:
    case 22: {
      bool area = r.fieldType == 21;
      value.kind = eRealValue;
      if (area ? HostNumbers::ParseArea(T, parsed) : HostNumbers::ParseVolume(T, parsed)) {
        value.real = number(true, parsed);
        YDStringConv conv(value.real);
        value.text = area ? conv.GetAreaText(false) : conv.GetVolumeText();
        value.quantity.valid = true;
        value.quantity.style = area ? 11 : 12;
        value.quantity.value = value.real;
        value.quantity.kind = area ? eArea : eVolume;
        value.displayedReal = RoundForDisplay(value.real, area ? kAreaClass : kVolumeClass, -1);
      }
      return true;
    }
    case 3: {
      NumberStyle s = NumberStyleOf(r);
      if (s.irrigationGroup) {
        IrrigationUnits units;
        int32_t group = s.irrigationGroup;
        int32_t unit = units ? units.CurrentUnit(group) : 0;
        double p = overridden && units ? units.Parse(group, unit, T) : r.real;
        value.text = units ? units.Format(group, unit, p) : TXString();
        value.kind = fUnchecked ? eTextValue : eRealValue;
        value.real = p;
        if (value.kind == eRealValue && units)
          value.displayedReal = RoundForDisplay(units.Convert(group, unit, p), kPlainClass, s.decimals);
        return true;
      }
      // An irrigation group chooses the style alone: the precision stays unset.
      if (s.ownStyle) value.quantity.precision = int16_t(s.accuracy);
      switch (s.style) {
        case 0: case 1: case 2: case 3: case 4: case 9: case 14:
          value.kind = eRealValue;
          if (HostNumbers::ParseNumber(s.style, T, parsed)) {
            value.real = number(true, parsed);
            value.text = HostNumbers::FormatNumber(s.style, int16_t(s.accuracy), value.real);
            value.quantity.value = value.real;
            value.quantity.kind = eScalar;
          }
          break;
        case 5:
          value.kind = eRealValue;
          if (HostNumbers::ParseDimension(T, parsed)) {
            value.real = parsed;
            value.text = DimensionText(parsed);
            value.hasDisplayedReal = true;
            value.quantity.value = parsed;
            value.quantity.kind = eLength;
            value.displayedReal = RoundForDisplay(parsed, kLengthClass, -1);
          }
          break;
        case 6:
          value.kind = eRealValue;
          if (HostNumbers::ParseAngle(T, parsed)) {
            value.real = number(true, parsed);
            value.text = HostNumbers::FormatAngle(value.real);
            value.quantity.value = value.real;
            value.quantity.kind = eAngle;
            value.quantity.unit = AngleUnitNumber();
            int16_t p = value.quantity.precision;
            value.quantity.precision = value.quantity.unit == 31 ? int16_t(p - 1) : p == 1 ? int16_t(0) : int16_t(p - 4);
          }
          break;
        case 11:
        case 12: {
          bool area = s.style == 11;
          value.kind = eRealValue;
          if (area ? HostNumbers::ParseArea(T, parsed) : HostNumbers::ParseVolume(T, parsed)) {
            value.real = parsed;
            YDStringConv conv(parsed);
            value.text = area ? conv.GetAreaText(false) : conv.GetVolumeText();
            value.quantity.value = parsed;
            value.quantity.kind = area ? eArea : eVolume;
            value.displayedReal = RoundForDisplay(parsed, area ? kAreaClass : kVolumeClass, -1);
          }
          break;
        }
        default:
          value.kind = eTextValue;
          value.text = T;
          value.quantity.kind = eScalar;
          break;
      }
      value.quantity.valid = true;
      value.quantity.style = s.style;
      return true;
    }
    default: {
      // Text fields, pop-ups and every other type.
      value.kind = eTextValue;
      KDObjectHandle format = YDFC::YDObjects::YDRecordFormatObj::GetRecordFormatHandle(r.formatName);
      YDFC::YDObjects::YDRecordFormatObj f(format, YDFC::YDObjects::kRecordKindOrdinary);
      size_t choices = format ? f.GetFieldChoiceCount(r.fieldName, true) : 0;
      if (choices > 0) {
        for (size_t i = 0; i < choices; ++i) {
          TXString key, text;
          f.GetFieldChoice(r.fieldName, i, key, text, true);
          if ((overridden ? text : key).EqualNoCase(T)) {
            value.text = text;
            break;
          }
        }
        if (value.text.IsEmpty() && (r.fieldType == 4 || r.fieldType == 8)) value.text = T;
      } else {
        value.text = T;
        if (r.fieldType == 18 && T.IsEmpty()) value.text = TXModuleStringResource("DlgEditTagData", "kObjectClass", 1);
      }
      return true;
    }
  }
}

TXString CFormulaParserHelper::FormatRecordFieldValue(CFormulaValue& value) {
  ResolverFlags flags = {0, 0};
  RecordFieldResolution r;
  if (!ResolveRecordField(nullptr, 0, true, flags, r)) return TXString();
  if (value.kind == eTextValue) return value.text;
  double n = value.kind == eRealValue ? value.real : value.kind == eNoValue ? 0 : double(value.integer);
  switch (r.fieldType) {
    case 1:
      return FormatIntegerText(TXString("%d"), TruncateToInt(n));
    case 2:
      if (value.kind == eNoValue) return TXString();
      return HostWord(TruncateToInt(n) != 0 ? 6 : 7);
    case 5:
    case 6:
      return TXString();
    case 7: case 10: case 11: case 15:
      value.displayedReal = RoundForDisplay(n, kLengthClass, -1);
      return YDStringConv(n).GetDimensionText();
    case 20: {
      TXString angle;
      JD_NumberToAngleText(gHostCallBack, n, angle);
      return angle;
    }
    case 21:
      value.displayedReal = RoundForDisplay(n, kAreaClass, -1);
      return YDStringConv(n).GetAreaText(false);
    case 22:
      value.displayedReal = RoundForDisplay(n, kVolumeClass, -1);
      return YDStringConv(n).GetVolumeText();
    case 3: {
      NumberStyle s = NumberStyleOf(r);
      if (s.irrigationGroup) {
        IrrigationUnits units;
        if (!units) return value.text;
        int32_t unit = units.CurrentUnit(s.irrigationGroup);
        value.displayedReal = RoundForDisplay(units.Convert(s.irrigationGroup, unit, n), kPlainClass, s.decimals);
        return units.Format(s.irrigationGroup, unit, n);
      }
      switch (s.style) {
        case 0: case 1: case 2: case 3: case 4: case 9: case 14: case 6: break;
        case 5: value.displayedReal = RoundForDisplay(n, kLengthClass, -1); break;
        case 11: value.displayedReal = RoundForDisplay(n, kAreaClass, -1); break;
        case 12: value.displayedReal = RoundForDisplay(n, kVolumeClass, -1); break;
        default: return value.text;
      }
      return HostNumbers::FormatInFieldStyle(uint8_t(s.style), uint8_t(s.accuracy), n);
    }
    default:
      return value.text;
  }
}

int32_t CFormulaParserHelper::GetRecordFieldStatus() {
  ResolverFlags flags = {0, 0};
  RecordFieldResolution r;
  if (!ResolveRecordField(nullptr, 0, true, flags, r)) return 0;
  switch (r.fieldType) {
    case 1:
      return 1;
    case 7: case 10: case 11: case 15: case 20: case 21: case 22:
      return 2;
    case 3: {
      NumberStyle s = NumberStyleOf(r);
      if (s.irrigationGroup) return fUnchecked ? 0 : 2;
      switch (s.style) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 9: case 11: case 12: case 14:
          return 2;
        default:
          return 0;
      }
    }
    default:
      return 0;
  }
}

bool GetIrrigationFieldCategory(const TXString& formatName, const TXString& fieldName, int32_t& category) {
  category = 0;
  auto kind = IrrigationFormatKinds().find(formatName);
  if (kind == IrrigationFormatKinds().end()) return false;
  // Without the irrigation module the field keeps its own number style.
  IrrigationUnits units;
  if (units && !units->GetParamUnitKind(kind->second, fieldName, category)) category = 0;
  return true;
}

bool FindIrrigationFormatKind(const TXString& formatName, int16_t& kind) {
  auto found = IrrigationFormatKinds().find(formatName);
  if (found == IrrigationFormatKinds().end()) return false;
  kind = found->second;
  return true;
}

bool ConvertIrrigationText(int16_t kind, const TXString& fieldName, const TXString& text, TXString& out) {
  IrrigationUnits units;
  int32_t group = 0;
  // The irrigation units service's own interface names this operation
  // GetParamUnitKind; the tag module's use of the service calls it
  // GetFieldUnitCategory. The service's name holds.
  if (!units || !units->GetParamUnitKind(kind, fieldName, group) || group < 4 || group > 8) return false;
  const double internal = units.Parse(group, units.CurrentUnit(group), text);
  // The record keeps the module's internal value as the host's plain
  // number text. Where that text rounds the value (a plain number without
  // decimals), the record would keep another value than the one typed:
  // the shortest text that reads back to the value is written instead.
  out.Clear();
  if (gSDK) gSDK->FormatNumber(0, 0, 0, internal, out);
  double back = 0;
  if (std::isfinite(internal) && (!out.ToDouble(back) || back != internal)) {
    out = TXString::FromDouble(internal, 15, false);
    if (!out.ToDouble(back) || back != internal) out = TXString::FromDouble(internal, 17, false);
  }
  return true;
}

}  // namespace Datamark::Formula
