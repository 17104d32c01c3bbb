// The objects' save cleaners around the writing of the document
// (services/BaseMapHost.cpp): made before it, each prepared object listed
// on out with the members it is written with; gone after it, each restored.
#pragma once

#include <iosfwd>
#include <vector>

#include "ydhost/Host.h"

namespace ydhost {

class YDHOST_API SaveCleaning {
 public:
  SaveCleaning(Host& host, std::ostream& out);
  ~SaveCleaning();
  SaveCleaning(const SaveCleaning&) = delete;
  SaveCleaning& operator=(const SaveCleaning&) = delete;

 private:
  struct Prepared;
  Host& fHost;
  std::vector<Prepared> fPrepared;
};

}  // namespace ydhost
