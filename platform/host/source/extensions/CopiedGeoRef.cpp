// The georeferencing of copied objects: when objects are copied the host
// keeps, in its text variable 6705, the GeoRef XML of their layer as the
// GIS support service of a loaded module writes it (empty without one).
#include <string>

#include "IGISSupport.h"
#include "text/HostText.h"
#include "ydhost/Host.h"

namespace ydhost {

void SetProgramText(int16_t number, const std::u16string& text);

void KeepCopiedGeoRef(Host& host, KDObjectHandle layer) {
  std::u16string xml;
  static const YDIID kService = YDIID::FromString("{E8E36752-2EF8-437D-8031-9D7A4E34BEA5}");
  if (const Registration* reg = host.FindRegistration(kService)) {
    ModuleScope scope(host, reg->module);
    void* raw = nullptr;
    if (host.Query(kService, &raw) == 0 && raw) {
      auto* service = dynamic_cast<Yardlow::Extension::IGISSupport*>(static_cast<IYDUnknown*>(raw));
      TXString text;
      if (service && service->SetGISLayer(layer) == 0 && service->GetGeoRefXML(text, true) == 0) xml = Text(text);
      static_cast<IYDUnknown*>(raw)->Release();
    }
  }
  SetProgramText(6705, xml);
}

}  // namespace ydhost
