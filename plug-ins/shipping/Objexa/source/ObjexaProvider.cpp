// The catalogue provider: settings, the web dialog runs and their download
// hand-off, the product information file and the import of downloaded
// models as catalogue symbols.
#include "ObjexaProvider.h"
#include "TaggedValueRecord.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "HostFiling.h"
#include "HostRequestBlock.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ICatalogueServices.h"
#include "ILogService.h"
#include "IProgressServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ObjexaAutoHybrid.h"
#include "ObjexaDialogs.h"
#include "ObjexaFiles.h"
#include "ObjexaIFC.h"
#include "ObjexaNames.h"
#include "TXResourceString.h"
#include "Win32Desktop.h"
#include "Win32TempFile.h"
#include "ydfc/objects/YDObjectIterator.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDSymbolObj.h"
#include "ydfc/tools/DataSerializerSimple.h"
#include "ydfc/ui/YDDialog.h"

namespace Objexa {

using Yardlow::Filing::IFileIdentifier;

namespace {

constexpr int16_t kUndoMode = 21;
// kSymbolDefinition serves two purposes: it is the object type compared with GetObjectType, and
// the resource kind passed when symbol lists are built from a file or from the drawing.
constexpr int16_t kSymbolDefinition = 16, kGroup = 11;
// Goes into "__Version" of each object by WriteProductParameters and into the "Objexa" format
// itself by CreateCatalogueObjects and UpdatePlacedObjects. One constant feeds these places, so
// object and format cannot end up with different numbers.
constexpr int32_t kDataVersion = 2300;
// AttachHiddenRecord creates the format under this name and HiddenRecordOf finds records by it.
// With another name, the records already stored in drawings would no longer be found, and their
// objects would count as having no product data.
const char* const kHiddenFormat = "__HRX_Hidden_BIM_Data";

// Module-wide state of the web dialog: kept while the library is loaded.
struct ModuleWide {
  // An x of -1 means that no placement has been remembered yet. Only x is tested, so the four
  // values have to be stored together, as OpenWebDialog does once the dialog has closed.
  int16_t x = -1, y = -1, width = -1, height = -1;
  // firstAddress takes the first address loaded and is not changed afterwards.
  // rememberedProductPage is replaced after each run that accepted a model, and is used only when
  // firstAddress is asked for again.
  TXString firstAddress, rememberedProductPage;
  // Raised when a model download is accepted, which is before its bytes have arrived, and lowered
  // by OpenWebDialog once the results are in fProduct. The import therefore still checks that the
  // file exists.
  bool modelDownloaded = false;
} gWide;


// The host takes the value through an untyped pointer, so the bool is first turned into a single
// byte holding 0 or 1.
void SetFlag(short variable, bool value) {
  const uint8_t v = value ? 1 : 0;
  gSDK->SetHostVariable(variable, &v);
}

// The monitor the dialog opens on by default: the one nearest to the active
// window, its whole rectangle (not its work area).
RECT MonitorOfActiveWindow() {
  MONITORINFO info{};
  // GetMonitorInfoW reads the size to tell which structure it was given, and fails when it has not
  // been filled in.
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(MonitorFromWindow(GetActiveWindow(), MONITOR_DEFAULTTONEAREST), &info)) return RECT{};
  return info.rcMonitor;
}

void LogWarning(const std::string& text) {
  YCOMPtr<ILogService> log = QueryHostInterface<ILogService>(IID_ILogService);
  if (log) log->LogText(0, 2, text.c_str());
}

bool IsCatalogueObject(KDObjectHandle h);

// The recording has to come first: after the deletion there is no object left from which undo
// could restore it. The handle must not be used after this call.
void DeleteWithUndo(KDObjectHandle object) {
  gSDK->RecordObjectBeforeDelete(object);
  gSDK->DeleteObject(object, true);
}

// The move stands between the two recordings so that undo knows both the old and the new
// container. Callers make sure that neither handle is null.
void MoveInto(KDObjectHandle object, KDObjectHandle container) {
  gSDK->RecordObjectBeforeMove(object);
  gSDK->AddObjectToContainer(object, container);
  gSDK->RecordObjectAfterMove(object);
}

// Whether the object is, or holds, an instance of the definition.
bool ShowsSymbol(KDObjectHandle object, KDObjectHandle definition, int depth = 0) {
  // The depth limit ends the recursion in very deep nesting: content more than 32 levels down
  // counts as not showing the symbol.
  if (!object || depth > 32) return false;
  const int16_t type = gSDK->GetObjectType(object);
  // An instance is judged by its own definition alone; what that definition contains is not
  // searched. Only groups are opened, so any other kind of object answers false.
  if (type == 15) return JD_GetDefinition(gHostCallBack, object) == definition;
  if (type != kGroup) return false;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(object); m; m = gSDK->GetNextObject(m))
    if (ShowsSymbol(m, definition, depth + 1)) return true;
  return false;
}

// Looks the folder up by name before making it, so repeated imports share one folder. Only a newly
// made folder is recorded for undo. The result is null when creation fails, and callers then leave
// the object where it is.
KDObjectHandle FindOrCreateFolder(const TXString& name) {
  KDObjectHandle folder = gSDK->GetNamedObject(name);
  if (folder) return folder;
  folder = gSDK->CreateSymbolFolder(name);
  if (folder) gSDK->RecordNewObjectForUndo(folder);
  return folder;
}

}  // namespace

TXString ProviderString(const char* key) { return TXModuleStringResource("ObjexaProvider", key, 0); }

// text and advice are resource keys, not finished wording. extra is finished text and is appended
// to the advice after that has been looked up.
void ProviderAlert(const char* text, const char* advice, const TXString& extra) {
  TXString a = ProviderString(advice);
  a += extra;
  YDFC::YDUI::YDDialog::AlertInform(ProviderString(text), a, false);
}

// Starts from the built-in addresses and lets each saved setting replace its own one, so a single
// setting can be changed without the others. The settings are read again on each call, so a change
// takes effect the next time a dialog opens.
ServiceAddresses ReadServiceAddresses() {
  ServiceAddresses a{"https://objexa.invalid/api", "https://objexa.invalid/integration/",
                     "https://objexa.invalid/mail/", "objexa.invalid"};
  auto read = [](const char* name, std::string& into) {
    TXString v;
    // A setting that is stored but empty counts as not set, and the built-in address stays.
    if (gSDK->GetSavedSetting(TXString("Objexa"), TXString(name), v) && !v.IsEmpty()) into = v.GetStdString();
  };
  read("CatalogueAPIAddress", a.catalogueAPI);
  read("IntegrationAddress", a.integration);
  read("MailPageAddress", a.mailPage);
  read("WebSiteHost", a.webSiteHost);
  // Callers append parts such as "product/" or "checkProduct/" directly. A saved address ending in
  // "integration" would otherwise give "integrationproduct/" instead of "integration/product/".
  if (!a.integration.empty() && a.integration.back() != '/') a.integration += '/';
  return a;
}

// The results of one dialog run. It lives on the stack of OpenWebDialog, and the download handlers
// reach it through fRun, so it must not be used once that method has returned.
struct CObjexaProvider::Run {
  TXString latestName, modelPath, jsonPath;
  bool jsonDownloaded = false, upToDate = false;
  YCOMPtr<IProgressDialog> progress;
};

CObjexaProvider::CObjexaProvider() = default;

CObjexaProvider::~CObjexaProvider() {
  // Only what this provider wrote is removed: its icons, then its folder
  // when that is empty.
  std::error_code ec;
  // The overloads with an error code report failure without throwing, which matters in a
  // destructor. An icon that is already gone is simply passed over.
  for (const std::string& icon : fIconsWritten) std::filesystem::remove(icon, ec);
  if (!fDownloadFolder.empty()) std::filesystem::remove(fDownloadFolder, ec);
}

// Makes the folder on first use and returns the same one for the rest of the provider's life. An
// empty result means that no folder could be made; OnDownloadStarting then refuses the download,
// and the next call tries again.
const std::string& CObjexaProvider::DownloadFolder() {
  if (!fDownloadFolder.empty()) return fDownloadFolder;
  char temp[261] = {0};
  const uint32_t n = GetTempPathA(sizeof(temp), temp);
  // GetTempPathA returns 0 on failure, and the length it needs when the buffer is too small. Only
  // a result above 0 and below 261 means that temp holds a path; otherwise "/tmp/" is used.
  std::string pattern = (n > 0 && n < sizeof(temp)) ? std::string(temp) : std::string("/tmp/");
  if (pattern.back() != '/') pattern += '/';
  pattern += "Objexa-XXXXXX";
  // mkdtemp replaces the six X characters in place, so it needs a writable buffer with a closing
  // null. It also creates the folder, with access for its owner only.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back(0);
  if (mkdtemp(buffer.data())) fDownloadFolder = std::string(buffer.data()) + "/";
  return fDownloadFolder;
}

void CObjexaProvider::LoadSettings() {
  // A user ID that is present is the sign that the settings are loaded. While it is empty, each
  // call reads the stored settings again over what fSettings holds.
  if (!fSettings.userID.IsEmpty()) return;
  CObjexaSettingsXmlSerializer serializer;
  serializer.Read(fSettings);
}

bool CObjexaProvider::BrowseCatalogue() { return OpenWebDialog(TXString(ReadServiceAddresses().integration)); }

bool CObjexaProvider::OpenMailPage() {
  OpenWebDialog(TXString(ReadServiceAddresses().mailPage));
  return false;
}

// Runs one modal web dialog and then carries what its handlers collected into fProduct. It returns
// true on both exits, also when there is no dialog service, so the result says nothing about a
// download: callers look at fProduct and fProductInfoRead instead.
bool CObjexaProvider::OpenWebDialog(const TXString& given) {
  YCOMPtr<Yardlow::UI::IWebDialog> dialog = QueryHostInterface<Yardlow::UI::IWebDialog>(IID_IWebDialog);
  if (!dialog) return true;
  dialog->SetPresentationSwitches(true, true, true, false);
  const RECT monitor = MonitorOfActiveWindow();
  // Three quarters of the monitor in each direction: 1920 by 1080 gives 1440 by 810. These sizes
  // are used only while no earlier placement is remembered.
  const int16_t defaultWidth = int16_t(0.75 * (monitor.right - monitor.left));
  const int16_t defaultHeight = int16_t(0.75 * (monitor.bottom - monitor.top));
  TXString address = given;
  if (address.Find(TXString("http://")) < 0 && address.Find(TXString("https://")) < 0)
    address = TXString("https://") + address;
  // Brings the user back to the product last downloaded. When the catalogue was the first address
  // opened and a product was taken from it, opening the catalogue again loads that product's page.
  // Any other address, such as an update check, is loaded as given.
  if (gWide.rememberedProductPage.IsEmpty() || !address.EqualNoCase(gWide.firstAddress)) {
    dialog->LoadURL(address, true);
    if (gWide.firstAddress.IsEmpty()) gWide.firstAddress = address;
  } else {
    dialog->SetRequestedURL(address);
    dialog->LoadURL(gWide.rememberedProductPage, false);
  }
  if (gWide.x == -1) {
    dialog->SetPosition(int16_t(monitor.left), int16_t(monitor.top));
    dialog->SetSize(defaultWidth, defaultHeight);
  } else {
    dialog->SetPosition(gWide.x, gWide.y);
    dialog->SetSize(gWide.width, gWide.height);
  }
  Run run;
  // From here until the reset at the end, the download handlers can store their results. Outside
  // that span fRun is null, and both handlers return at once.
  fRun = &run;
  const ServiceAddresses services = ReadServiceAddresses();
  const TXString upToDatePage = TXString(services.integration + "productUpToDate/");
  dialog->SetAddressHandler([&run, upToDatePage](const TXString& url, bool) -> int32_t {
    // The site reports that there is no newer edition by leading the dialog to this page. The
    // whole address is compared, ignoring case, which is why upToDatePage is built from the same
    // integration address as the check itself.
    if (url.EqualNoCase(upToDatePage)) {
      run.upToDate = true;
      return 2;
    }
    return 0;
  });
  // Addresses the page opens outside go to the system's browser through the
  // host, and only web addresses: another scheme could run a program.
  dialog->SetExternalAddressHandler([](const TXString& url, bool) -> int32_t {
    if (IsWebAddress(url.GetStdString())) {
      gSDK->OpenURL(url);
    } else {
      LogWarning("Objexa: refused to open the external address " + url.GetStdString());
    }
    // The answer is the same whether the address was opened or refused.
    return 1;
  });
  dialog->SetDownloadHandlers(
      [this](const TXString& s, const TXString& n, TXString& t) { return OnDownloadStarting(s, n, t); },
      [this](const TXString& n, bool a, bool b, bool c, int32_t p) { return OnDownloadProgress(n, a, b, c, p); });
  // The handlers do their work while this call runs. The fields of run are therefore complete only
  // after it returns, and everything below depends on that order.
  dialog->RunModal(TXString("ObjexaBrowserHelpID"));
  dialog->GetPosition(gWide.x, gWide.y);
  dialog->GetSize(gWide.width, gWide.height);
  if (gWide.modelDownloaded) {
    fProduct.infoFilePath = run.jsonPath;
    // Has to come before the next line, because it fills in productID, from which the product's
    // address is built: an ID of "42" gives "product/42" after the integration address.
    ReadProductInfo();
    fProduct.productURL = TXString(services.integration + "product/") + fProduct.productID;
    fProduct.fileName = run.latestName;
    fProduct.filePath = run.modelPath;
    gWide.rememberedProductPage = fProduct.productURL;
    gWide.modelDownloaded = false;
  } else if (run.jsonDownloaded) {
    // Only product data came, without a model. Its path is kept but the file is not read here;
    // CheckSelectedForUpdates calls ReadProductInfo for that.
    fProduct.infoFilePath = run.jsonPath;
  }
  // Taken over on each run, whether true or false, so the answer for one product is not carried
  // over to the next.
  fProduct.upToDate = run.upToDate;
  run.progress.Reset();
  fRun = nullptr;
  return true;
}

// Decides whether a download is accepted and where it goes. 0 accepts it, with target set to a
// path in the download folder; 1 refuses it after an alert. Accepted names are noted in the
// current run, where OnDownloadProgress and OpenWebDialog pick them up.
int32_t CObjexaProvider::OnDownloadStarting(const TXString&, const TXString& name, TXString& target) {
  if (!fRun) return 1;
  const std::string suggested = name.GetStdString();
  const std::string extension = DownloadExtension(suggested);
  const char* alertText = nullptr;
  const char* alertAdvice = nullptr;
  // The name comes from the server: only a plain file name is written, and
  // only inside this provider's download folder.
  const std::string safe = SafeDownloadName(suggested);
  const std::string& folder = DownloadFolder();
  // A name without an extension is turned away first, so it gets the general alert rather than the
  // one about file names.
  if (extension.empty()) {
    alertText = "unexpectedError";
    alertAdvice = "reasonForError";
  } else if (safe.empty() || folder.empty()) {
    alertText = "unexpectedError";
    alertAdvice = "unsafeFileName";
  } else if (IsModelExtension(extension)) {
    gWide.modelDownloaded = true;
    target = TXString(folder + safe);
    // latestName follows whichever file started last, model or product data. The paths are kept
    // apart in modelPath and jsonPath, so neither download overwrites the other's.
    fRun->latestName = TXString(safe);
    fRun->modelPath = target;
    return 0;
  } else if (SameIgnoringCase(extension, ".jso")) {
    target = TXString(folder + safe);
    fRun->latestName = TXString(safe);
    fRun->jsonPath = target;
    fRun->jsonDownloaded = true;
    return 0;
  } else if (SameIgnoringCase(extension, ".err")) {
    alertText = "unexpectedError";
    alertAdvice = "reasonForError";
  } else {
    alertText = "unsupportedFormat";
    alertAdvice = "selectSupported";
  }
  ProviderAlert(alertText, alertAdvice);
  // The bar may still be open from an earlier download of the same run; a refused download sends
  // no reports that would close it.
  if (fRun->progress) {
    fRun->progress->End();
    fRun->progress.Reset();
  }
  return 1;
}

// Shows one progress bar for the current download. It answers 2 when either closing flag is set, 1
// when the user has cancelled, and 0 to carry on.
int32_t CObjexaProvider::OnDownloadProgress(const TXString&, bool, bool second, bool third, int32_t percentage) {
  if (!fRun) return 0;
  const std::string latest = fRun->latestName.GetStdString();
  // Product data comes without a progress bar. The one exception is "update-info.json", which is
  // shown like a model.
  if (SameIgnoringCase(DownloadExtension(latest), ".jso") && !SameIgnoringCase(latest, "update-info.json")) return 0;
  // The bar is made at the first report rather than when the download starts. If the service is
  // missing, the download goes on without a bar and cannot be cancelled here.
  if (!fRun->progress) {
    fRun->progress = QueryHostInterface<IProgressDialog>(IID_IProgressDialog);
    if (fRun->progress) {
      fRun->progress->SetTitle(ProviderString("downloadingFile"));
      fRun->progress->SetCanCancel(true);
      fRun->progress->Update();
    }
  }
  bool cancelled = false;
  if (fRun->progress) {
    fRun->progress->IsCancelled(cancelled);
    // The bar position is a 16-bit value.
    fRun->progress->SetPosition(uint16_t(std::min(percentage < 0 ? 0 : percentage, 65535)));
    fRun->progress->Update();
  }
  // Tested before the cancel answer, so a download reported with either flag gives 2 even when the
  // user has just pressed cancel.
  if (second || third) {
    fRun->progress.Reset();
    return 2;
  }
  // The bar is ended but the pointer is kept, so that a further report for the same download does
  // not open a second one.
  if (percentage >= 100 && fRun->progress) fRun->progress->End();
  return cancelled ? 1 : 0;
}

// Reads the downloaded product data into fProduct and then deletes the file. It returns false only
// when there is no text to read. A file that cannot be parsed still gives true, so the sign of
// usable data is fProductInfoRead, not the result.
bool CObjexaProvider::ReadProductInfo() {
  const std::string path = fProduct.infoFilePath.GetStdString();
  std::string bytes;
  if (!path.empty()) {
    std::ifstream in(path, std::ios::binary);
    // A file that could not be opened yields no characters, so a missing file and an empty one
    // both end at the test for empty text below.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const TXString text(bytes);
  if (text.IsEmpty()) return false;
  YCOMPtr<IJSONReader> reader = QueryHostInterface<IJSONReader>(IID_IJSONReader);
  JSONMembers members;
  if (reader && reader->ParseObject(text, members) == 0) {
    // Copies one text member. A member missing from the data leaves the field as it was.
    auto str = [&](JSONMembers& m, const char* name, TXString& into) {
      auto it = m.find(name);
      if (it != m.end()) it->second->GetString(into, TXString());
    };
    // The same for a text one level down, as in "brand": {"name": ...}. The field is also left
    // alone when the outer member is missing or is not an object.
    auto sub = [&](const char* object, const char* name, TXString& into) {
      auto it = members.find(object);
      JSONMembers inner;
      if (it != members.end() && it->second->GetMembers(inner)) str(inner, name, into);
    };
    // Numbers are kept as text with two decimals, since the catalogue object's parameters are
    // written as strings: 600 becomes "600.00". FitToNominalSize turns the sizes back into
    // numbers.
    auto num = [&](const char* name, TXString& into) {
      auto it = members.find(name);
      if (it == members.end()) return;
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%.2f", it->second->GetReal(0.0));
      into = TXString(buffer);
    };
    str(members, "name", fProduct.productName);
    str(members, "id", fProduct.productID);
    str(members, "permalink", fProduct.permalink);
    sub("brand", "name", fProduct.brandName);
    sub("productFamily", "name", fProduct.productFamily);
    sub("productGroup", "name", fProduct.productGroup);
    num("width", fProduct.nominalWidth);
    num("height", fProduct.nominalHeight);
    num("depth", fProduct.depth);
    num("weight", fProduct.weight);
    sub("links", "technicalDescriptionUrl", fProduct.technicalDescriptionURL);
    sub("materialMain", "name", fProduct.materialMain);
    {
      auto it = members.find("classifications");
      JSONMembers c, cat;
      if (it != members.end() && it->second->GetMembers(c)) {
        auto o = c.find("objexaCategory");
        if (o != c.end() && o->second->GetMembers(cat)) str(cat, "name", fProduct.category);
      }
    }
    sub("ifc", "name", fProduct.ifcClassName);
    // The edition ends up in the hidden record as "ProductVersion" and is sent back in the next
    // update check, so it is kept as a plain whole number.
    auto edition = members.find("editionNumber");
    if (edition != members.end())
      fProduct.editionNumber = TXString(std::to_string(int32_t(edition->second->GetInteger(0))));
    fProductInfoRead = true;
  }
  // The file goes whether or not it could be parsed. A second call for the same path therefore
  // finds nothing and returns false, leaving fProduct and fProductInfoRead as the first call set
  // them. The configuration of the previous product is dropped here too.
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (file && file->Set(fProduct.infoFilePath) == 0) {
    fConfiguration.clear();
    file->DeleteOnDisk();
  }
  return true;
}

// Imports the model left by the last dialog run, as a single undo step. It returns the name of the
// last catalogue symbol made, or an empty text when none was. The importers only collect symbol
// definitions; turning them into catalogue objects happens afterwards in one place.
TXString CObjexaProvider::ImportDownloadedProduct() {
  gSDK->BeginUndoEvent(kUndoMode);
  TXString answer;
  std::vector<KDObjectHandle> symbols;
  if (!fProduct.fileName.IsEmpty()) {
    YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    bool exists = false;
    // The call's result and the exists flag are separate answers: 0 means that the question could
    // be asked, and only exists says that the file is there.
    if (file && file->Set(fProduct.filePath) == 0 && file->ExistsOnDisk(exists) == 0 && exists) {
      // The model's own path says what it is: the latest name of the run may
      // be the product data downloaded after it.
      const std::string extension = DownloadExtension(fProduct.filePath.GetStdString());
      // Without readable product data the model is still imported: its
      // symbols stay as they came, and no catalogue object is made of them.
      if (SameIgnoringCase(extension, ".ydx")) {
        ImportHostDocument(file.Get(), symbols);
      } else if (SameIgnoringCase(extension, ".3ds")) {
        Import3DS(fProduct.filePath, symbols);
      } else if (SameIgnoringCase(extension, ".dwg") || SameIgnoringCase(extension, ".dxf")) {
        ImportDWG(fProduct.filePath, symbols);
      } else if (SameIgnoringCase(extension, ".skp")) {
        ImportSKP(fProduct.filePath, symbols);
      } else {
        ProviderAlert("unsupportedFormat", "selectSupported");
      }
      if (!symbols.empty()) {
        // Has to run before the symbols are stored in the library: it replaces the handles in the
        // vector with those of the finished catalogue symbols and deletes the raw ones.
        CreateCatalogueObjects(symbols, answer);
        if (fSettings.downloadSymbols != 0) StoreInReferenceLibrary(symbols);
      }
      // The model is removed even when its import failed. fileName stays set, but a second call
      // then stops at the test for an existing file.
      file->DeleteOnDisk();
    }
  }
  gSDK->EndUndoEvent();
  return answer;
}

void CObjexaProvider::Import3DS(const TXString& path, std::vector<KDObjectHandle>& symbols) {
  YCOMPtr<I3DSImport> importer = QueryHostInterface<I3DSImport>(IID_I3DSImport);
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!importer || !file || file->Set(path) != 0) return;
  TXString symbolName;
  file->GetFileNameWithoutExtension(symbolName);
  // Host variable 9871 is on only around the import. It is switched off before rc is looked at, so
  // the return on failure cannot leave it on.
  SetFlag(9871, true);
  S3DSImportOptions options;
  S3DSImportResult result;
  importer->SetOptions(options);
  const int32_t rc = importer->Import(file.Get(), result);
  SetFlag(9871, false);
  // A file the importer cannot read brought nothing: the objects selected
  // now are the user's own, which would otherwise be moved into the product
  // and deleted from the drawing while a product without geometry is made.
  // The user is told instead.
  if (rc != 0) {
    ProviderAlert("unexpectedError", "reasonForError");
    return;
  }
  KDObjectHandle definition = gSDK->CreateSymbolDefinition(symbolName);
  if (!definition) return;
  YDFC::YDObjects::YDObjectIterator selected(gSDK->GetFirstSelectedObject());
  for (KDObjectHandle imported = *selected; imported;) {
    // The next one is found before this one is deleted.
    const KDObjectHandle next = selected.NextSelected();
    // The definition receives a copy, and the imported object is then taken out of the drawing.
    // Recording it first as new and then as deleted puts both steps in the undo event.
    if (KDObjectHandle copy = gSDK->DuplicateObject(imported)) gSDK->AddObjectToContainer(copy, definition);
    gSDK->RecordNewObjectForUndo(imported);
    DeleteWithUndo(imported);
    imported = next;
  }
  symbols.push_back(definition);
}

TXString CObjexaProvider::ReferenceLibraryPath() const {
  TXString folder = fSettings.referenceLibraryLocation;
  // An empty path means that no library folder has been chosen; StoreInReferenceLibrary stops on
  // it.
  if (folder.IsEmpty()) return folder;
  // A folder chosen without its closing separator (as the folder chooser
  // gives it) would otherwise name a file beside the folder, outside it.
  if (folder.GetStdString().back() != '/' && folder.GetStdString().back() != '\\') folder += TXString("/");
  return folder + ProviderString("ReferenceFileName");
}

// Writes the symbols into a library that already exists; creating one is left to EditUserSettings.
// In mode 1 the drawing keeps its own definitions, in mode 2 they are then replaced by the
// library's.
void CObjexaProvider::StoreInReferenceLibrary(std::vector<KDObjectHandle> symbols) {
  if (fSettings.downloadSymbols == 0) return;
  YCOMPtr<IFileIdentifier> library = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  bool exists = false;
  const TXString path = ReferenceLibraryPath();
  if (path.IsEmpty() || !library || library->Set(path) != 0 || library->ExistsOnDisk(exists) != 0 || !exists) return;
  // The library's symbol definitions, with the new ones added: each new one
  // the list finds by its name is written into the library.
  YDFC::Tools::YDResourceList list;
  list.BuildFromContent(kSymbolDefinition, library.Get());
  for (KDObjectHandle definition : symbols)
    if (definition && gSDK->GetObjectType(definition) == kSymbolDefinition) list.AddResource(definition);
  for (KDObjectHandle definition : symbols) {
    if (!definition || gSDK->GetObjectType(definition) != kSymbolDefinition) continue;
    TXString name;
    gSDK->GetObjectName(definition, name);
    if (list.FindIndexByName(name, -1) >= 0) gSDK->ExportResourceToFile(definition, library.Get(), true);
  }
  // Must stay after the exports: the drawing's definitions are deleted there and fetched back from
  // the library file by name.
  if (fSettings.downloadSymbols == 2) ReplaceByLibraryReferences(symbols);
}

void CObjexaProvider::ReplaceByLibraryReferences(std::vector<KDObjectHandle> symbols) {
  YCOMPtr<IFileIdentifier> library = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  bool exists = false;
  if (!library || library->Set(ReferenceLibraryPath()) != 0 || library->ExistsOnDisk(exists) != 0 || !exists) return;
  gSDK->UseLibraryDocument(library.Get());
  for (KDObjectHandle definition : symbols) {
    TXString name;
    // The name is read before the deletion, since it is the only link from the old definition to
    // its entry in the library.
    gSDK->GetObjectName(definition, name);
    DeleteWithUndo(definition);
    int32_t count = 0;
    // The library is listed anew for each symbol. List positions start at 1, so the loop runs up
    // to and including count.
    const int32_t list = gSDK->BuildResourceListFromFile(kSymbolDefinition, library.Get(), count);
    for (int32_t i = 1; i <= count; ++i) {
      TXString entry;
      gSDK->GetResourceListItemName(list, i, entry);
      if (entry.EqualNoCase(name)) {
        gSDK->ImportResourceListItem(list, i);
        break;
      }
    }
  }
}

void CObjexaProvider::ImportSKP(const TXString& path, std::vector<KDObjectHandle>& symbols) {
  YCOMPtr<ISKPImport> importer = QueryHostInterface<ISKPImport>(IID_ISKPImport);
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!importer || !file || file->Set(path) != 0) return;
  // The file name without its extension is used twice below: to find the layer that the import
  // made, and to name the symbol that takes its place.
  TXString symbolName;
  file->GetFileNameWithoutExtension(symbolName);
  SetFlag(9871, true);
  const SSKPImportOptions options;
  const int32_t rc = importer->Import(file.Get(), options);
  SetFlag(9871, false);
  // As for the 3DS import: an import that failed brought nothing, and what
  // is selected now is the user's own, which would become the product's
  // geometry. The user is told instead.
  if (rc != 0) {
    ProviderAlert("unexpectedError", "reasonForError");
    return;
  }
  // The import leaves its objects selected on the layer it made for them.
  KDObjectHandle group = gSDK->CreateGroup();
  // The handles are collected before anything is duplicated, so that the new copies cannot disturb
  // the walk through the selection.
  std::vector<KDObjectHandle> imported;
  YDFC::YDObjects::YDObjectIterator selected(gSDK->GetFirstSelectedObject());
  for (KDObjectHandle o = *selected; o; o = selected.NextSelected()) imported.push_back(o);
  for (KDObjectHandle o : imported)
    if (KDObjectHandle copy = gSDK->DuplicateObject(o)) gSDK->AddObjectToContainer(copy, group);
  // The layer goes (and the imported objects with it) before the symbol is
  // made: layers and symbols share one set of names, so while the layer is
  // there no symbol of its name can be made, and the product would be left
  // without geometry.
  if (KDObjectHandle layer = gSDK->GetNamedObject(symbolName); layer && gSDK->GetObjectType(layer) == 31)
    gSDK->DeleteObject(layer, false);
  if (KDObjectHandle definition = gSDK->CreateSymbolDefinition(symbolName)) {
    gSDK->AddObjectToContainer(group, definition);
    symbols.push_back(definition);
  }
}

// A downloaded host document: brought up to the current file version, then
// each of its symbol definitions is imported.
void CObjexaProvider::ImportHostDocument(IFileIdentifier* file, std::vector<KDObjectHandle>& symbols) {
  SetFlag(9871, true);
  // While this is set, UpdatePlacedObjects returns at once, so converting the downloaded document
  // cannot bring up the dialog for updating old objects.
  fImporting = true;
  // Source and target are the same file, so it is converted in place. This has to happen before
  // its symbols are listed below.
  gSDK->ConvertDocumentFile(file, file);
  fImporting = false;
  int32_t count = 0;
  const int32_t list = gSDK->BuildResourceListFromFile(kSymbolDefinition, file, count);
  for (int32_t i = 1; i <= count; ++i)
    if (KDObjectHandle definition = gSDK->ImportResourceListItem(list, i)) symbols.push_back(definition);
  SetFlag(9871, false);
}

void CObjexaProvider::ImportDWG(const TXString& path, std::vector<KDObjectHandle>& symbols) {
  YCOMPtr<IDWGImport> importer = QueryHostInterface<IDWGImport>(IID_IDWGImport);
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!importer || !file || file->Set(path) != 0) return;
  SetFlag(9871, true);
  int16_t units = 0;
  uint8_t v343 = 0, v300 = 0;
  // The three settings are read here and put back at the end, past every branch of the import.
  // Their sizes differ: 305 is a 16-bit value, 343 and 300 are single bytes, and each variable
  // must match because the host writes through the pointer.
  gSDK->GetHostVariable(305, &units);
  gSDK->GetHostVariable(343, &v343);
  gSDK->GetHostVariable(300, &v300);
  const int16_t three = 3;
  const uint8_t off = 0, on = 1;
  gSDK->SetHostVariable(305, &three);
  gSDK->SetHostVariable(343, &off);
  gSDK->SetHostVariable(300, &on);
  TXString name;
  if (importer->Import(file.Get(), true, ProviderString("createObjexa"), name) == 0) {
    uint8_t fit = 0;
    importer->GetFitToNominalSize(fit);
    fProduct.fitToNominalSize = fit != 0;
    if (KDObjectHandle imported = gSDK->GetNamedObject(name)) {
      WorldCube cube;
      // The cube starts inside out, with each minimum above its maximum. If the host fills in
      // nothing, it still reads as having no extent rather than as a box at the origin.
      cube.maxX = cube.maxY = cube.maxZ = -std::numeric_limits<double>::max();
      cube.minX = cube.minY = cube.minZ = std::numeric_limits<double>::max();
      // Measured on the imported object while it still exists; the group made next holds copies of
      // its members.
      gSDK->GetObjectCube(imported, cube);
      KDObjectHandle group = gSDK->CreateGroup();
      for (KDObjectHandle m = gSDK->GetFirstMemberObject(imported); m && gSDK->GetObjectType(m) != 0;
           m = gSDK->GetNextObject(m))
        if (KDObjectHandle copy = gSDK->DuplicateObject(m)) gSDK->AddObjectToContainer(copy, group);
      // The nominal sizes come from the product data, so the geometry is fitted only when the user
      // asked for it and the data was read.
      if (fProduct.fitToNominalSize && fProductInfoRead) FitToNominalSize(group, cube);
      // The imported object was found under this very name, so it has to go before a symbol can be
      // given the name.
      DeleteWithUndo(imported);
      if (KDObjectHandle definition = gSDK->CreateSymbolDefinition(name)) {
        gSDK->AddObjectToContainer(group, definition);
        symbols.push_back(definition);
      }
    }
  }
  gSDK->SetHostVariable(305, &units);
  gSDK->SetHostVariable(343, &v343);
  gSDK->SetHostVariable(300, &v300);
  SetFlag(9871, false);
}

void CObjexaProvider::FitToNominalSize(KDObjectHandle group, const WorldCube& cube) {
  // The largest of the three sizes counts: "600.00", "720.00" and "560.00" give 720. An empty text
  // becomes 0, so a missing size does not influence the choice.
  const double nominal = std::max({std::atof(fProduct.nominalWidth.GetStdString().c_str()),
                                   std::atof(fProduct.nominalHeight.GetStdString().c_str()),
                                   std::atof(fProduct.depth.GetStdString().c_str())});
  // Geometry without extent (or no nominal size) is left as it is: the
  // factor would divide by nothing.
  const auto factor =
      NominalFitFactor(nominal, Box3{cube.minX, cube.minY, cube.minZ, cube.maxX, cube.maxY, cube.maxZ});
  if (!factor) return;
  auto block = std::make_unique<HostRequestBlock>();
  block->count = 10;
  for (int i = 0; i < 10; ++i) block->records[i].type = 0;
  block->records[0].integer = 1;
  // One factor fills all three records; there is no separate value for each direction.
  for (int i = 1; i <= 3; ++i) block->records[i].real = *factor;
  for (int i = 4; i <= 6; ++i) block->records[i].real = 0;
  block->records[7].SetHandle(gSDK->GetFirstMemberObject(group));
  block->records[8].integer = 1;
  block->records[9].integer = 0;
  gSDK->HostRequest(20944, block.get(), nullptr);
}

// Wraps each imported symbol in a catalogue object inside a new symbol definition. For a name n,
// the drawing gets the symbol n, which holds the object, and the symbol n with "_geom", which
// holds the shapes the object shows. Without product data the symbols stay as they came.
bool CObjexaProvider::CreateCatalogueObjects(std::vector<KDObjectHandle>& symbols, TXString& symbolName) {
  if (!fProductInfoRead) return false;
  for (KDObjectHandle& d : symbols) {
    TXString n = fProduct.brandName + TXString("_");
    // A single symbol is named after the product: a permalink "chair-7" gives the brand, "_" and
    // "chair-7". Several symbols would all get the same name that way, so each keeps its own name
    // behind the brand.
    if (symbols.size() == 1) {
      n += fProduct.permalink;
    } else {
      TXString own;
      gSDK->GetObjectName(d, own);
      n += own;
    }
    KDObjectHandle definition = gSDK->CreateSymbolDefinition(n);
    // A symbol that cannot be wrapped keeps its old handle in the vector and stays in the drawing;
    // the others still go on.
    if (!definition) continue;
    gSDK->RecordNewObjectForUndo(definition);
    YDFC::YDObjects::YDParametricObj object(TXString("Objexa"), YDFC::Math::YDPoint2D(0, 0), 0);
    KDObjectHandle o = object.GetHandle();
    if (gSDK->GetObjectType(d) == kSymbolDefinition) {
      gSDK->ResetObject(d);
      // A definition of 3D objects only gets its plan from the host.
      if (fSettings.convertToAutoHybrid && JD_Routine312(gHostCallBack, d) == 1) {
        YDFC::YDObjects::YDSymbolObj instance(d, YDFC::Math::YDPoint2D(0, 0), 0);
        CObjexaAutoHybridConverter converter;
        if (KDObjectHandle plan = converter.ConvertToHybrid2DGroup(instance)) gSDK->AddObjectToContainer(plan, d);
      }
      // Comes after the plan has been added to d, so that the plan is copied into the geometry
      // symbol along with the 3D objects.
      BuildGeometrySymbol(d, o, n);
      WriteProductParameters(o);
      AttachHiddenRecord(o, TXString(kHiddenFormat));
      AttachConfigurationRecords(o);
      ApplyIfcData(o);
    }
    gSDK->ResetObject(o);
    // UpdatePlacedObjects reads this name from placed objects and adds "_geom" to find their
    // geometry. It has to equal the name under which BuildGeometrySymbol worked.
    object.SetParamString(TXString("__SymbolName"), n);
    MoveInto(o, definition);
    if (KDObjectHandle folder = FindOrCreateFolder(ProviderString("ObjexaFolder"))) MoveInto(definition, folder);
    // Property values travel as tagged records (a bare byte was read past).
    TaggedValueRecord on;
    on.type = kTaggedBool;
    on.value[0] = 1;
    gSDK->SetObjectProperty(definition, 127, &on);
    gSDK->ResetObject(definition);
    gSDK->CompleteSymbolDefinition(definition);
    // The raw symbol may go only now, after its members have been copied into the geometry symbol.
    // The vector entry is then pointed at its replacement, because the caller goes on using the
    // handles.
    DeleteWithUndo(d);
    d = definition;
    symbolName = n;
  }
  if (KDObjectHandle format = gSDK->GetNamedObject(TXString("Objexa"))) {
    YDFC::YDObjects::YDRecordFormatObj f(format, YDFC::YDObjects::kRecordKindOrdinary);
    f.SetFieldLong(TXString("__Version"), kDataVersion);
  }
  // Product data serves one import only. Otherwise a later model without readable data would be
  // given this product's name and parameters.
  fProductInfoRead = false;
  return false;
}

// Copies the members of d into the geometry symbol and makes the object show that symbol. During
// an update d and object are the same, so copying has to be finished before the object's old
// content is deleted.
void CObjexaProvider::BuildGeometrySymbol(KDObjectHandle d, KDObjectHandle object, const TXString& n) {
  const TXString geometryName = n + TXString("_geom");
  KDObjectHandle g = gSDK->GetNamedObject(geometryName);
  if (!g) {
    g = gSDK->CreateSymbolDefinition(geometryName);
    if (!g) return;
    gSDK->RecordNewObjectForUndo(g);
  }
  std::vector<KDObjectHandle> members;
  int groups = 0;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(d); m && gSDK->GetObjectType(m) != 0; m = gSDK->GetNextObject(m)) {
    // An object that already shows the geometry symbol (a catalogue object
    // of the current data version) would put the symbol inside itself.
    if (ShowsSymbol(m, g)) continue;
    members.push_back(m);
    if (gSDK->GetObjectType(m) == kGroup) ++groups;
  }
  // The geometry is added as one group. Three members, or one that is not a group, are wrapped in
  // a new group; a single group is copied as it is, which avoids a group within a group; with no
  // members nothing is added.
  if (members.size() > 1 || (members.size() == 1 && groups == 0)) {
    KDObjectHandle group = gSDK->CreateGroup();
    for (KDObjectHandle m : members)
      if (KDObjectHandle copy = gSDK->DuplicateObject(m)) {
        gSDK->SetPlanarRef(copy, 0);
        gSDK->AddObjectToContainer(copy, group);
      }
    gSDK->AddObjectToContainer(group, g);
  } else if (members.size() == 1) {
    if (KDObjectHandle copy = gSDK->DuplicateObject(members[0])) {
      gSDK->SetPlanarRef(copy, 0);
      gSDK->AddObjectToContainer(copy, g);
    }
  }
  gSDK->ResetObject(g);
  KDObjectHandle catalogueFolder = FindOrCreateFolder(ProviderString("ObjexaFolder"));
  KDObjectHandle geometryFolder = FindOrCreateFolder(ProviderString("ObjexaFolderGeometry"));
  if (catalogueFolder && geometryFolder) {
    MoveInto(g, geometryFolder);
    MoveInto(geometryFolder, catalogueFolder);
  }
  // The handles are gathered before the first deletion, because the walk from one member to the
  // next needs objects that still exist.
  std::vector<KDObjectHandle> old;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(object); m && gSDK->GetObjectType(m) != 0;
       m = gSDK->GetNextObject(m))
    old.push_back(m);
  for (KDObjectHandle m : old) DeleteWithUndo(m);
  // The geometry is placed at the object's origin, without rotation. On a later update ShowsSymbol
  // opens the surrounding group, finds the instance and leaves it out of the copying.
  if (KDObjectHandle instance = JD_PlaceSymbolByName(gHostCallBack, geometryName, WorldPt{0, 0}, 0)) {
    gSDK->ResetObject(instance);
    KDObjectHandle group = gSDK->CreateGroup();
    gSDK->AddObjectToContainer(instance, group);
    gSDK->AddObjectToContainer(group, object);
  }
}

// Writes the product data into the object's parameters. Each listed parameter is set on each call,
// so an empty field in fProduct also replaces an older value. The quoted names are the object's
// parameter keys and have to be kept exactly as spelled.
void CObjexaProvider::WriteProductParameters(KDObjectHandle h) {
  YDFC::YDObjects::YDParametricObj o(h);
  o.SetParamLong(TXString("__Version"), kDataVersion);
  const std::pair<const char*, const TXString*> texts[] = {
      {"ProductName", &fProduct.productName},
      {"Product_SKU", &fProduct.permalink},
      {"ManufacturerName", &fProduct.brandName},
      {"ProductFamily", &fProduct.productFamily},
      {"ProductGroup", &fProduct.productGroup},
      {"NominalWidth", &fProduct.nominalWidth},
      {"NominalHeight", &fProduct.nominalHeight},
      {"Depth", &fProduct.depth},
      {"WeightNet", &fProduct.weight},
      {"TechincalDescription", &fProduct.technicalDescriptionURL},
      {"MaterialMain", &fProduct.materialMain},
      {"ObjexaCategory", &fProduct.category},
      {"IFCClassification", &fProduct.ifcClassName},
  };
  for (const auto& [name, value] : texts) o.SetParamString(TXString(name), *value);
}

namespace {

// A copy of the format's default record, attached to the object and moved
// behind the object's last attached record (host routine 110 puts an object
// right behind another in its list), where everything that reads the
// catalogue's record expects it.
YDFC::YDObjects::YDRecordObj AttachDefaultRecordCopy(KDObjectHandle format, KDObjectHandle object) {
  constexpr int16_t kRecordType = 48;
  KDObjectHandle own = format ? JD_FindAuxObject(gHostCallBack, format, kRecordType) : nullptr;
  KDObjectHandle copy = own ? JD_DuplicateObject(gHostCallBack, own) : nullptr;
  // Without a format, a default record or a copy, the result is a record with a null handle; both
  // callers test for that before they set fields.
  if (!copy) return YDFC::YDObjects::YDRecordObj(nullptr, YDFC::YDObjects::kRecordKindOrdinary);
  JD_AttachAuxObject(gHostCallBack, copy, object);
  KDObjectHandle last = nullptr;
  // Walks all attached records to find the last one. The copy is among them, and when it is
  // already last nothing is moved.
  for (KDObjectHandle r = JD_FindAuxObject(gHostCallBack, object, kRecordType); r;
       r = JD_FindNextAuxObject(gHostCallBack, JD_NextObject(gHostCallBack, r), kRecordType))
    last = r;
  if (last && last != copy) JD_Routine110(gHostCallBack, copy, last);
  return YDFC::YDObjects::YDRecordObj(copy, YDFC::YDObjects::kRecordKindOrdinary);
}

}  // namespace

// The format is made once, with the values of the product at hand as its defaults. Later objects
// share that format, so their own values are written into their own records below.
void CObjexaProvider::AttachHiddenRecord(KDObjectHandle object, const TXString& formatName) {
  KDObjectHandle format = gSDK->GetNamedObject(formatName);
  if (!format) {
    YDFC::YDObjects::YDRecordFormatObj f(formatName, YDFC::YDObjects::kRecordKindOrdinary);
    format = f.GetHandle();
    if (!format) return;
    f.SetFormatVariable900(false);
    f.AddFieldText(TXString("ProductURL"), fProduct.productURL, true);
    f.AddFieldText(TXString("ProductGUID"), fProduct.productID, true);
    f.AddFieldText(TXString("ProductVersion"), fProduct.editionNumber, true);
    f.AddFieldText(TXString("CloudIDS"), TXString(), true);
  }
  // With a null object the call still makes sure that the format exists, but attaches nothing.
  if (!object) return;
  YDFC::YDObjects::YDRecordObj record = AttachDefaultRecordCopy(format, object);
  if (!record.GetHandle()) return;
  record.SetFieldString(TXString("ProductURL"), fProduct.productURL);
  record.SetFieldString(TXString("ProductGUID"), fProduct.productID);
  record.SetFieldString(TXString("ProductVersion"), fProduct.editionNumber);
}

// Works as AttachHiddenRecord does, but takes fields and values from fConfiguration. A format that
// is already in the drawing is used as it stands: fields are added only when the format is made
// here.
void CObjexaProvider::AttachConfigurationRecord(KDObjectHandle object, const TXString& formatName) {
  KDObjectHandle format = gSDK->GetNamedObject(formatName);
  if (!format) {
    YDFC::YDObjects::YDRecordFormatObj f(formatName, YDFC::YDObjects::kRecordKindOrdinary);
    format = f.GetHandle();
    if (!format) return;
    for (const auto& [key, pairs] : fConfiguration)
      if (key.EqualNoCase(formatName))
        for (const auto& [field, value] : pairs) f.AddFieldText(field, value, true);
    // Only the "BIM_Data" format is locked, and only after its fields have been added.
    if (formatName.EqualNoCase(TXString("BIM_Data")) && !gSDK->IsObjectLocked(format))
      gSDK->SetObjectLocked(format, true);
  }
  if (!object) return;
  YDFC::YDObjects::YDRecordObj record = AttachDefaultRecordCopy(format, object);
  if (!record.GetHandle()) return;
  auto it = fConfiguration.find(formatName);
  if (it != fConfiguration.end())
    for (const auto& [field, value] : it->second) record.SetFieldString(field, value);
}

void CObjexaProvider::AttachConfigurationRecords(KDObjectHandle object) {
  for (const auto& entry : fConfiguration) AttachConfigurationRecord(object, entry.first);
}

void CObjexaProvider::ApplyIfcData(KDObjectHandle object) {
  CObjexaIFCprovider ifc;
  ifc.ApplyIFCData(object);
}

namespace {

// Catalogue objects are recognised by the name of their parametric format, not by their object
// type. A null handle gives false, so callers may pass on the result of a lookup without testing
// it.
bool IsCatalogueObject(KDObjectHandle h) {
  return h && YDFC::YDObjects::YDParametricObj::GetParametricRecordFormat(h, TXString("Objexa"));
}

// The hidden product record of a catalogue object, or null.
KDObjectHandle HiddenRecordOf(KDObjectHandle object) {
  return IsCatalogueObject(object) ? YDFC::YDObjects::YDRecordObj::FindRecordByFormatName(object, TXString(kHiddenFormat))
                                   : nullptr;
}

}  // namespace

// Opens the product page stored in the selected object. With nothing selected the first handle is
// null, no record is found, and the user gets the same alert as for an object of another kind. A
// record without an address ends without a message.
bool CObjexaProvider::ShowProductInfo() {
  if (gSDK->GetSelectionCount() >= 2) {
    ProviderAlert("BIMInformationNotFound", "selectSingleObjexa");
    return false;
  }
  KDObjectHandle first = gSDK->GetFirstSelectedObject();
  KDObjectHandle record = HiddenRecordOf(first);
  if (!record) {
    ProviderAlert("BIMInformationNotFound", "noValidObjexaSelected");
    return false;
  }
  const TXString url = YDFC::YDObjects::YDRecordObj(record, 1).GetFieldTextValue(TXString("ProductURL"));
  if (url.IsEmpty()) return false;
  return OpenWebDialog(url);
}

void CObjexaProvider::CheckSelectedForUpdates() {
  if (gSDK->GetSelectionCount() == 0) {
    ProviderAlert("BIMInformationNotFound", "selectOneOrMoreObjexas");
    return;
  }
  const std::string integration = ReadServiceAddresses().integration;
  // visited counts the catalogue objects in the selection, examined those that could be asked
  // about. With four catalogue objects, one of them without a product ID, the counts are 4 and 3,
  // and the closing message names both.
  int32_t visited = 0, examined = 0;
  YDFC::YDObjects::YDObjectIterator selected(gSDK->GetFirstSelectedObject());
  for (KDObjectHandle o = *selected; o; o = selected.NextSelected()) {
    if (!IsCatalogueObject(o)) continue;
    ++visited;
    KDObjectHandle r = HiddenRecordOf(o);
    if (!r) continue;
    YDFC::YDObjects::YDRecordObj hidden(r, 1);
    const TXString guid = hidden.GetFieldTextValue(TXString("ProductGUID"));
    if (guid.IsEmpty()) continue;
    const TXString version = hidden.GetFieldTextValue(TXString("ProductVersion"));
    // The site receives the product and the edition that the object carries: ID "42" and version
    // "3" give "checkProduct/42/3/".
    const TXString address = TXString(integration + "checkProduct/") + guid + TXString("/") + version + TXString("/");
    // Both results are cleared before each dialog, so an object cannot be updated with the answer
    // given for the one before it.
    fProduct.upToDate = false;
    fProductInfoRead = false;
    OpenWebDialog(address);
    if (!fProduct.upToDate) {
      // When a model was downloaded as well, OpenWebDialog has already read and deleted the data
      // file. This call then returns false, but fProductInfoRead is still true, which is why the
      // flag is tested and not the result.
      ReadProductInfo();
      // The record is looked up again rather than reusing r, since a modal dialog has run in
      // between.
      KDObjectHandle still = HiddenRecordOf(o);
      if (fProductInfoRead && still &&
          !YDFC::YDObjects::YDRecordObj(still, 1).GetFieldTextValue(TXString("ProductURL")).IsEmpty()) {
        AttachConfigurationRecord(o, TXString("BIM_Data"));
        WriteProductParameters(o);
        // The record names the edition the object now carries, so that the
        // next check does not offer the same update again.
        YDFC::YDObjects::YDRecordObj(still, 1).SetFieldString(TXString("ProductVersion"), fProduct.editionNumber);
        gSDK->ResetObject(o);
      }
      // Cleared so that a later import does not take these data for its own.
      fProductInfoRead = false;
    }
    ++examined;
  }
  if (visited == 0) {
    ProviderAlert("BIMInformationNotFound", "noValidObjexaSelected");
  } else if (examined == visited) {
    ProviderAlert("products", "allProductsUpToDate");
  } else {
    TXString advice = ProviderString("notAllProductsUpToDate");
    advice.Replace(TXString("^1"), TXString(std::to_string(examined)));
    advice.Replace(TXString("^2"), TXString(std::to_string(visited)));
    YDFC::YDUI::YDDialog::AlertInform(ProviderString("products"), advice, false);
  }
}

int32_t CObjexaProvider::EditUserSettings() {
  UI::CDlgUserSettings dialog(fSettings);
  // Leaving the dialog with anything but OK changes neither fSettings nor the stored file.
  if (dialog.RunDialogLayout(TXString("ObjexaUserSettings")) != 1) return 0;
  dialog.GetResult(fSettings);
  CObjexaSettingsXmlSerializer serializer;
  serializer.Write(fSettings);
  // A reference library that does not exist yet is made: a new empty
  // document saved there and closed again.
  if ((fSettings.downloadSymbols == 1 || fSettings.downloadSymbols == 2) &&
      !fSettings.referenceLibraryLocation.IsEmpty()) {
    YCOMPtr<IFileIdentifier> library = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    // Starts as true, so a query that gives no answer is not taken as a missing library, and no
    // new document is saved over something that may be there.
    bool exists = true;
    if (library && library->Set(ReferenceLibraryPath()) == 0 && library->ExistsOnDisk(exists) == 0 && !exists) {
      gSDK->OpenDocumentPath(nullptr, false);
      gSDK->SaveDocumentAs(library.Get());
      gSDK->CloseDocument();
    }
  }
  return 1;
}

namespace {
// The tag, the group's ID and name, and the value's name together form the key under which a
// drawing stores its choice. If one of them changed, choices saved in existing drawings would no
// longer be found and the user would be asked again.
constexpr int32_t kUpdateOptionsTag = MakeOSType("OBJX");
constexpr uint16_t kUpdateGroupID = 4352;
constexpr const char* kUpdateGroupName = "ObjexaUpdate";
constexpr const char* kSkipUpdate = "SkipUpdate";
}  // namespace

// Returns an empty text when there is no active document or the file service is missing.
TXString ActiveDocumentName() {
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  TXString name;
  bool untitled = false;
  if (file && gSDK->GetActiveDocument(file.Get(), untitled)) file->GetFileName(name);
  return name;
}

// Tells whether the user chose to leave this drawing's objects alone. A missing header, block,
// group or value counts as no such choice, so the update dialog appears.
bool CObjexaProvider::IsUpdateSkipped(TXString& documentName, bool& documentChanged) {
  KDObjectHandle header = gSDK->GetDrawingHeader();
  if (!header) return false;
  // The block carries the host's header, then the tree.
  YDFC::Tools::YDDataSerializerSimple block(header, kUpdateOptionsTag);
  if (!block.Load()) return false;
  YDFC::Tools::YDDataSerializer& options = block.GetSerializer();
  const YDFC::Tools::YDDataSerializer::CGroup* group = options.FindGroup(kUpdateGroupID, kUpdateGroupName);
  if (!group) return false;
  YDFC::Tools::YDDataSerializer::CValue skip(&options.GetContext());
  group->GetValue(skip, 0, kSkipUpdate);
  if (skip.GetInt() == 0) return false;
  // A stored choice is passed over once when the document is marked as changed and has the
  // remembered name. The mark is cleared here, so the next call for the same document honours the
  // choice again.
  if (documentChanged && ActiveDocumentName().EqualNoCase(documentName)) {
    documentChanged = false;
    return false;
  }
  return true;
}

// Brings older catalogue objects up to the current data version after asking the user. The work
// forms one undo event, which is also closed when the update is skipped.
void CObjexaProvider::UpdatePlacedObjects(TXString& documentName, bool& documentChanged) {
  if (fImporting) return;
  gSDK->BeginUndoEvent(kUndoMode);
  if (IsUpdateSkipped(documentName, documentChanged)) {
    gSDK->EndUndoEvent();
    return;
  }
  // The user must confirm a choice: the dialog comes back until they do.
  int32_t choice = -1;
  while (choice < 0) {
    UI::CDlgUpdateObjexas dialog;
    if (dialog.RunDialogLayout(TXString("UpdateObjexas")) == 1) {
      choice = 1;
      dialog.GetResult(choice);
    }
  }
  auto markCurrent = []() {
    if (KDObjectHandle format = gSDK->GetNamedObject(TXString("Objexa"))) {
      YDFC::YDObjects::YDRecordFormatObj f(format, YDFC::YDObjects::kRecordKindOrdinary);
      f.SetFieldLong(TXString("__Version"), kDataVersion);
    }
  };
  // The answers are: 0 rebuilds the symbols, 1 rebuilds the symbols and the objects placed on
  // layers, 2 stores that this drawing is not to be asked about again, and 3 only marks the data
  // as current.
  if (choice == 2) {
    // "SkipUpdate" = 1 in the document's update options, written once.
    if (KDObjectHandle header = gSDK->GetDrawingHeader()) {
      // An existing block stays as it is, readable or not.
      if (!gSDK->FindAttachedData(header, kUpdateOptionsTag)) {
        YDFC::Tools::YDDataSerializerSimple block(header, kUpdateOptionsTag);
        YDFC::Tools::YDDataSerializer& options = block.GetSerializer();
        if (YDFC::Tools::YDDataSerializer::CGroup* group = options.AddGroup(kUpdateGroupID, kUpdateGroupName))
          group->AddValue(YDFC::Tools::YDDataSerializer::CValue(&options.GetContext(), int32_t(1)),
                          YDFC::Tools::YDDataSerializer::kAppend, kSkipUpdate);
        block.Save(true);
        documentChanged = false;
      }
    }
    documentName = ActiveDocumentName();
  } else if (choice == 3) {
    markCurrent();
  } else if (choice == 0 || choice == 1) {
    int32_t count = 0;
    const int32_t list = gSDK->BuildResourceList(kSymbolDefinition, 0, TXString(), count);
    for (int32_t i = 1; i <= count; ++i) {
      TXString name;
      gSDK->GetResourceListItemName(list, i, name);
      KDObjectHandle definition = gSDK->GetNamedObject(name);
      KDObjectHandle first = definition ? gSDK->GetFirstMemberObject(definition) : nullptr;
      // A symbol belongs to the catalogue when its first member is a catalogue object, which is
      // how CreateCatalogueObjects builds them.
      if (!IsCatalogueObject(first)) continue;
      // The object is both source and target: its old shapes are copied into the geometry symbol
      // and then replaced by an instance of it.
      BuildGeometrySymbol(first, first, name);
      gSDK->ResetObject(first);
      TXString folderName;
      gSDK->GetResourceListItemFolder(list, i, folderName);
      // Only symbols lying outside any folder are moved, so the user's own filing is kept.
      if (folderName.IsEmpty())
        if (KDObjectHandle folder = FindOrCreateFolder(ProviderString("ObjexaFolder"))) MoveInto(definition, folder);
    }
    gSDK->DeleteResourceList(list);
    if (choice == 1) {
      // The active layer may be anywhere in the list, so the walk first goes back to the beginning
      // and then forward through all layers.
      KDObjectHandle layer = gSDK->GetActiveLayer();
      while (layer && JD_PrevObject(gHostCallBack, layer)) layer = JD_PrevObject(gHostCallBack, layer);
      for (; layer; layer = gSDK->GetNextObject(layer)) {
        // The objects are collected before their content is changed. Only those lying directly on
        // the layer are found; groups are not opened.
        std::vector<KDObjectHandle> placed;
        for (KDObjectHandle o = gSDK->GetFirstMemberObject(layer); o; o = gSDK->GetNextObject(o))
          if (IsCatalogueObject(o)) placed.push_back(o);
        for (KDObjectHandle o : placed) {
          std::vector<KDObjectHandle> old;
          for (KDObjectHandle m = gSDK->GetFirstMemberObject(o); m; m = gSDK->GetNextObject(m)) old.push_back(m);
          for (KDObjectHandle m : old) DeleteWithUndo(m);
          // Symbols are handled before placed objects because this name refers to the geometry
          // symbols made in the loop above.
          const TXString geometry =
              YDFC::YDObjects::YDParametricObj(o).GetParamString(TXString("__SymbolName")) + TXString("_geom");
          if (KDObjectHandle instance = JD_PlaceSymbolByName(gHostCallBack, geometry, WorldPt{0, 0}, 0)) {
            gSDK->ResetObject(instance);
            KDObjectHandle group = gSDK->CreateGroup();
            gSDK->AddObjectToContainer(instance, group);
            gSDK->AddObjectToContainer(group, o);
          }
          gSDK->ResetObject(o);
        }
      }
    }
    // Reached for the answers 0 and 1. After "do not ask again" the format keeps its old version
    // number.
    markCurrent();
  }
  MoveImagesToFolder();
  gSDK->EndUndoEvent();
}

// Files loose image resources in the images folder, provided fManufacturers has entries. Images
// already in a folder are left where they are.
void CObjexaProvider::MoveImagesToFolder() {
  if (fManufacturers.empty()) return;
  constexpr int16_t kImageResource = 119;
  int32_t count = 0;
  const int32_t list = gSDK->BuildResourceList(kImageResource, 0, TXString(), count);
  for (int32_t i = 1; i <= count; ++i) {
    TXString inFolder, name;
    gSDK->GetResourceListItemFolder(list, i, inFolder);
    if (!inFolder.IsEmpty()) continue;
    gSDK->GetResourceListItemName(list, i, name);
    if (KDObjectHandle image = gSDK->GetNamedObject(name)) FileInImagesFolder(image);
  }
  gSDK->DeleteResourceList(list);
}

// Makes the images folder when it is first needed. If that fails, the result is false and the
// image stays where it was.
bool CObjexaProvider::FileInImagesFolder(KDObjectHandle image) {
  constexpr int16_t kImageResource = 119;
  const TXString folderName = ProviderString("ObjexaFolderImages");
  KDObjectHandle folder = gSDK->GetNamedObject(folderName);
  if (!folder) {
    folder = gSDK->CreateResourceFolder(folderName, kImageResource);
    if (!folder) return false;
    gSDK->RecordNewObjectForUndo(folder);
  }
  MoveInto(image, folder);
  return true;
}


}  // namespace Objexa
