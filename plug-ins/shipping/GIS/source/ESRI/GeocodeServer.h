// The client of a geocoding service: suggestions for typed text, address
// candidates with positions, and the address at a position.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "ESRI/WebContext.h"

namespace ESRI::Data {

struct SGeocodeSuggestion {
  TXString text;
  TXString magicKey;
};

struct SGeocodeResult {
  double score = 0;
  TXString address;
  double latitude = 0;
  double longitude = 0;
  double distance = 0;
  TXString distanceText;
  TXString addressType;
};

class CGeocodeServer {
 public:
  CGeocodeServer(CWebContext* context, const TXString* serviceAddress);
  virtual ~CGeocodeServer();

  void SetLocation(const double latLon[2]);
  void SetMaxSuggestions(uint64_t count) { fMaxSuggestions = count; }
  void Suggest(const TXString& text, std::vector<SGeocodeSuggestion>& out);
  void FindAddressCandidates(const SGeocodeSuggestion& suggestion, std::vector<SGeocodeResult>& out);
  void FindAddressCandidates(const TXString& text, std::vector<SGeocodeResult>& out);
  void ReverseGeocode(std::vector<SGeocodeResult>& out);

 private:
  bool HasLocation() const;
  TXString LocationText() const;
  // The answer of a path of the service as JSON; false when the request
  // failed or the answer is no JSON.
  bool Ask(const char* path, TParams& params, void* answer);

  CWebContext* fContext;
  const TXString* fAddress;
  double fLocation[2] = {0, 0};
  uint64_t fMaxSuggestions = 20;
};

}  // namespace ESRI::Data
