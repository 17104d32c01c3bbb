// A record format's default record: the record of the format in the format's
// own attached list, which callers duplicate to give an object a record of the
// format. The field defaults live in the format; the record is made the first
// time it is asked for and brought in step with them whenever it is found,
// bound or duplicated (Records.cpp).
#pragma once

#include "ydhost/Document.h"

namespace ydhost::routines {

// The format's default record, made when it has none; 0 for anything but a
// format.
ObjectId DefaultRecordOf(Document& doc, ObjectId format);
// Whether an object is a format's default record.
bool IsDefaultRecord(const Document& doc, const Object& record);
// Brings a default record's values in step with its format's field defaults;
// nothing for any other object.
void KeepDefaultRecordInStep(Document& doc, ObjectId record);

}  // namespace ydhost::routines
