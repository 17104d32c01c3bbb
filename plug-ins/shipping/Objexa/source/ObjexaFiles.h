// The catalogue client's files: the user settings file "ObjexaSettings.xml"
// in the host's settings folder, and the featured-manufacturer answer of the
// catalogue service, both through the host's XML file service.
#pragma once

#include <vector>

#include "HostFiling.h"
#include "ObjexaProvider.h"
#include "YCOMPtr.h"

namespace Objexa::IO {

class CObjexaSettingsXmlSerializer {
 public:
  CObjexaSettingsXmlSerializer();
  virtual ~CObjexaSettingsXmlSerializer();
  bool Read(CatalogueUserSettings& settings);
  void Write(const CatalogueUserSettings& settings);

 private:
  Yardlow::Filing::IFileIdentifier* fFile = nullptr;
};

class CObjexaParametersXmlSerializer {
 public:
  explicit CObjexaParametersXmlSerializer(Yardlow::Filing::IFileIdentifier* file);
  virtual ~CObjexaParametersXmlSerializer();
  // Appends one record per manufacturer element, in document order.
  bool ReadManufacturers(std::vector<CatalogueManufacturer>& list);

 private:
  Yardlow::Filing::IFileIdentifier* fFile = nullptr;
};

// The stored text of a symbol-download choice: "0" and "1" for themselves,
// "2" for every other value, a negative one included.
const char* DownloadSymbolsText(int32_t choice);

// The C run-time's atoi on the text's UTF-8 form.
int32_t SortOrderOf(const TXString& text);

}  // namespace Objexa::IO

namespace Objexa {
using IO::CObjexaParametersXmlSerializer;
using IO::CObjexaSettingsXmlSerializer;
}  // namespace Objexa
