// The fixed names of the building set-up's resources and fields, and
// auto-classing: a new object goes into the class the document's active
// class-name standard prescribes, the class being created with the
// attributes of the standards worksheet when it does not exist yet.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "TXStringArray.h"
#include "YDTypes.h"

namespace YDFC::Tools {

// List 12017 standards resources (1-9), 12018 the setup record format and
// its fields (0-29), 12019 the sheet record (0-10), 12020 the model layer
// record (0-10); empty outside these tables.
TXString GetSetupResourceName(int16_t list, int16_t index);
// A field of a record (its value) or of a record format (its default).
TXString GetSetupFieldText(KDObjectHandle setupObject, const TXString& fieldName);
bool IsAutoClassingEnabled();
bool LookupStandardClassName(const TXString& name, TXString& mapped);
bool LookupStandardClassNameChecked(const TXString& name, TXString& mapped);
TXString GetStandardClassName(const TXString& name);
TXString GetStandardClassNameChecked(const TXString& name);
void CreateStandardClass(const TXString& className);
void ApplyClassAttributes(KDObjectHandle object);
bool AutoClassObject(KDObjectHandle object, const TXString& className);
bool AutoClassObjectChecked(KDObjectHandle object, const TXString& className);
void BuildStandardClassList(const TXString& name, const TXString& currentName, TXStringArray& list, int32_t& index);
void GetClassNameForChoice(TXString& name, int32_t& choice, const TXString& entryName, int32_t firstEntryIndex);

}  // namespace YDFC::Tools
