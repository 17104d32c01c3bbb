#include "ESRI/GeocodeServer.h"

#include <json/json.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "ESRI/CurlRequest.h"

namespace ESRI::Data {

namespace {

TXString Utf8(const Json::Value& v) { return TXString(v.asString()); }

}  // namespace

CGeocodeServer::CGeocodeServer(CWebContext* context, const TXString* serviceAddress)
    : fContext(context), fAddress(serviceAddress) {}

CGeocodeServer::~CGeocodeServer() = default;

void CGeocodeServer::SetLocation(const double latLon[2]) {
  fLocation[0] = latLon[0];
  fLocation[1] = latLon[1];
}

bool CGeocodeServer::HasLocation() const { return std::fabs(fLocation[0]) > 1e-13 && std::fabs(fLocation[1]) > 1e-13; }

TXString CGeocodeServer::LocationText() const {
  char text[96];
  std::snprintf(text, sizeof text, "%f,%f", fLocation[1], fLocation[0]);
  return TXString(text);
}

bool CGeocodeServer::Ask(const char* path, TParams& params, void* answer) {
  if (!fAddress) return false;
  params[TXString("f")] = TXString("json");
  CCurlRequest request(fContext);
  std::string body;
  if (!request.Execute(*fAddress + TXString(path), params, nullptr, body).ok) return false;
  Json::CharReaderBuilder builder;
  builder["allowComments"] = true;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  return reader->parse(body.data(), body.data() + body.size(), static_cast<Json::Value*>(answer), &errors);
}

void CGeocodeServer::Suggest(const TXString& text, std::vector<SGeocodeSuggestion>& out) {
  TParams params;
  params[TXString("text")] = text;
  params[TXString("maxSuggestions")] = TXString(std::to_string(fMaxSuggestions));
  if (HasLocation()) params[TXString("location")] = LocationText();
  Json::Value answer;
  if (!Ask("/suggest", params, &answer)) return;
  try {
    const Json::Value& list = answer["suggestions"];
    for (const Json::Value& item : list) {
      if (!item.isMember("text") || !item.isMember("magicKey")) continue;
      out.push_back({Utf8(item["text"]), Utf8(item["magicKey"])});
    }
  } catch (const std::exception& e) {
    if (auto logger = fContext ? fContext->GetLogger() : nullptr) logger->LogException(e);
  }
}

void CGeocodeServer::FindAddressCandidates(const TXString& text, std::vector<SGeocodeResult>& out) {
  FindAddressCandidates(SGeocodeSuggestion{text, TXString()}, out);
}

void CGeocodeServer::FindAddressCandidates(const SGeocodeSuggestion& suggestion, std::vector<SGeocodeResult>& out) {
  TParams params;
  params[TXString("singleLine")] = suggestion.text;
  params[TXString("outFields")] = TXString("Match_addr,Addr_type");
  if (!suggestion.magicKey.IsEmpty()) params[TXString("magicKey")] = suggestion.magicKey;
  if (HasLocation()) params[TXString("location")] = LocationText();
  Json::Value answer;
  if (!Ask("/findAddressCandidates", params, &answer)) return;
  try {
    const Json::Value& list = answer["candidates"];
    for (const Json::Value& item : list) {
      if (!item.isMember("address") || !item.isMember("location") || !item.isMember("score")) continue;
      SGeocodeResult r;
      r.score = item["score"].asDouble();
      r.address = Utf8(item["address"]);
      r.latitude = item["location"]["y"].asDouble();
      r.longitude = item["location"]["x"].asDouble();
      try {
        r.addressType = Utf8(item["attributes"]["Addr_type"]);
      } catch (const std::exception&) {
        r.addressType.Clear();
      }
      out.push_back(r);
    }
  } catch (const std::exception& e) {
    if (auto logger = fContext ? fContext->GetLogger() : nullptr) logger->LogException(e);
  }
}

void CGeocodeServer::ReverseGeocode(std::vector<SGeocodeResult>& out) {
  out.clear();
  TParams params;
  params[TXString("location")] = LocationText();
  params[TXString("featureTypes")] = TXString("PointAddress,StreetAddress,POI");
  Json::Value answer;
  if (!Ask("/reverseGeocode", params, &answer)) return;
  try {
    const Json::Value& address = answer["address"];
    const Json::Value& location = answer["location"];
    if (!address.isObject() || !location.isObject()) return;
    SGeocodeResult r;
    r.score = 100.0;
    r.address = Utf8(address["address"]);
    r.addressType = Utf8(address["Addr_type"]);
    r.latitude = location["y"].asDouble();
    r.longitude = location["x"].asDouble();
    out.push_back(r);
  } catch (const std::exception& e) {
    if (auto logger = fContext ? fContext->GetLogger() : nullptr) logger->LogException(e);
  }
}

}  // namespace ESRI::Data
