// The geo-image object's section of the object-info palette: its service,
// the coordinate system of its layer (with the layer's georeferencing one
// click away), the picture quality of image services and the outline
// option of feature services; Update downloads this object's picture again,
// Update All every geo-image's of the document.
#pragma once

#include <cstdint>

#include "IGISSupport.h"
#include "ObjectProviders.h"
#include "TXString.h"
#include "IYDUnknown.h"
#include "YCOMPtr.h"
#include "ESRI/ServersList.h"

namespace ESRI {

class CObjImageService_ShapePane : public YCOMImpl<Yardlow::Extension::IProviderShapePane> {
 public:
  explicit CObjImageService_ShapePane(IYDUnknown* extension);
  ~CObjImageService_ShapePane() override;

  void InitWidgets(int32_t objectType, IExtendedProps* props) override;
  void Activate(KDObjectHandle object, const uint8_t* activation) override;
  void Deactivate() override { fObject = nullptr; }
  void UpdateWidgets(YDFC::ExtensionSupport::IWidgetProvider* widgets) override;
  bool OnWidgetChange(const Yardlow::Extension::ShapePaneWidgetChange& change, bool& regenerate,
                      bool& changed) override;
  bool OnWidgetEvent(const Yardlow::Extension::ShapePaneWidgetEvent& event) override;

  const TXString& GetEPSGText() const { return fEPSGText; }

 private:
  YCOMPtr<Yardlow::Extension::IGISSupport> fGISSupport;
  KDObjectHandle fObject = nullptr;
  SServiceRef fService;
  TXString fEPSGText, fCRSDescription, fGeodeticDatum, fVerticalDatum, fUnitName;
  bool fAutoResolution = false;
  int32_t fResolution = 0;
};

}  // namespace ESRI
