// The catalogue provider's own transfers: the featured manufacturers (a
// multipart POST) and their icons, over HTTPS through libcurl with the
// certificate and host-name checks on. Each handle goes to the host first
// (request 6002), which applies its network settings. The icons become image
// resources of the document, named by the manufacturers.
#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ObjexaFiles.h"
#include "ObjexaNames.h"
#include "ObjexaProvider.h"
#include "ydfc/tools/CInfoBar.h"
#include "ydfc/tools/NumberUtils.h"
#include "ydfc/tools/ResourceList.h"
#include "ydfc/transfer/CappedTransfer.h"

namespace Objexa {

namespace {

// What one transfer of the provider may bring (saved setting "Objexa" /
// "MaxTransferBytes"): the manufacturer list and each icon.
uint64_t MaxTransferBytes() {
  TXString v;
  if (gSDK && gSDK->GetSavedSetting(TXString("Objexa"), TXString("MaxTransferBytes"), v) && !v.IsEmpty()) {
    const std::string digits = v.GetStdString();
    char* end = nullptr;
    const unsigned long long n = std::strtoull(digits.c_str(), &end, 10);
    if (end != digits.c_str() && *end == 0 && n > 0 && digits[0] != '-') return n;
  }
  return uint64_t(32) << 20;
}

// A transfer refused at the cap is said so, with its address.
void AlertTooLarge(const std::string& url) { ProviderAlert("transferTooLarge", "transferTooLargeAdvice", TXString(url)); }

int ReportTransferProgress(void* state, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* bar = static_cast<YDFC::Tools::CInfoBar*>(state);
  // Before the size is known the bar stays where it is; it never leaves 0 to 100.
  if (bar && total > 0) bar->SetPosition(uint16_t(std::clamp<curl_off_t>(now * 100 / total, 0, 100)));
  return 0;
}

// Only web transfers, certificates and host names checked.
void Secure(CURL* curl) {
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https,http");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https,http");
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
}

}  // namespace

std::string CObjexaProvider::IconPath(const CatalogueManufacturer& m) {
  return DownloadFolder() + SafeFileStem(m.name.GetStdString()) + ".png";
}

std::string CObjexaProvider::RequestFeaturedManufacturers() {
  static const char kBody[] = "<?xml version='1.0' encoding='UTF-8'?><Bim Application='Kestrane'></Bim>";
  CURL* curl = curl_easy_init();
  if (!curl) return {};
  YDFC::Tools::YDUUID uuid;
  YDFC::Tools::NewUUID(uuid);
  const std::string path = DownloadFolder() + YDFC::Tools::UUIDToText(uuid).GetStdString();
  YDFC::Transfer::CCappedSink sink(MaxTransferBytes());
  if (DownloadFolder().empty() || !sink.ToFile(path)) {
    ProviderAlert("manufacturersXMLFile", "noWriteAccess", TXString(path));
    curl_easy_cleanup(curl);
    return path;
  }
  curl_mime* form = curl_mime_init(curl);
  curl_mimepart* part = curl_mime_addpart(form);
  curl_mime_name(part, "value");
  curl_mime_data(part, kBody, CURL_ZERO_TERMINATED);
  const std::string url = ReadServiceAddresses().catalogueAPI + "/GetFeaturedManufacturers2";
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  sink.Attach(curl);
  Secure(curl);
  JD_HostRequest(gHostCallBack, 6002, curl, nullptr);
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  curl_mime_free(form);
  // A list beyond the cap is not read at all: no part of it is kept.
  if (sink.StoppedByCap(rc)) {
    AlertTooLarge(url);
    return path;
  }
  sink.Commit();
  return path;
}

bool CObjexaProvider::FetchManufacturers() {
  const std::string path = RequestFeaturedManufacturers();
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  bool read = false;
  if (file && !path.empty() && file->Set(TXString(path)) == 0) {
    CObjexaParametersXmlSerializer reader(file.Get());
    read = reader.ReadManufacturers(fManufacturers);
  }
  if (!path.empty()) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  return read;
}

void CObjexaProvider::DownloadManufacturerIcons() {
  if (fManufacturers.empty()) FetchManufacturers();
  for (const CatalogueManufacturer& m : fManufacturers) DownloadIcon(m);
}

bool CObjexaProvider::DownloadIcon(const CatalogueManufacturer& m) {
  // Icons are fetched from the address the list names, over the web only.
  if (!IsWebAddress(m.icon.GetStdString())) return true;
  CURL* curl = curl_easy_init();
  if (!curl) return true;
  const std::string path = IconPath(m);
  YDFC::Transfer::CCappedSink sink(MaxTransferBytes());
  if (DownloadFolder().empty() || !sink.ToFile(path)) {
    curl_easy_cleanup(curl);
    return true;
  }
  if (std::find(fIconsWritten.begin(), fIconsWritten.end(), path) == fIconsWritten.end()) fIconsWritten.push_back(path);
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
  headers = curl_slist_append(headers, "Accept-Language: hu-hu,hu;q=0.8,en-US;q=0.5,en;q=0.3");
  headers = curl_slist_append(headers, "Connection: keep-alive");
  // The catalogue web site's host; a setting that could add a header line
  // of its own is left out.
  const std::string host = ReadServiceAddresses().webSiteHost;
  if (std::none_of(host.begin(), host.end(), [](char c) { return c == '\r' || c == '\n' || c == 0; }))
    headers = curl_slist_append(headers, ("Host: " + host).c_str());
  headers = curl_slist_append(headers, "User-Agent: Mozilla/5.0 (Windows NT 6.1; WOW64; rv:19.0) Gecko/20100101 Firefox/19.0");
  // The encodings offered are decoded by the library, so the file holds the
  // image itself.
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  const std::string url = m.icon.GetStdString();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  sink.Attach(curl);
  YDFC::Tools::CInfoBar bar;
  bar.Start(ProviderString("downloadingFile"), 100);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &ReportTransferProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &bar);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  Secure(curl);
  JD_HostRequest(gHostCallBack, 6002, curl, nullptr);
  const CURLcode rc = curl_easy_perform(curl);
  bar.End();
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  // Whatever arrived is the icon file, an error page too (it is then no
  // image and makes no resource); only an icon beyond the cap is dropped,
  // and said so.
  if (sink.StoppedByCap(rc))
    AlertTooLarge(url);
  else
    sink.Commit();
  return true;
}

void CObjexaProvider::DeleteManufacturerIcons() {
  if (fManufacturers.empty()) FetchManufacturers();
  // Each manufacturer's icon file, inside the provider's own download folder.
  std::error_code ec;
  for (const CatalogueManufacturer& m : fManufacturers)
    if (!DownloadFolder().empty() && std::filesystem::exists(IconPath(m), ec)) std::filesystem::remove(IconPath(m), ec);
}

void CObjexaProvider::BuildManufacturerImages(YDFC::Tools::YDResourceList& images) {
  gSDK->BeginUndoEvent(21);
  if (fManufacturers.empty()) FetchManufacturers();
  if (!fManufacturers.empty()) {
    std::stable_sort(fManufacturers.begin(), fManufacturers.end(),
                     [](const CatalogueManufacturer& a, const CatalogueManufacturer& b) { return a.sortOrder < b.sortOrder; });
    int32_t count = int32_t(images.Build(119, 212, TXString(), false));
    const int32_t list = images.GetListID();
    std::set<std::string> present;
    for (int32_t i = count; i >= 1; --i) {
      TXString name;
      gSDK->GetResourceListItemName(list, i, name);
      bool known = false;
      for (const CatalogueManufacturer& m : fManufacturers)
        if (m.name.EqualNoCase(name)) known = true;
      if (known) {
        present.insert(name.GetStdString());
      } else {
        gSDK->DeleteResourceListItem(list, i);
        --count;
      }
    }
    if (size_t(count) != fManufacturers.size()) {
      YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
          QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
      for (auto it = fManufacturers.rbegin(); file && it != fManufacturers.rend(); ++it) {
        if (present.count(it->name.GetStdString())) continue;
        bool exists = false;
        if (file->Set(TXString(IconPath(*it))) != 0 || file->ExistsOnDisk(exists) != 0 || !exists) continue;
        KDObjectHandle image = gSDK->ImportImageFile(file.Get());
        if (!image) continue;
        KDObjectHandle resource = gSDK->CreateImageResource(image, it->name);
        if (!resource) continue;
        gSDK->RecordNewObjectForUndo(resource);
        gSDK->AddResourceToList(list, resource);
        // The icons are kept together in the catalogue's images folder.
        FileInImagesFolder(resource);
      }
    }
  }
  gSDK->EndUndoEvent();
}

}  // namespace Objexa
