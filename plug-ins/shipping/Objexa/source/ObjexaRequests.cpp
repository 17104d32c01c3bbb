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
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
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
  headers = curl_slist_append(headers, "User-Agent: Mozilla/5.0 (Windows NT 6.1; WOW64; rv:19.0) Gecko/20100101 Firefox/19.0");
  // The encodings offered are decoded by the library, so the file holds the
  // image itself; the host is the one the icon's address names.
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
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  bar.End();
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  // A failed transfer leaves no half icon behind, and an icon beyond the cap
  // is said so; only a whole icon takes its name.
  if (sink.StoppedByCap(rc)) AlertTooLarge(url);
  if (rc == CURLE_OK && status < 400) sink.Commit();
  return true;
}

void CObjexaProvider::DeleteManufacturerIcons() {
  // Only the icon files this provider wrote, by the paths it wrote them to.
  std::error_code ec;
  for (const std::string& icon : fIconsWritten) std::filesystem::remove(icon, ec);
  fIconsWritten.clear();
}

void CObjexaProvider::BuildManufacturerImages() {
  gSDK->BeginUndoEvent(21);
  if (fManufacturers.empty()) FetchManufacturers();
  if (!fManufacturers.empty()) {
    std::stable_sort(fManufacturers.begin(), fManufacturers.end(),
                     [](const CatalogueManufacturer& a, const CatalogueManufacturer& b) { return a.sortOrder < b.sortOrder; });
    int32_t count = 0;
    const int32_t list = gSDK->BuildResourceList(119, 212, TXString(), count);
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
