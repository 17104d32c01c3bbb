// The new element of an open-documents array. Kept apart from the resource
// lists, because the host grows such arrays too (its own query then answers
// nothing and it sets the identifiers itself).
#include "HostQuery.h"
#include "HostResourcePopups.h"
#include "HostServices.h"

Yardlow::SOpenFileInformation TXGenericArrayUnset<Yardlow::SOpenFileInformation>::Value() {
  Yardlow::SOpenFileInformation info;
  info.file = QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  return info;
}
