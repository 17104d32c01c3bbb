// The record and format handlers forward to the host objects of the record
// object factory. Without the factory (no host) the objects are missing and
// every operation answers its neutral value instead of calling through null.
#include "RecordHandlers.h"

#include "ModuleLink.h"
#include "TXString.h"

namespace {
// The pointer cached in gRecordObjectFactory is handed back while it is set; otherwise the ops
// table is asked again. A failed query is therefore retried at the next use, and every caller has
// to test the result for null.
IRecordObjectFactory* Factory() { return GetRecordObjectFactory(&gRecordObjectFactory); }

// A handler or item whose host object could not be made (or that was
// assigned away) holds null: its operations answer the neutral value rather
// than call through null. A bound one forwards the host's answer unchanged.
template <class Object, class Fn, class R>
R Call(Object* object, R neutral, Fn fn) {
  // R is deduced from the neutral value alone, so the callers spell its type out, as in
  // int16_t(0), and the host's answer is converted to that type. The function object runs only for
  // a non-null object, which is why output arguments stay as the caller left them when there is
  // none.
  return object ? fn(object) : neutral;
}
}  // namespace

// --- TRecordItem ------------------------------------------------------------

TRecordItem::TRecordItem(int16_t type, bool flag1, bool flag2) {
  // The factory delivers the object through the address of fItem. The pointer is tested again
  // before Init because the factory can be absent or leave it null.
  if (IRecordObjectFactory* f = Factory()) f->CreateItem(&fItem);
  if (fItem) fItem->Init(type, flag1, flag2);
}

// The copy gets a host item of its own and then takes over the contents of the other one. Sharing
// the pointer instead would make both destructors release the same item.
TRecordItem::TRecordItem(const TRecordItem& other) {
  if (IRecordObjectFactory* f = Factory()) f->CreateItem(&fItem);
  if (fItem) fItem->CopyFrom(other.fItem);
}

// Keeps the host item this wrapper already has and replaces only its contents. A wrapper that
// holds none stays that way, as assignment creates nothing.
TRecordItem& TRecordItem::operator=(const TRecordItem& other) {
  if (fItem) fItem->CopyFrom(other.fItem);
  return *this;
}

// The item goes back through the factory, not through delete, since the host made it.
TRecordItem::~TRecordItem() {
  if (fItem)
    if (IRecordObjectFactory* f = Factory()) f->ReleaseItem(&fItem);
}

int16_t TRecordItem::GetFieldType() const { return Call(fItem, int16_t(0), [](auto* i) { return i->GetFieldType(); }); }
// False can mean two things: the host refused, or there is no host item. In the second case out
// has not been touched.
bool TRecordItem::GetTextValue(TXString& out) const {
  return Call(fItem, false, [&](auto* i) { return i->GetTextValue(out); });
}
// The static type of the argument picks the host getter: double reads through GetReal, bool
// through GetBool and int32_t through GetLong. As out is a non-const reference, the caller's
// variable must have exactly one of these types.
bool TRecordItem::GetValue(double& out) const { return Call(fItem, false, [&](auto* i) { return i->GetReal(out); }); }
bool TRecordItem::GetValue(bool& out) const { return Call(fItem, false, [&](auto* i) { return i->GetBool(out); }); }
bool TRecordItem::GetPairValue(int32_t& first, int32_t& second) const {
  return Call(fItem, false, [&](auto* i) { return i->GetPair(first, second); });
}
bool TRecordItem::GetValue(int32_t& out) const { return Call(fItem, false, [&](auto* i) { return i->GetLong(out); }); }
bool TRecordItem::GetFormattedValue(TXString& out) const {
  return Call(fItem, false, [&](auto* i) { return i->GetFormattedValue(out); });
}
bool TRecordItem::Forward10(void* a, void* b, void* c) {
  return Call(fItem, false, [&](auto* i) { return i->Forward10(a, b, c); });
}
bool TRecordItem::SetTextValue(const char16_t* units, size_t count) {
  return Call(fItem, false, [&](auto* i) { return i->SetTextUnits(units, count); });
}
bool TRecordItem::SetTextValue(const TXString& text) {
  return Call(fItem, false, [&](auto* i) { return i->SetTextValue(text); });
}
// Here too the argument type selects the host call: SetValue(1.0) reaches SetReal, SetValue(true)
// reaches SetBool and SetValue(1) reaches SetLong. Changing the type of a caller's variable
// therefore changes which host setter runs.
bool TRecordItem::SetValue(double value) { return Call(fItem, false, [&](auto* i) { return i->SetReal(value); }); }
bool TRecordItem::SetValue(bool value) { return Call(fItem, false, [&](auto* i) { return i->SetBool(value); }); }
bool TRecordItem::SetPairValue(int32_t first, int32_t second) {
  return Call(fItem, false, [&](auto* i) { return i->SetPair(first, second); });
}
bool TRecordItem::SetValue(int32_t value) { return Call(fItem, false, [&](auto* i) { return i->SetLong(value); }); }
bool TRecordItem::SetFormattedValue(const TXString& text) {
  return Call(fItem, false, [&](auto* i) { return i->SetFormattedValue(text); });
}
// Call needs a neutral value to deduce its result type, so it cannot serve a void operation; the
// null test is written out instead.
void TRecordItem::SetNumberStyle(uint8_t style, uint8_t accuracy) {
  if (fItem) fItem->SetNumberStyle(style, accuracy);
}
bool TRecordItem::Forward18(void* a, void* b, void* c) {
  return Call(fItem, false, [&](auto* i) { return i->Forward18(a, b, c); });
}
// Without a host item the count is 0, so a loop over the choices simply does not run.
int32_t TRecordItem::GetChoiceCount() const { return Call(fItem, int32_t(0), [](auto* i) { return i->GetChoiceCount(); }); }
bool TRecordItem::GetChoice(int32_t index, TXString& key, TXString& text) const {
  return Call(fItem, false, [&](auto* i) { return i->GetChoice(index, key, text); });
}
bool TRecordItem::ClearChoices() { return Call(fItem, false, [](auto* i) { return i->ClearChoices(); }); }
bool TRecordItem::SetChoices(const TXStringArray& keysAndTexts, bool flag) {
  return Call(fItem, false, [&](auto* i) { return i->SetChoices(keysAndTexts, flag); });
}

// --- TFormatBase ------------------------------------------------------------

TFormatBase::TFormatBase(KDObjectHandle format) {
  // Two pointers with different roles: fOwnFormat owns the host object made here, while fObject is
  // the one the shared operations go through. The derived handlers point fObject at an object they
  // own themselves, and so reuse all the operations of this class.
  if (IRecordObjectFactory* f = Factory()) f->CreateFormat(&fOwnFormat);
  if (fOwnFormat) fOwnFormat->BindByHandle(format);
  fObject = fOwnFormat;
}

// Clears the shared pointer and releases only the object the base owns. An object owned by a
// derived handler is left to that handler, which has to release it in its own assignment and
// destructor.
void TFormatBase::Unbind() {
  fObject = nullptr;
  if (fOwnFormat)
    if (IRecordObjectFactory* f = Factory()) f->ReleaseFormat(&fOwnFormat);
  // Set to null even when there was no factory to release through, so that a second Unbind, such
  // as the destructor's after an assignment, does not release again.
  fOwnFormat = nullptr;
}

// Assignment does not carry the binding over. After a = b, a is unbound and gives neutral answers,
// while b keeps its object; assigning a handler to itself changes nothing.
TFormatBase& TFormatBase::operator=(const TFormatBase& other) {
  if (this != &other) Unbind();
  return *this;
}

// For a derived handler this runs after the derived destructor has released the object fObject
// points at. That is harmless only because Unbind clears fObject without following it; a call
// through fObject added there would reach a released object.
TFormatBase::~TFormatBase() { Unbind(); }

// Does not use Call, which returns by value and would hand back a copy instead of a reference.
// Unbound, the caller gets its own string back unchanged.
TXString& TFormatBase::GetName(TXString& out) {
  if (fObject) return fObject->GetName(out);
  return out;
}
// An unbound handler reports 0 fields, so loops over the fields end at once.
int16_t TFormatBase::GetNumFields() { return Call(fObject, int16_t(0), [](auto* o) { return o->GetNumFields(); }); }
bool TFormatBase::GetFieldName(int16_t index, TXString& out) {
  return Call(fObject, false, [&](auto* o) { return o->GetFieldName(index, out); });
}
int16_t TFormatBase::GetFieldIndex(const TXString& name) const {
  return Call(fObject, int16_t(0), [&](auto* o) { return o->GetFieldIndex(name); });
}
int16_t TFormatBase::GetFieldType(int16_t index) {
  return Call(fObject, int16_t(0), [&](auto* o) { return o->GetFieldType(index); });
}
bool TFormatBase::Forward6(void* a, void* b, void* c) {
  return Call(fObject, false, [&](auto* o) { return o->Forward6(a, b, c); });
}
bool TFormatBase::GetFieldFlagPair(int16_t index, uint8_t& first, uint8_t& second) {
  return Call(fObject, false, [&](auto* o) { return o->GetFieldFlagPair(index, first, second); });
}
bool TFormatBase::SetFieldFlagPair(int16_t index, uint8_t first, uint8_t second) {
  return Call(fObject, false, [&](auto* o) { return o->SetFieldFlagPair(index, first, second); });
}
bool TFormatBase::Forward9(bool flag) { return Call(fObject, false, [&](auto* o) { return o->Forward9(flag); }); }
bool TFormatBase::Forward11(void* a, void* b, void* c) {
  return Call(fObject, false, [&](auto* o) { return o->Forward11(a, b, c); });
}
int16_t TFormatBase::Forward12() { return Call(fObject, int16_t(0), [](auto* o) { return o->Forward12(); }); }
bool TFormatBase::Forward13(void* a, void* b, void* c) {
  return Call(fObject, false, [&](auto* o) { return o->Forward13(a, b, c); });
}
int32_t TFormatBase::Forward14(void* a, void* b, void* c) {
  return Call(fObject, int32_t(0), [&](auto* o) { return o->Forward14(a, b, c); });
}
bool TFormatBase::Forward15(int32_t value) { return Call(fObject, false, [&](auto* o) { return o->Forward15(value); }); }
bool TFormatBase::Forward16() { return Call(fObject, false, [](auto* o) { return o->Forward16(); }); }
bool TFormatBase::Forward17(void* a, void* b, void* c) {
  return Call(fObject, false, [&](auto* o) { return o->Forward17(a, b, c); });
}
TXString TFormatBase::GetDisplayName() { return Call(fObject, TXString(), [](auto* o) { return o->GetDisplayName(); }); }
bool TFormatBase::Forward19(intptr_t value) { return Call(fObject, false, [&](auto* o) { return o->Forward19(value); }); }
bool TFormatBase::Forward20(int16_t index, TXString& out) {
  return Call(fObject, false, [&](auto* o) { return o->Forward20(index, out); });
}
bool TFormatBase::Forward21(int16_t index, intptr_t value) {
  return Call(fObject, false, [&](auto* o) { return o->Forward21(index, value); });
}

// --- TRecordHandler ---------------------------------------------------------

TRecordHandler::TRecordHandler(KDObjectHandle record) {
  // The new object is owned by fRecord, and fObject is set to the same object so that the
  // inherited format operations act on the record's host object too. It is not stored in
  // fOwnFormat, so Unbind does not release it.
  if (IRecordObjectFactory* f = Factory()) f->CreateRecord(&fRecord);
  fObject = fRecord;
  if (fRecord) fRecord->BindByHandle(record);
}

// Same ownership as the constructor above; only the binding differs, as the host is given an
// object and a format instead of a record handle.
TRecordHandler::TRecordHandler(KDObjectHandle object, KDObjectHandle format) {
  if (IRecordObjectFactory* f = Factory()) f->CreateRecord(&fRecord);
  fObject = fRecord;
  if (fRecord) fRecord->BindToRecordOf(object, format);
}

// Like the base, this only lets go of the target's object and takes nothing from other. Unbind
// comes first so that fObject no longer refers to the record when it is released.
TRecordHandler& TRecordHandler::operator=(const TRecordHandler& other) {
  if (this == &other) return *this;
  Unbind();
  if (fRecord)
    if (IRecordObjectFactory* f = Factory()) f->ReleaseRecord(&fRecord);
  // Keeps the destructor from releasing the record a second time, and makes the record operations
  // answer their neutral values from now on.
  fRecord = nullptr;
  return *this;
}

TRecordHandler::~TRecordHandler() {
  if (fRecord)
    if (IRecordObjectFactory* f = Factory()) f->ReleaseRecord(&fRecord);
}

// The host works on the item's host object, not on the wrapper, so a value it writes there is what
// item's getters return afterwards.
bool TRecordHandler::GetFieldValue(int16_t index, TRecordItem& item, bool flag) {
  return Call(fRecord, false, [&](auto* r) { return r->GetFieldValue(index, item.GetHostItem(), flag); });
}
bool TRecordHandler::SetFieldValue(int16_t index, TRecordItem& item, bool flag) {
  return Call(fRecord, false, [&](auto* r) { return r->SetFieldValue(index, item.GetHostItem(), flag); });
}
bool TRecordHandler::Forward26(void* a, void* b, void* c) {
  return Call(fRecord, false, [&](auto* r) { return r->Forward26(a, b, c); });
}
// Works on the given record through a temporary handler, which releases its host object on return.
// No existing handler's binding is used or changed.
int32_t TRecordHandler::Forward27(KDObjectHandle record, intptr_t value) {
  TRecordHandler handler(record);
  return Call(handler.fRecord, int32_t(0), [&](auto* r) { return r->Forward27(value); });
}

// --- TFormatHandler ---------------------------------------------------------

TFormatHandler::TFormatHandler(KDObjectHandle format) {
  // The three constructors differ only in how the host object is bound: by format handle, by name
  // or through an object. Each owns it in fFormat and shares it with the base through fObject, so
  // both pointers have to be set and cleared together.
  if (IRecordObjectFactory* f = Factory()) f->CreateFormat(&fFormat);
  fObject = fFormat;
  if (fFormat) fFormat->BindByHandle(format);
}

// The outcome of the bind is not looked at here. fFormat stays set whatever the host made of the
// name, so later operations return the host's own answers and not the neutral ones.
TFormatHandler::TFormatHandler(const TXString& name) {
  if (IRecordObjectFactory* f = Factory()) f->CreateFormat(&fFormat);
  fObject = fFormat;
  if (fFormat) fFormat->BindByName(name);
}

TFormatHandler::TFormatHandler(KDObjectHandle object, bool parametricOnly) {
  if (IRecordObjectFactory* f = Factory()) f->CreateFormat(&fFormat);
  fObject = fFormat;
  if (fFormat) fFormat->BindToObject(object, parametricOnly);
}

// Follows the record handler's order: the base lets go of the shared pointer, the format is
// released, then fFormat is cleared so that the destructor finds nothing to release. The target
// ends unbound.
TFormatHandler& TFormatHandler::operator=(const TFormatHandler& other) {
  if (this == &other) return *this;
  Unbind();
  if (fFormat)
    if (IRecordObjectFactory* f = Factory()) f->ReleaseFormat(&fFormat);
  fFormat = nullptr;
  return *this;
}

TFormatHandler::~TFormatHandler() {
  if (fFormat)
    if (IRecordObjectFactory* f = Factory()) f->ReleaseFormat(&fFormat);
}

// False covers both a format the host does not call parametric and a handler without a host
// object.
bool TFormatHandler::IsParametricFormat() { return Call(fFormat, false, [](auto* f) { return f->IsParametricFormat(); }); }
// Slot 12 as it answers; callers ask IsParametricFormat first.
int16_t TFormatHandler::GetParametricVersion() { return Call(fFormat, int16_t(0), [](auto* f) { return f->Forward12(); }); }
bool TFormatHandler::Forward25() { return Call(fFormat, false, [](auto* f) { return f->Forward25(); }); }
// The item is passed as its host object. The neutral answer of 0 has the same type as the host's
// result, so it is not marked as a failure in any other way.
int16_t TFormatHandler::AddField(const TXString& name, TRecordItem& item, bool flag) {
  return Call(fFormat, int16_t(0), [&](auto* f) { return f->AddField(name, item.GetHostItem(), flag); });
}
bool TFormatHandler::DeleteField(int16_t index) { return Call(fFormat, false, [&](auto* f) { return f->DeleteField(index); }); }
bool TFormatHandler::GetFieldDefault(int16_t index, TRecordItem& out) {
  return Call(fFormat, false, [&](auto* f) { return f->GetFieldDefault(index, out.GetHostItem()); });
}
bool TFormatHandler::SetFieldDefault(int16_t index, TRecordItem& value) {
  return Call(fFormat, false, [&](auto* f) { return f->SetFieldDefault(index, value.GetHostItem()); });
}
bool TFormatHandler::DetachRecord(KDObjectHandle object) {
  return Call(fFormat, false, [&](auto* f) { return f->DetachRecord(object); });
}
// A null handle is the neutral answer when no format object is held.
KDObjectHandle TFormatHandler::AttachRecord(KDObjectHandle object) {
  return Call(fFormat, KDObjectHandle(nullptr), [&](auto* f) { return f->AttachRecord(object); });
}
bool TFormatHandler::Forward32(void* a, void* b, void* c) {
  return Call(fFormat, false, [&](auto* f) { return f->Forward32(a, b, c); });
}
bool TFormatHandler::Forward34() { return Call(fFormat, false, [](auto* f) { return f->Forward34(); }); }
int16_t TFormatHandler::Forward35(intptr_t a, intptr_t b, intptr_t c) {
  return Call(fFormat, int16_t(0), [&](auto* f) { return f->Forward35(a, b, c); });
}
int16_t TFormatHandler::Forward36(int16_t index) { return Call(fFormat, int16_t(0), [&](auto* f) { return f->Forward36(index); }); }
bool TFormatHandler::Forward37(int16_t index) { return Call(fFormat, false, [&](auto* f) { return f->Forward37(index); }); }
