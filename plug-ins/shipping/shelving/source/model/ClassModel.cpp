/*
 * Converts between the class text a user picks and a mode with an optional stored name, and puts
 * objects into the resulting class. SetClassName turns a text into a mode, GetClassName turns it
 * back, and ResolvedClassName supplies the name that ApplyToObject uses. The default and active
 * classes are looked up at each call, so those choices follow the host and the document.
 */
#include "ClassModel.h"

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "StringResLoader.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDObject.h"

namespace Shelving {

using YDFC::YDObjects::YDClass;

TXString YDClasses::GetDefaultClassName() const {
  return YDClass(JD_GetNoneClassIndex(gHostCallBack)).GetClassName();
}
TXString YDClasses::GetActiveClassName() const { return YDClass(JD_GetActiveClass(gHostCallBack)).GetClassName(); }

TXString DefaultClassName() { return YDClasses().GetDefaultClassName(); }
TXString ActiveClassName() { return YDClasses().GetActiveClassName(); }
TXString ClassListText(int16_t index) { return StringResLoader::GetLoader(11052)->LoadString(index); }

TXString ResolvedClassName(const ClassModel& model) {
  switch (model.GetMode()) {
    case 1: return DefaultClassName();
    case 2: return ActiveClassName();
    default: return model.GetStoredName();
  }
}

void ClassModel::WriteFields(YDDataObjectStreamer& s) {
  s.WriteInt32(fMode);
  s.WriteString(fClassName, kStreamMacRoman);
}
void ClassModel::ReadFields(YDDataObjectReader& r) {
  r.ReadInt32(fMode);
  r.ReadString(fClassName, kStreamMacRoman);
}

// The stored name is cleared first, so only mode 0 carries one. The list texts are compared before
// the default class's name and win if they are equal.
void ClassModel::SetClassName(const TXString& name) {
  fClassName = TXString();
  if (name == ClassListText(1)) {
    fMode = 2;
  } else if (name == ClassListText(2)) {
    fMode = 3;
  } else if (name == DefaultClassName()) {
    fMode = 1;
  } else if (name.IsEmpty()) {
    fMode = 2;
  } else {
    fClassName = name;
    fMode = 0;
  }
}

TXString ClassModel::GetClassName() const {
  switch (fMode) {
    case 1: return DefaultClassName();
    case 2: return ClassListText(1);
    case 3: return ClassListText(2);
    default: return fClassName;
  }
}

void ClassModel::ApplyToObject(KDObjectHandle object) const {
  if (!object) return;
  YDFC::YDObjects::YDObject(object).SetObjectClass(YDClass(ResolvedClassName(*this)));
}

TXString TemplateClassModel::GetFirstEntryText() const { return ClassListText(1); }

// Read from the object's class, not from a record: true when there was an
// object to read it from.
bool FurnitureClassModel::LoadFromObject(KDObjectHandle owner) {
  if (!owner) return false;
  // Going through SetClassName means that an object in the default class loads as mode 1, not as a
  // stored name.
  const TXString name = YDFC::YDObjects::YDObject(owner).GetObjectClass().GetClassName();
  fMode = 0;
  SetClassName(name);
  return true;
}

}  // namespace Shelving
