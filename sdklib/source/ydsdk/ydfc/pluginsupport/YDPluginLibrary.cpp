/*
 * Gives typed access to the argument records of a plug-in library call. A table lays one view over
 * each record of a contiguous block and one more over the result; the views point into the block
 * and copy nothing, so it must outlive them. Setters store a value and settle its type code, while
 * the Ref methods hand out an address inside the record for the callee to fill.
 */
#include "ydfc/pluginsupport/YDPluginLibrary.h"

namespace YDFC::ExtensionSupport {

void YDPluginLibraryArgument::SetTypeUnless(int16_t code, int16_t keep1, int16_t keep2) {
  // A record already marked with one of the two kept codes holds on to it and only its value
  // changes. SetShort on a kArgShortOut record leaves that code in place, but on a kArgLong record
  // it changes the code to kArgShort.
  if (fRecord->type != keep1 && fRecord->type != keep2) fRecord->type = code;
}

void YDPluginLibraryArgument::MarkUntyped(int16_t code) {
  // Only an untyped record is labelled, so the first access decides the code and later ones do not
  // alter it.
  if (fRecord->type == kArgUntyped) fRecord->type = code;
}

void YDPluginLibraryArgument::SetShort(int16_t v) {
  SetTypeUnless(kArgShort, kArgShortOut, kArgShortKept);
  fRecord->value.shortValue = v;
}

int16_t* YDPluginLibraryArgument::RefShort() {
  MarkUntyped(kArgShortOut);
  // The caller writes straight into the record through this address, so it is good only as long as
  // the record is.
  return &fRecord->value.shortValue;
}

int32_t YDPluginLibraryArgument::GetLong() const {
  if (Holds(kArgLong)) return fRecord->value.longValue;
  // A short is read through its own member and then widened, so -3 stays -3. A record with neither
  // code reads as 0.
  if (Holds(kArgShort)) return fRecord->value.shortValue;
  return 0;
}

void YDPluginLibraryArgument::SetLong(int32_t v) {
  SetTypeUnless(kArgLong, kArgLongOut, kArgLongKept);
  fRecord->value.longValue = v;
}

int32_t* YDPluginLibraryArgument::RefLong() {
  MarkUntyped(kArgLongOut);
  return &fRecord->value.longValue;
}

void YDPluginLibraryArgument::SetReal(double v) {
  SetTypeUnless(kArgReal, kArgRealOut, kArgRealKept);
  fRecord->value.real = v;
}

double* YDPluginLibraryArgument::RefReal() {
  MarkUntyped(kArgRealOut);
  return &fRecord->value.real;
}

void YDPluginLibraryArgument::SetReal7(double v) {
  // The code is replaced whatever it was before, so unlike SetReal this does not preserve an out
  // or kept marking.
  fRecord->type = kArgReal7;
  fRecord->value.real = v;
}

void YDPluginLibraryArgument::SetReal8(double v) {
  fRecord->type = kArgReal8;
  fRecord->value.real = v;
}

void YDPluginLibraryArgument::SetPoint(const WorldPt& v) {
  SetTypeUnless(kArgPoint, kArgPointOut, kArgPointKept);
  fRecord->value.point = v;
}

WorldPt* YDPluginLibraryArgument::RefPoint() {
  MarkUntyped(kArgPointOut);
  return &fRecord->value.point;
}

void YDPluginLibraryArgument::SetPoint3D(const WorldPt3& v) {
  // The same code is passed twice because only the out form is preserved for 3D points.
  SetTypeUnless(kArgPoint3D, kArgPoint3DOut, kArgPoint3DOut);
  fRecord->value.point3 = v;
}

WorldPt3* YDPluginLibraryArgument::RefPoint3D() {
  MarkUntyped(kArgPoint3DOut);
  return &fRecord->value.point3;
}

void YDPluginLibraryArgument::SetVector(const WorldPt3& v) {
  // Vectors and 3D points share the point3 storage, so the type code alone tells them apart.
  fRecord->type = kArgVector;
  fRecord->value.point3 = v;
}

WorldPt3* YDPluginLibraryArgument::RefVector() {
  MarkUntyped(kArgVectorOut);
  return &fRecord->value.point3;
}

void YDPluginLibraryArgument::SetBool(bool v) {
  SetTypeUnless(kArgBool, kArgBoolOut, kArgBoolKept);
  fRecord->value.boolean = v;
}

bool* YDPluginLibraryArgument::RefBool() {
  MarkUntyped(kArgBoolOut);
  return &fRecord->value.boolean;
}

TXString YDPluginLibraryArgument::GetString() const {
  // An unbound argument has no record, so that is tested first; it gives an empty string, as do
  // other type codes.
  if (fRecord && (Holds(kArgString) || Holds(kArgStringOut))) return fRecord->text;
  return TXString();
}

void YDPluginLibraryArgument::SetString(const TXString& v) {
  SetTypeUnless(kArgString, kArgStringOut, kArgStringKept);
  fRecord->text = v;
}

uint16_t* YDPluginLibraryArgument::RefWord() {
  MarkUntyped(kArgWordOut);
  return &fRecord->value.word;
}

TXString YDPluginLibraryArgument::GetText() {
  // Reading has a side effect: an untyped record becomes kArgText. TakePointer and TakeCallback
  // label their records in the same way.
  MarkUntyped(kArgText);
  return fRecord->text;
}

void YDPluginLibraryArgument::SetText(const TXString& v) {
  fRecord->type = kArgText;
  fRecord->text = v;
}

void YDPluginLibraryArgument::SetTextOut(const TXString& v) {
  fRecord->type = kArgTextOut;
  fRecord->text = v;
}

void YDPluginLibraryArgument::SetHandle(KDObjectHandle v) {
  SetTypeUnless(kArgHandle, kArgHandleOut, kArgHandleKept);
  fRecord->value.handle = v;
}

KDObjectHandle* YDPluginLibraryArgument::RefHandle() {
  MarkUntyped(kArgHandleOut);
  return &fRecord->value.handle;
}

void YDPluginLibraryArgument::SetPointer(void* v) {
  fRecord->type = kArgPointer;
  fRecord->value.pointer = v;
}

void* YDPluginLibraryArgument::TakePointer() {
  MarkUntyped(kArgPointer);
  return fRecord->value.pointer;
}

void* YDPluginLibraryArgument::TakeCallback() {
  MarkUntyped(kArgCallback);
  return fRecord->value.pointer;
}

void YDPluginLibraryArgument::SetPointer38(void* v) {
  fRecord->type = kArgPointer38;
  fRecord->value.pointer = v;
}

void* YDPluginLibraryArgument::GetDataRecordPointers(void** second) const {
  // When the record holds no data, *second is left as the caller set it.
  if (!HoldsData()) return nullptr;
  if (second) *second = fRecord->value.data.pointer2;
  return fRecord->value.data.pointer1;
}

uint16_t YDPluginLibraryArgument::GetDataRecordWord() const { return HoldsData() ? fRecord->value.data.word : 0; }
int32_t YDPluginLibraryArgument::GetDataRecordFirst() const { return HoldsData() ? fRecord->value.data.first : 0; }
int32_t YDPluginLibraryArgument::GetDataRecordSecond() const { return HoldsData() ? fRecord->value.data.second : 0; }

YDPluginLibraryArgTable::YDPluginLibraryArgTable() { Bind(fOwn); }

YDPluginLibraryArgTable::YDPluginLibraryArgTable(void* block) { Bind(static_cast<PluginLibraryValueRecord*>(block)); }

void YDPluginLibraryArgTable::Bind(PluginLibraryValueRecord* block) {
  fBlock = block;
  // A call without an argument block binds every argument to nothing (no
  // address is formed from the missing block).
  for (int i = 0; i < kPluginLibraryArgCount; ++i) fArguments[i].SetRecord(block ? &block[i] : nullptr);
  // The result follows directly after the arguments, so a block must hold kPluginLibraryArgCount +
  // 1 records.
  fResult.SetRecord(block ? &block[kPluginLibraryArgCount] : nullptr);
}

}  // namespace YDFC::ExtensionSupport
