/*
 * Asks a geocoding service for suggestions, for places matching a text and for the address at a
 * location, and turns the JSON answers into result lists. The request methods fill in parameters,
 * send them through Ask and, if that succeeds, hand the text to a Read method that works on its
 * arguments alone. A suggestion's magicKey travels from Suggest back into FindAddressCandidates.
 * The location from SetLocation is an optional hint for those two, but the question itself for
 * ReverseGeocode.
 */
#include "ESRI/GeocodeServer.h"

#include <json/json.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "ESRI/CurlRequest.h"
#include "ESRI/JsonAnswer.h"
#include "ydfc/tools/CGenericLogger.h"

namespace ESRI::Data {

namespace {

TXString Utf8(const Json::Value& v) { return TXString(v.asString()); }

}  // namespace

// Only the pointer to the address is kept, and it is read at each request, so the string must
// outlive this object.
CGeocodeServer::CGeocodeServer(CWebContext* context, const TXString* serviceAddress)
    : fContext(context), fAddress(serviceAddress) {}

CGeocodeServer::~CGeocodeServer() = default;

// Latitude comes first here, the reverse of the order in which LocationText sends the pair.
void CGeocodeServer::SetLocation(const double latLon[2]) {
  fLocation[0] = latLon[0];
  fLocation[1] = latLon[1];
}

bool CGeocodeServer::HasLocation() const { return std::fabs(fLocation[0]) > 1e-13 && std::fabs(fLocation[1]) > 1e-13; }

TXString CGeocodeServer::LocationText() const {
  char text[96];
  // Longitude goes first, as x before y: a location of {47.5, 8.25} is sent as
  // "8.250000,47.500000".
  std::snprintf(text, sizeof text, "%f,%f", fLocation[1], fLocation[0]);
  return TXString(text);
}

// Adds the JSON format to the caller's parameters, as the Read methods understand nothing else.
// Without an address it fails before any request, with answer empty.
bool CGeocodeServer::Ask(const char* path, TParams& params, std::string& answer) {
  answer.clear();
  if (!fAddress) return false;
  params[TXString("f")] = TXString("json");
  CCurlRequest request(fContext);
  return request.Execute(*fAddress + TXString(path), params, nullptr, answer).ok;
}

// The logger is fetched on first need and then kept by fLogger, which owns what is returned. It is
// null without a context, so the Read methods test it.
CGeocodeServer::TLogger* CGeocodeServer::Logger() {
  if (!fLogger && fContext) fLogger = fContext->GetLogger();
  return fLogger.get();
}

// New entries are added behind those already in out, and a failed request adds none;
// FindAddressCandidates does the same, while ReverseGeocode empties the list first.
void CGeocodeServer::Suggest(const TXString& text, std::vector<SGeocodeSuggestion>& out) {
  TParams params;
  params[TXString("text")] = text;
  params[TXString("maxSuggestions")] = TXString(std::to_string(fMaxSuggestions));
  if (HasLocation()) params[TXString("location")] = LocationText();
  std::string answer;
  if (Ask("/suggest", params, answer)) ReadSuggestions(answer, out, Logger());
}

// The result tells whether the text was JSON, not whether anything was found. An exception ends
// the reading, but entries added before it stay.
bool CGeocodeServer::ReadSuggestions(const std::string& text, std::vector<SGeocodeSuggestion>& out, TLogger* logger) {
  Json::Value answer;
  if (!ParseJSONAnswer(text, answer)) return false;
  try {
    const Json::Value& list = answer["suggestions"];
    for (const Json::Value& item : list) {
      // Both members are needed, the text to show and the key to look the place up later.
      if (!item.isMember("text") || !item.isMember("magicKey")) continue;
      out.push_back({Utf8(item["text"]), Utf8(item["magicKey"])});
    }
  } catch (const std::exception& e) {
    if (logger) logger->LogException(e);
  }
  return true;
}

void CGeocodeServer::FindAddressCandidates(const TXString& text, std::vector<SGeocodeResult>& out) {
  FindAddressCandidates(SGeocodeSuggestion{text, TXString()}, out);
}

void CGeocodeServer::FindAddressCandidates(const SGeocodeSuggestion& suggestion, std::vector<SGeocodeResult>& out) {
  TParams params;
  params[TXString("singleLine")] = suggestion.text;
  params[TXString("outFields")] = TXString("Match_addr,Addr_type");
  // A plain typed text arrives here with an empty key, and the parameter is then left out.
  if (!suggestion.magicKey.IsEmpty()) params[TXString("magicKey")] = suggestion.magicKey;
  if (HasLocation()) params[TXString("location")] = LocationText();
  std::string answer;
  if (Ask("/findAddressCandidates", params, answer)) ReadCandidates(answer, out, Logger());
}

bool CGeocodeServer::ReadCandidates(const std::string& text, std::vector<SGeocodeResult>& out, TLogger* logger) {
  Json::Value answer;
  if (!ParseJSONAnswer(text, answer)) return false;
  try {
    const Json::Value& list = answer["candidates"];
    for (const Json::Value& item : list) {
      if (!item.isMember("address") || !item.isMember("location") || !item.isMember("score")) continue;
      SGeocodeResult r;
      r.score = item["score"].asDouble();
      r.address = Utf8(item["address"]);
      // In the answer x is the longitude and y the latitude.
      r.latitude = item["location"]["y"].asDouble();
      r.longitude = item["location"]["x"].asDouble();
      // The address type is optional: its own try block lets a candidate with unreadable
      // attributes through with an empty type instead of ending the whole list.
      try {
        r.addressType = Utf8(item["attributes"]["Addr_type"]);
      } catch (const std::exception&) {
        r.addressType.Clear();
      }
      out.push_back(r);
    }
  } catch (const std::exception& e) {
    if (logger) logger->LogException(e);
  }
  return true;
}

void CGeocodeServer::ReverseGeocode(std::vector<SGeocodeResult>& out) {
  out.clear();
  TParams params;
  params[TXString("location")] = LocationText();
  params[TXString("featureTypes")] = TXString("PointAddress,StreetAddress,POI");
  std::string answer;
  if (Ask("/reverseGeocode", params, answer)) ReadReverse(answer, out, Logger());
}

bool CGeocodeServer::ReadReverse(const std::string& text, std::vector<SGeocodeResult>& out, TLogger* logger) {
  Json::Value answer;
  if (!ParseJSONAnswer(text, answer)) return false;
  try {
    const Json::Value& address = answer["address"];
    const Json::Value& location = answer["location"];
    // An answer without these two objects counts as read with no result, hence true and nothing
    // added.
    if (!address.isObject() || !location.isObject()) return true;
    SGeocodeResult r;
    // No score is read from a reverse answer; the result gets a fixed 100, the top of the
    // candidates' scale.
    r.score = 100.0;
    r.address = Utf8(address["address"]);
    r.addressType = Utf8(address["Addr_type"]);
    r.latitude = location["y"].asDouble();
    r.longitude = location["x"].asDouble();
    out.push_back(r);
  } catch (const std::exception& e) {
    if (logger) logger->LogException(e);
  }
  return true;
}

}  // namespace ESRI::Data
