// The catalogue provider: the user's catalogue settings, the featured
// manufacturers, the product being downloaded, and the host's web dialog on
// the catalogue's pages, whose downloads it takes over and turns into
// catalogue symbols and objects. One lives in the catalogue tool's sink.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HostTypes.h"
#include "HostFiling.h"
#include "TXString.h"
#include "ydfc/tools/ResourceList.h"

namespace Objexa {

struct CatalogueUserSettings {
  TXString userID;
  int32_t downloadSymbols = 0;
  bool convertToAutoHybrid = true;
  TXString referenceLibraryLocation;
};

struct CatalogueManufacturer {
  TXString name;
  TXString icon;
  TXString url;
  int32_t sortOrder = 0;
};

struct ObjexaProductInfo {
  TXString productURL, productID, fileName, filePath, productName, permalink, brandName, productFamily,
      productGroup, nominalWidth, nominalHeight, depth, weight, technicalDescriptionURL, materialMain, category,
      ifcClassName, infoFilePath, editionNumber;
  bool fitToNominalSize = false;
  bool upToDate = false;
};

// The store of configuration records: format name -> (field, value) pairs.
struct CaseLess {
  bool operator()(const TXString& a, const TXString& b) const { return a < b; }
};
using ConfigurationRecords = std::map<TXString, std::vector<std::pair<TXString, TXString>>, CaseLess>;

// The catalogue service's addresses, settings of the module ("Objexa"
// saved settings).
struct ServiceAddresses {
  std::string catalogueAPI, integration, mailPage, webSiteHost;
};
ServiceAddresses ReadServiceAddresses();

class CObjexaProvider {
 public:
  CObjexaProvider();
  virtual ~CObjexaProvider();

  void LoadSettings();
  bool BrowseCatalogue();
  bool OpenMailPage();
  bool OpenWebDialog(const TXString& address);
  int32_t EditUserSettings();

  // The download hand-off of one web dialog run.
  int32_t OnDownloadStarting(const TXString& source, const TXString& name, TXString& target);
  int32_t OnDownloadProgress(const TXString& name, bool first, bool second, bool third, int32_t percentage);

  bool ReadProductInfo();
  TXString ImportDownloadedProduct();
  bool ShowProductInfo();
  void CheckSelectedForUpdates();
  // Catalogue symbols and objects of an older data version brought up to
  // the current one, as the user chooses.
  void UpdatePlacedObjects(TXString& documentName, bool& documentChanged);
  // Whether the document asked not to be asked again (a changed document of
  // the remembered name is asked once more).
  bool IsUpdateSkipped(TXString& documentName, bool& documentChanged);
  // The manufacturers' image resources outside any folder go into the
  // catalogue's images folder.
  void MoveImagesToFolder();
  // Moves an image resource into the catalogue's images folder, made when
  // missing; false when there is no such folder and none can be made.
  bool FileInImagesFolder(KDObjectHandle image);

  // Catalogue symbols and the data of catalogue objects.
  bool CreateCatalogueObjects(std::vector<KDObjectHandle>& symbols, TXString& symbolName);
  void BuildGeometrySymbol(KDObjectHandle definition, KDObjectHandle object, const TXString& name);
  void WriteProductParameters(KDObjectHandle object);
  void AttachHiddenRecord(KDObjectHandle object, const TXString& formatName);
  void AttachConfigurationRecord(KDObjectHandle object, const TXString& formatName);
  void AttachConfigurationRecords(KDObjectHandle object);
  void ApplyIfcData(KDObjectHandle object);
  void ClearConfigurationRecords() { fConfiguration.clear(); }
  // The new catalogue symbols also go to the reference library document
  // (when it exists); with downloadSymbols 2 the document then uses the
  // library's copies.
  void StoreInReferenceLibrary(std::vector<KDObjectHandle> symbols);
  void ReplaceByLibraryReferences(std::vector<KDObjectHandle> symbols);
  TXString ReferenceLibraryPath() const;

  // Featured manufacturers and their icons.
  std::string RequestFeaturedManufacturers();
  bool FetchManufacturers();
  void DownloadManufacturerIcons();
  bool DownloadIcon(const CatalogueManufacturer& manufacturer);
  void DeleteManufacturerIcons();
  // Keeps one image resource per manufacturer, named by the manufacturer.
  // Keeps the tool's image list in step with the featured manufacturers' icons.
  void BuildManufacturerImages(YDFC::Tools::YDResourceList& images);

  CatalogueUserSettings& Settings() { return fSettings; }
  ObjexaProductInfo& Product() { return fProduct; }
  std::vector<CatalogueManufacturer>& Manufacturers() { return fManufacturers; }
  bool ProductInfoRead() const { return fProductInfoRead; }
  // The folder of this provider's downloads and icons (made on first use),
  // ending with '/'; empty when it cannot be made.
  const std::string& DownloadFolder();

 private:
  void Import3DS(const TXString& path, std::vector<KDObjectHandle>& symbols);
  void ImportDWG(const TXString& path, std::vector<KDObjectHandle>& symbols);
  void ImportSKP(const TXString& path, std::vector<KDObjectHandle>& symbols);
  void ImportHostDocument(Yardlow::Filing::IFileIdentifier* file, std::vector<KDObjectHandle>& symbols);
  // Scales the imported group to the product's nominal size when the two
  // disagree.
  void FitToNominalSize(KDObjectHandle group, const WorldCube& cube);
  std::string IconPath(const CatalogueManufacturer& m);

  CatalogueUserSettings fSettings;
  ObjexaProductInfo fProduct;
  ConfigurationRecords fConfiguration;
  std::vector<CatalogueManufacturer> fManufacturers;
  bool fImporting = false;
  bool fProductInfoRead = false;

  struct Run;  // the hand-off state of one web dialog run
  Run* fRun = nullptr;
  std::string fDownloadFolder;
  std::vector<std::string> fIconsWritten;  // the icon files this provider wrote
};

// The active document's file name (empty when it has none).
TXString ActiveDocumentName();

// Alerts of the provider's string file "ObjexaProvider".
TXString ProviderString(const char* key);
void ProviderAlert(const char* text, const char* advice, const TXString& extra = TXString());

}  // namespace Objexa
