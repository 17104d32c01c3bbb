// The client of a geocoding service: suggestions for typed text, address
// candidates with positions, and the address at a position.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TXString.h"
#include "ESRI/WebContext.h"

namespace YDFC::Tools {
class CGenericLogger;
}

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

  // The readers of the three answers (appending to out); false when the
  // answer is no JSON.
  using TLogger = YDFC::Tools::CGenericLogger;
  static bool ReadSuggestions(const std::string& answer, std::vector<SGeocodeSuggestion>& out, TLogger* logger);
  static bool ReadCandidates(const std::string& answer, std::vector<SGeocodeResult>& out, TLogger* logger);
  static bool ReadReverse(const std::string& answer, std::vector<SGeocodeResult>& out, TLogger* logger);

 private:
  bool HasLocation() const;
  TXString LocationText() const;
  // The answer of a path of the service as JSON; false when the request
  // failed or the answer is no JSON.
  bool Ask(const char* path, TParams& params, std::string& answer);
  TLogger* Logger();

  CWebContext* fContext;
  const TXString* fAddress;
  double fLocation[2] = {0, 0};
  uint64_t fMaxSuggestions = 20;
  std::shared_ptr<TLogger> fLogger;
};

}  // namespace ESRI::Data
