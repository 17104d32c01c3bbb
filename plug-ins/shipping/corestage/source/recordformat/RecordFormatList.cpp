// Listing record formats, reading their fields and reshaping them.
#include "recordformat/RecordFormatList.h"

#include <cstring>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDSymbolDefObj.h"
#include "ydfc/objects/YDSymbolObj.h"

namespace RecordFormatModify {

using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDRecordFormatObj;
using YDFC::YDObjects::YDRecordObj;
using YDFC::YDObjects::YDSymbolDefObj;
using YDFC::YDObjects::YDSymbolObj;

namespace {

constexpr int32_t kOrdinary = YDFC::YDObjects::kRecordKindOrdinary;
constexpr int16_t kTypeRecordFormat = 47;
constexpr int16_t kTypeSymbol = 15;
constexpr int16_t kTypeSymbolDefinition = 16;
constexpr int16_t kTypeText = 10;
constexpr int16_t kTypeFieldLink = 58;
constexpr int16_t kLinkFormatProperty = 1350;
constexpr int16_t kLinkFieldProperty = 1351;
constexpr int16_t kTraverseOptions = 6;
constexpr int16_t kTypeNamesList = 12103;

// These are the types that AddFieldLike creates from realValue. The two must stay in step, because
// LoadFields reads a real value for these alone and leaves 0 for the rest.
bool IsRealType(int32_t type) {
  return type == 3 || type == 7 || type == 10 || type == 11 || type == 20 || type == 21 || type == 22;
}

// Compares the first n characters ignoring case; a shorter name never matches.
bool StartsNoCase(const TXString& name, const char* prefix) {
  size_t n = std::strlen(prefix);
  return name.GetLength() >= n && name.Left(n).EqualNoCase(TXString(prefix));
}

void StorePosition(std::map<int16_t, int16_t>& map, int64_t key, int64_t value) {
  map.emplace(int16_t(key), int16_t(value));  // the first store for a key holds
}

void NoteSymbolDefinition(KDObjectHandle h, SModifyContext& context) {
  if (gSDK->GetObjectType(h) != kTypeSymbol) return;
  if (KDObjectHandle definition = YDSymbolObj(h).GetDefinition()) context.symbolDefinitions.insert(definition);
}

// Runs for each object visited by the merge. If the object carries a source record, it gets a
// target record when it has none, and each value is copied from the old field name to the new one.
void CopyRecordToMergeTarget(KDObjectHandle h, CallBackBlock*, void* env) {
  auto& context = *static_cast<SModifyContext*>(env);
  YDObject object(h);
  if (KDObjectHandle sourceRecord = object.FindRecordByFormat(context.sourceName)) {
    // Has to be asked before the next line, which may attach the record; afterwards a new record
    // could not be told from an old one, and only a new one is recorded as new for undo.
    bool hadTarget = object.FindRecordByFormat(context.targetName) != nullptr;
    YDRecordObj target(YDRecordFormatObj::GetRecordFormatHandle(context.targetName), h, true, kOrdinary);
    if (!hadTarget && target.GetHandle()) gSDK->RecordNewObjectForUndo(target.GetHandle());
    YDRecordObj source(sourceRecord, kOrdinary);
    for (const auto& [from, to] : context.namePairs) target.SetFieldString(to, source.GetFieldString(from));
  }
  // Stands outside the condition, so the definitions of symbols without a source record are noted
  // for RelinkFieldTexts as well.
  NoteSymbolDefinition(h, context);
}

void CopyRecordToSplitFormat(KDObjectHandle h, CallBackBlock*, void* env) {
  auto& context = *static_cast<SModifyContext*>(env);
  YDObject object(h);
  KDObjectHandle sourceRecord = object.FindRecordByFormat(context.sourceName);
  if (!sourceRecord) return;
  YDRecordObj source(sourceRecord, kOrdinary);
  YDRecordObj created(YDRecordFormatObj::GetRecordFormatHandle(context.targetName), h, true, kOrdinary);
  // The loop goes over the new format's fields, and a split keeps field names, so each name also
  // finds its value in the source record.
  for (int64_t k = 0, n = created.GetFieldCount(); k < n; ++k) {
    TXString name = created.GetFieldName(k);
    created.SetFieldString(name, source.GetFieldString(name));
  }
  NoteSymbolDefinition(h, context);
}

// The environment here is only the source name, not the whole context as in the copy callbacks;
// passing the context would make the cast wrong.
void RecordSourceRecordForUndo(KDObjectHandle h, CallBackBlock*, void* env) {
  const auto& sourceName = *static_cast<const TXString*>(env);
  if (KDObjectHandle record = YDObject(h).FindRecordByFormat(sourceName)) gSDK->RecordObjectBeforeChange(record);
}

// One object of a definition's list: a text's field link, when it has one,
// joins the link holders.
void CollectTextFieldLink(KDObjectHandle h, CallBackBlock*, void* env) {
  if (gSDK->GetObjectType(h) != kTypeText) return;
  if (KDObjectHandle link = YDObject(h).FindAuxObjectOfType(kTypeFieldLink))
    static_cast<std::vector<KDObjectHandle>*>(env)->push_back(link);
}

// Returns true only if the property was read and has the expected type; otherwise value is left
// untouched.
bool ReadLinkProperty(KDObjectHandle h, int16_t property, int32_t expectedType, int32_t& value) {
  TaggedValueRecord v;
  // A type no caller expects, so a record the host did not fill in cannot pass the comparison
  // below.
  v.type = -1;
  if (!gSDK->GetObjectProperty(h, property, &v) || v.type != expectedType) return false;
  if (expectedType == kTaggedLong) {
    int32_t n;
    std::memcpy(&n, v.value, sizeof n);
    value = n;
  } else {
    // Copies just the two bytes of the short and then widens it; reading four would take in bytes
    // that are not part of the value.
    int16_t n;
    std::memcpy(&n, v.value, sizeof n);
    value = n;
  }
  return true;
}

// Mirrors ReadLinkProperty: a long is stored in full, any other type is narrowed to 16 bits, so
// type must be the one the property is read with.
void WriteLinkProperty(KDObjectHandle h, int16_t property, int32_t type, int32_t value) {
  TaggedValueRecord v;
  v.type = type;
  if (type == kTaggedLong) {
    std::memcpy(v.value, &value, sizeof value);
  } else {
    auto n = int16_t(value);
    std::memcpy(v.value, &n, sizeof n);
  }
  gSDK->SetObjectProperty(h, property, &v);
}

}  // namespace

TXString FieldTypeName(int32_t type) {
  // Types 1 to 21 have a string at their own index and the rest share string 23: type 5 gives
  // string 5, types 0 and 40 give string 23.
  return TXIndexedResourceString(kTypeNamesList, int16_t(type >= 1 && type <= 21 ? type : 23), 2);
}

void CRecordFormatList::CollectFormats(bool visibleOnly, bool excludeParametric) {
  // The list is emptied first, so repeated calls do not pile up and a missing host leaves it empty
  // rather than stale.
  clear();
  if (!gSDK) return;
  CollectFormatsInList(gSDK->GetFirstAuxObject(gSDK->GetDrawingHeader()), visibleOnly, excludeParametric);
}

// Walks one object list and appends the formats that pass the filters, calling itself for
// containers. A type of 0 ends only the list being walked, not those of the callers.
void CRecordFormatList::CollectFormatsInList(KDObjectHandle first, bool visibleOnly, bool excludeParametric) {
  for (KDObjectHandle h = first; h; h = gSDK->GetNextObject(h)) {
    int16_t type = gSDK->GetObjectType(h);
    if (type == 0) return;
    if (type == kTypeRecordFormat) {
      YDRecordFormatObj format(h, kOrdinary);
      TXString name = format.GetFormatName();
      // Applies whatever the two flags say, and ignores case: "hrxData" is left out just like
      // "__HRX1".
      if (StartsNoCase(name, "__HRX") || StartsNoCase(name, "HRX")) continue;
      // The wrapper knows the formats its own objects define; the host knows
      // every parametric object type's.
      if (excludeParametric && (format.IsParametricFormat() || gSDK->IsParametricRecordFormat(h))) continue;
      if (visibleOnly && !format.IsFormatVisible()) continue;
      push_back(h);
    } else if (type == 11 || type == kTypeSymbol || type == kTypeSymbolDefinition || type == 57 || type == 92) {
      // A container can hold formats in its auxiliary list and among its members, so both are
      // searched with the same filters. Finds are appended in walk order, which sets the positions
      // used by LoadFields and the menus.
      CollectFormatsInList(gSDK->GetFirstAuxObject(h), visibleOnly, excludeParametric);
      CollectFormatsInList(gSDK->GetFirstMemberObject(h), visibleOnly, excludeParametric);
    }
  }
}

int CRecordFormatList::FindFormat(const TXString& name) const {
  for (size_t i = 0; i < size(); ++i) {
    TXString listed;
    gSDK->GetObjectName((*this)[i], listed);
    if (listed.EqualNoCase(name)) return int(i);
  }
  return -1;
}

// An unknown name gives -1, which LoadFields rejects, so the fields loaded before stay in place.
bool CRecordFormatList::SelectFormat(const TXString& name) { return LoadFields(FindFormat(name)); }

bool CRecordFormatList::LoadFields(int position) {
  // Checked before fFields is cleared, so a failed call does not lose the fields already loaded.
  if (position < 0 || size_t(position) >= size()) return false;
  YDRecordFormatObj format((*this)[size_t(position)], kOrdinary);
  fFields.clear();
  for (int64_t k = 0, n = format.GetFieldCount(); k < n; ++k) {
    SFieldInfo field;
    field.name = format.GetFieldName(k);
    field.type = format.GetFieldTypeByIndex(k);
    field.valueText = format.GetFieldStringByIndex(k);
    field.realValue = IsRealType(field.type) ? format.GetFieldRealByIndex(k) : 0;
    if (field.type == 8) {
      // Choices are kept flat as key, text, key, text, so three choices make six entries;
      // AddFieldLike passes them on in that form.
      for (size_t j = 0, count = format.GetFieldChoiceCount(field.name, true); j < count; ++j) {
        TXString key, text;
        format.GetFieldChoiceByIndex(k, j, key, text, true);
        field.choices.Append(key);
        field.choices.Append(text);
      }
    }
    field.firstFlag = format.GetFieldFirstFlagByIndex(k);
    field.secondFlag = format.GetFieldSecondFlagByIndex(k);
    field.formerName = field.name;
    field.typeName = FieldTypeName(field.type);
    fFields.push_back(field);
  }
  return true;
}

// Adds a field of a matching kind with its default, flags and text, and returns its index, or -1
// if none was added. Several types share a call: 1 and 6 are both added as integers.
int64_t CRecordFormatList::AddFieldLike(YDRecordFormatObj& format, const SFieldInfo& field) {
  const TXString& name = field.name;
  int64_t index = -1;
  switch (field.type) {
    case 1:
    case 6:
      index = format.AddFieldInteger(name, field.valueText.atoi(), true);
      break;
    case 2:
      index = format.AddFieldBoolean(name, field.valueText.EqualNoCase(TXString("true")), true);
      break;
    case 3:
      index = format.AddFieldReal(name, field.realValue, true);
      break;
    case 4:
    case 5:
    case 9:
    case 14:
    case 15:
      index = format.AddFieldText(name, field.valueText, true);
      break;
    case 7:
    case 10:
    case 11:
      index = format.AddFieldRealKind7(name, field.realValue, true);
      break;
    case 8:
      index = format.AddFieldTextKind8(name, field.valueText, true);
      format.SetFieldChoices(name, field.choices, true);
      break;
    case 16:
    case 17:
    case 18:
    case 19:
      index = format.AddFieldTextKind18(name, field.valueText, true);
      break;
    case 20:
      index = format.AddFieldRealKind20(name, field.realValue, true);
      break;
    case 21:
      index = format.AddFieldRealKind21(name, field.realValue, true);
      break;
    case 22:
      index = format.AddFieldRealKind22(name, field.realValue, true);
      break;
    default:
      break;  // 12, 13 and unknown types are not created
  }
  // Covers types the switch does not create and calls that failed; the setters below must not be
  // given index -1.
  if (index == -1) return -1;
  format.SetFieldFirstFlagByIndex(index, field.firstFlag);
  format.SetFieldSecondFlagByIndex(index, field.secondFlag);
  // Set last, so the field's own text replaces whatever text came from the typed value it was
  // created with.
  format.SetFieldStringByIndex(index, field.valueText);
  return index;
}

void CRecordFormatList::MoveFieldsInto(SModifyContext& context) {
  YDRecordFormatObj source(context.sourceName, kOrdinary);
  YDRecordFormatObj target(context.targetName, kOrdinary);
  for (const SFieldInfo& field : fFields) {
    // A taken name gets underscores in front until it is free. If the target has "Height" and
    // "_Height", a source field "Height" becomes "__Height". Fields added in earlier rounds count
    // as taken too.
    TXString newName = field.name;
    while (target.GetFieldIndexUncached(newName) != -1) newName = TXString("_") + newName;
    SFieldInfo renamed = field;
    renamed.name = newName;
    AddFieldLike(target, renamed);
    // The target index can be looked up only after the field was added. The position pair serves
    // the text links, the name pair below serves the record values.
    StorePosition(context.movedPositions, source.GetFieldIndexUncached(field.name), target.GetFieldIndexUncached(newName));
    context.namePairs.emplace_back(field.name, newName);
  }
}

// Adds the source's fields to the target format, copies the values of each record, redirects the
// text links and then deletes the source. The fields are loaded here by name, so a caller need not
// select the format first.
void CRecordFormatList::MergeFormats(const TXString& sourceName, const TXString& targetName, bool recordUndo) {
  if (!gSDK) return;
  // The state must be recorded before MoveFieldsInto adds the first field to the target.
  if (recordUndo) {
    gSDK->RecordObjectBeforeDelete(gSDK->GetNamedObject(sourceName));
    gSDK->RecordObjectBeforeChange(gSDK->GetNamedObject(targetName));
  }
  int position = FindFormat(sourceName);
  if (position >= 0) LoadFields(position);
  SModifyContext context;
  context.sourceName = sourceName;
  context.targetName = targetName;
  MoveFieldsInto(context);
  gSDK->ForEachObject(kTraverseOptions, &CopyRecordToMergeTarget, &context);
  // Needs the symbol definitions gathered by the traversal above, and the source format still in
  // place, since its internal index is looked up by name.
  RelinkFieldTexts(context);
  // Only now, with every value copied, does the source go.
  YDRecordFormatObj::DeleteRecordFormat(YDRecordFormatObj::GetRecordFormatHandle(sourceName));
}

// Creates the new format from the fields now held in fFields, copies their values and only then
// removes them from the source. The caller must have set fFields to the fields to move.
void CRecordFormatList::SplitFormat(const TXString& sourceName, const TXString& newName) {
  if (!gSDK) return;
  SModifyContext context;
  context.sourceName = sourceName;
  context.targetName = newName;
  YDRecordFormatObj source(sourceName, kOrdinary);
  YDRecordFormatObj created(newName, kOrdinary);
  gSDK->RecordNewObjectForUndo(created.GetHandle());
  for (size_t i = 0; i < fFields.size(); ++i) {
    AddFieldLike(created, fFields[i]);
    // The new format starts empty and is filled in order, so the new position is the loop index.
    // Moving source fields 1 and 3 stores 1 to 0 and 3 to 1.
    StorePosition(context.movedPositions, source.GetFieldIndexUncached(fFields[i].name), int64_t(int16_t(i)));
  }
  gSDK->ForEachObject(kTraverseOptions, &CopyRecordToSplitFormat, &context);
  // The source format and its records are recorded for undo before the field deletions at the end
  // change them.
  gSDK->RecordObjectBeforeChange(source.GetHandle());
  gSDK->ForEachObject(kTraverseOptions, &RecordSourceRecordForUndo, &context.sourceName);
  // Must come before the deletions, because it numbers the remaining fields by their old positions
  // in the source.
  MapRemainingFields(context);
  RelinkFieldTexts(context);
  for (const SFieldInfo& field : fFields) source.DeleteFieldByName(field.name);
}

// Works out where each field that stays will stand once the others are gone. With A, B, C, D and B
// moved, A, C and D remain, giving 0 to 0, 2 to 1 and 3 to 2.
void CRecordFormatList::MapRemainingFields(SModifyContext& context) {
  YDRecordFormatObj source(context.sourceName, kOrdinary);
  std::vector<std::pair<TXString, int64_t>> left;
  for (int64_t k = 0, n = source.GetFieldCount(); k < n; ++k) left.emplace_back(source.GetFieldName(k), k);
  for (const SFieldInfo& field : fFields)
    for (auto it = left.begin(); it != left.end(); ++it)
      if (it->first.EqualNoCase(field.name)) {
        left.erase(it);
        break;
      }
  for (size_t p = 0; p < left.size(); ++p) StorePosition(context.remainingPositions, left[p].second, int64_t(p));
}

// Updates texts inside the noted symbol definitions that are linked to a field of the source
// format. A link holds the internal index of a format and a field number counted from 1; links to
// other formats are skipped.
void CRecordFormatList::RelinkFieldTexts(SModifyContext& context) {
  int32_t a = gSDK->GetObjectInternalIndex(gSDK->GetNamedObject(context.sourceName));
  int32_t b = gSDK->GetObjectInternalIndex(gSDK->GetNamedObject(context.targetName));
  for (KDObjectHandle definition : context.symbolDefinitions) {
    if (!YDSymbolDefObj::IsSymbolDefObject(definition)) continue;
    // Links of the previous definition must not be seen again: a kept link still names the source
    // format and would be renumbered twice. In the example at MapRemainingFields, number 4 would
    // become 3 and then 2.
    context.linkHolders.clear();
    gSDK->ForEachObjectInList(YDSymbolDefObj(definition).GetFirstMember(), &CollectTextFieldLink, &context.linkHolders);
    for (KDObjectHandle e : context.linkHolders) {
      int32_t format = 0, field = 0;
      if (!ReadLinkProperty(e, kLinkFormatProperty, kTaggedLong, format) ||
          !ReadLinkProperty(e, kLinkFieldProperty, kTaggedShort, field) || format != a)
        continue;
      // Links count fields from 1 and the position maps from 0, hence the 1 taken off here and
      // added back on writing.
      auto m = int16_t(field - 1);
      if (auto moved = context.movedPositions.find(m); moved != context.movedPositions.end()) {
        // A moved field changes both format and number. With positions 1 and 3 moved, link number
        // 4 gives position 3, which maps to 1, so number 2 of the target format is written.
        gSDK->RecordObjectBeforeChange(e);
        WriteLinkProperty(e, kLinkFormatProperty, kTaggedLong, b);
        WriteLinkProperty(e, kLinkFieldProperty, kTaggedShort, moved->second + 1);
      } else if (auto kept = context.remainingPositions.find(m); kept != context.remainingPositions.end()) {
        // The field stayed in the source, so only its number changes. A merge leaves
        // remainingPositions empty, so this branch serves the split alone.
        gSDK->RecordObjectBeforeChange(e);
        WriteLinkProperty(e, kLinkFieldProperty, kTaggedShort, kept->second + 1);
      }
    }
  }
}

}  // namespace RecordFormatModify
