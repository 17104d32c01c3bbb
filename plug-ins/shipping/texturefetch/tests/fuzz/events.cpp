// libFuzzer target: the web dialog's event data as the texture import's
// handlers get it: any addresses (a word each) as navigations of the page
// and of new windows, with and without the host's flag, then a press of the
// settings button. A handler only follows the service's own pages, hands
// nothing but web addresses to the system browser, and the run ends.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "FuzzResources.h"
#include "SessionFuzzing.h"
#include "ydhost/Host.h"
#include "ydhost/Hyperlinks.h"

namespace {

ydhost::Host& TheHost() {
  static ydhost::Host* host = [] {
    auto* h = new ydhost::Host(YdFuzzResourceDir());
    std::string error;
    if (!h->Load(YdFuzzPluginDir() + "/texturefetch.so", &error)) std::abort();
    return h;
  }();
  return *host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ydhost::Host& host = TheHost();
  std::string text(reinterpret_cast<const char*>(data), size);
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '#' || c == '{' || c == '}') c = ' ';
  std::istringstream words(text);
  std::string word, lines;
  const char* forms[] = {"", " new-window", " flag", " new-window flag"};
  for (int n = 0; n < 16 && words >> word; ++n) lines += "web-events navigate " + word + forms[n % 4] + "\n";
  lines += "dialog-script for KXImportPellumoSettingsDialogHelpID cancel\nweb-events button 1\n";
  lines += "web-events close\nmenu KXImportPellumo\n";
  const size_t before = ydhost::RecordedLaunches(host).size();
  RunSessionLines(host, lines, YdFuzzPluginDir());
  const auto& launches = ydhost::RecordedLaunches(host);
  for (size_t i = before; i < launches.size(); ++i) {
    std::string scheme = launches[i].substr(4, 8);
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme.rfind("https://", 0) != 0 && scheme.rfind("http://", 0) != 0) std::abort();
  }
  return 0;
}
