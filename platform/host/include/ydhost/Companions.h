// Recording stand-ins of the furniture module's companion services (the
// interfaces of IFurnitureCompanions.h). They are absent until enabled; each
// call is logged (channel "companion") and kept in order, and answers come
// from a script of "Service.slot" keys (for example "PartNaming.7" for the
// unique name, "CabinetNotification.12" for "tracking active", as "true";
// "ViewDependentCabinets.2" for the count its release answers).
#pragma once

#include <string>
#include <vector>

#include "ydhost/Host.h"

namespace ydhost::companions {

// The service names: PartNaming, CustomParts, CustomPartLists,
// CustomPartAnnouncement, CustomPartData, RecordNameStore, PartDataTracking,
// CabinetNotification, JobData, NCPartData, ViewDependentCabinets,
// ShapePaneAvailability, and the services the host and the material module
// offer beside them: TextureService (answered from the document's texture
// resources) and MaterialCatalogue (covering thicknesses from the script,
// "MaterialCatalogue.7.<covering name>"; boards, coverings, finishings and
// edges "MaterialCatalogue.<kind>.<name>" as "thickness|texture"),
// MaterialPicker and TextureChooser (queued answers), ClassForCode (class names of codes, "ClassForCode.6.<code>")
// CustomPartTexts ("CustomPartTexts.6.1" to ".4") and CustomPartDataTexts
// ("CustomPartDataTexts.3", or ".3.<n>" for the n-th call); "all" for every one. False for an unknown name.
YDHOST_API bool Enable(Host& host, const std::string& name);
YDHOST_API bool Disable(Host& host, const std::string& name);
YDHOST_API void SetAnswer(Host& host, const std::string& key, const std::string& value);
// Answers taken one per call, in order (the material picker, the texture
// chooser).
YDHOST_API void QueueAnswer(Host& host, const std::string& key, const std::string& value);
// "Service.slot arg, arg" per call, in call order.
YDHOST_API std::vector<std::string> Calls(Host& host);
YDHOST_API void ClearCalls(Host& host);

}  // namespace ydhost::companions
