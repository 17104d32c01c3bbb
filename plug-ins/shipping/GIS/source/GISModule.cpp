// The GIS module's entry: GDAL's drivers at start-up, and the classes it
// offers, in the order the host registers them and tests their identifiers.
#include <gdal.h>

#include <new>

#include "HostServices.h"
#include "ModuleLink.h"
#include "Data/GDALBase.h"
#include "Data/GeoRefDataTranslate.h"
#include "Data/ProjectionRepository.h"
#include "ImportExport/ExportShape.h"
#include "ImportExport/NTV2Transform.h"
#include "GreatCircle/GreatCircle.h"
#include "Graticule/Graticule.h"
#include "MoveGeographic/MoveGeographic.h"
#include "Interface/GISSupport.h"
#include "Interface/Menus.h"
#include "Interface/YSInterface.h"
#include "Interface/GISUpdateSupport.h"
#include "ESRI/BaseMap.h"
#include "ESRI/ListServices.h"
#include "ESRI/ServersList.h"
#include "ESRI/ImageServiceObject.h"
#include "ESRI/MapTools.h"
#include "ESRI/WebContext.h"

namespace {

struct ClassRow {
  YDIID classID;
  const YDIID* kind;  // null: a service, registered as a provider
  IYDUnknown* (*create)(CallBackBlock* block);
  bool (*owns)(IYDUnknown* object);
};

template <class T>
IYDUnknown* Create(CallBackBlock* block) {
  return new (std::nothrow) T(block);
}
template <class T>
bool Owns(IYDUnknown* object) {
  return object && dynamic_cast<T*>(object) != nullptr;
}

const ClassRow kClasses[] = {
    {YDIID::FromString("{12F7D55E-5CA3-4118-A3A2-063C47BAA261}"), &IID_ExtensionKindMenu,
     &Create<ImportExport::CExtMenuImportShape>, &Owns<ImportExport::CExtMenuImportShape>},
    {YDIID::FromString("{D26E1CF8-DFC4-4BC1-9E77-A0FF31C76AAD}"), &IID_ExtensionKindMenu,
     &Create<ImportExport::CExtMenuExportShape>, &Owns<ImportExport::CExtMenuExportShape>},
    {YDIID::FromString("{E1B6847A-C114-49D3-AF63-2AACDFF512CE}"), &IID_ExtensionKindMenu,
     &Create<Interface::CExtMenuDocEditGIS>, &Owns<Interface::CExtMenuDocEditGIS>},
    {YDIID::FromString("{33EDE278-DAEE-4569-85F7-DF0612BECF09}"), &IID_ExtensionKindMenu,
     &Create<MoveGeographic::CExtMenuMoveGeogr>, &Owns<MoveGeographic::CExtMenuMoveGeogr>},
    {YDIID::FromString("{CAD6CD88-23E2-4E95-8CE0-0A0A655F0AB5}"), &IID_ExtensionKindScriptFunctions,
     &Create<Interface::CExtYSInterface>, &Owns<Interface::CExtYSInterface>},
    {YDIID::FromString("{13FD9CDA-B28A-42D1-9213-F491D6A35CD9}"), &IID_ExtensionKindTool,
     &Create<GreatCircle::CExtToolGreatCircle>, &Owns<GreatCircle::CExtToolGreatCircle>},
    {YDIID::FromString("{DF01E1BE-A065-4FEA-B122-C76B0641A314}"), &IID_ExtensionKindTool,
     &Create<Graticule::CExtObjGraticuleDefTool>, &Owns<Graticule::CExtObjGraticuleDefTool>},
    {YDIID::FromString("{12F7D55E-5CA3-4118-A3A2-063C47BAA262}"), &IID_ExtensionKindMenu,
     &Create<ImportExport::CExtMenuNTV2Transform>, &Owns<ImportExport::CExtMenuNTV2Transform>},
    {YDIID::FromString("{50C959F6-A06D-4AB9-A2A3-2765F2D675DC}"), &IID_ExtensionKindDataTranslate,
     &Create<Data::CGeoRefDataTranslate>, &Owns<Data::CGeoRefDataTranslate>},
    {YDIID::FromString("{375ADCD8-3F7C-48B4-A383-72BA4A8EA1E5}"), &IID_ExtensionKindParametric,
     &Create<GreatCircle::CExtObjGreatCircle>, &Owns<GreatCircle::CExtObjGreatCircle>},
    {YDIID::FromString("{0D80FE86-20A9-404E-8370-5BBBFBE8BDC8}"), &IID_ExtensionKindParametric,
     &Create<Graticule::CExtObjGraticule>, &Owns<Graticule::CExtObjGraticule>},
    {YDIID::FromString("{E8E36752-2EF8-437D-8031-9D7A4E34BEA5}"), nullptr, &Create<Interface::CGISSupport>,
     &Owns<Interface::CGISSupport>},
    {YDIID::FromString("{7AB651F0-B576-41A3-B4FA-96356FA4D680}"), &IID_ExtensionKindObjectUpdate,
     &Create<Interface::CGISUpdateSupport>, &Owns<Interface::CGISUpdateSupport>},
    {YDIID::FromString("{1418B857-C956-4443-A667-BC8FA6579A35}"), &IID_ExtensionKindTool,
     &Create<ESRI::CExtToolImageService>, &Owns<ESRI::CExtToolImageService>},
    {YDIID::FromString("{AFC4E3A3-191B-4EFA-AB55-FBB3FA9E2E3F}"), &IID_ExtensionKindParametric,
     &Create<ESRI::CExtObjImageService>, &Owns<ESRI::CExtObjImageService>},
    {YDIID::FromString("{B673E26F-149E-409C-9D40-465BBD4041B3}"), &IID_ExtensionKindTool,
     &Create<ESRI::CToolGeoLocate>, &Owns<ESRI::CToolGeoLocate>},
    {YDIID::FromString("{E86620A2-1C35-42E2-BEBE-80F0860FB898}"), &IID_ExtensionKindTool,
     &Create<ESRI::CExtGISStakeTool>, &Owns<ESRI::CExtGISStakeTool>},
    {YDIID::FromString("{6207F20C-4F22-4B9D-9DE0-F8FEAA8928C1}"), &IID_ExtensionKindObjectUpdate,
     &Create<ESRI::CResetSupport>, &Owns<ESRI::CResetSupport>},
};

}  // namespace

const char* GetPluginResourceFolder() { return "GIS"; }

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& classID, IYDUnknown*& ioObject,
                                      CallBackBlock* callBack) {
  ModuleInit(callBack);
  int result = 0;
  switch (action) {
    case kYDActionStartUp:
      GDALAllRegister();
      break;
    case kYDActionRegister:
      // The module's code stays mapped when the host closes it (GDAL keeps
      // callbacks of its own into it for the rest of the process), so its
      // state records are not made anew by a later load as a fresh mapping
      // would make them: the places of its files, the projection documents,
      // the sign-in and the servers and portals read through the host that
      // closed it would carry over, and the user's own projections would be
      // read from and written to that host's folders. Registration is the
      // first call of every load: the records start empty here, as at a
      // first load.
      Data::CGeoRefProjectionRepository::Discard();
      Data::ResetModuleFiles();
      ESRI::Data::CWebContext::ResetSharedState();
      ESRI::Data::CGISServersList::Instance().Reset();
      ESRI::Data::CListServices::ResetPortalConfiguration();
      for (const ClassRow& row : kClasses) {
        if (row.kind)
          RegisterExtension(row.classID, *row.kind, moduleInfo, true);
        else
          RegisterProvider(row.classID, moduleInfo, true);
      }
      break;
    case kYDActionCreate:
      result = kYDEntryFailed;
      for (const ClassRow& row : kClasses) {
        if (!(row.classID == classID)) continue;
        ioObject = row.create(callBack);
        result = ioObject ? 0 : kYDEntryFailed;
        break;
      }
      break;
    case kYDActionDelete:
      for (const ClassRow& row : kClasses) {
        if (!(row.classID == classID)) continue;
        if (!row.owns(ioObject)) {
          result = kYDEntryFailed;
        } else {
          delete ioObject;
        }
        break;
      }
      break;
    default:
      break;
  }
  return result;
}
