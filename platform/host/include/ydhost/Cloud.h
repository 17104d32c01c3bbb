// The host's cloud account as tests set it up and read it back.
#pragma once

#include <string>
#include <vector>

#include "ydhost/Host.h"

namespace ydhost {

// Whether someone is signed in, and whether SignIn signs the user in.
YDHOST_API void SetCloudAccount(Host& host, bool signedIn, bool signInWorks);
// Calls so far of "signIn", "query", "refresh", "start" or "publish".
YDHOST_API int CloudAccountCalls(Host& host, const char* what);
// The programs LaunchApplication started, in order (their full paths).
YDHOST_API const std::vector<std::string>& LaunchedPrograms(Host& host);

}  // namespace ydhost
