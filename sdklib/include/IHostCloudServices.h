// The host's cloud account and its starter of the desktop cloud
// application: the cloud client asks for both before it talks to the
// application (identifiers in services/cloud.def).
#pragma once

#include "HostServices.h"
#include "IYDUnknown.h"

// The host's own sign-in to the user's cloud account.
class YD_EXPORT_TYPE IHostCloudSignIn : public IYDUnknown {
 public:
  // Asks the user to sign in when nobody is; true when someone is signed in
  // afterwards.
  virtual bool SignIn() = 0;
  virtual bool IsSignedIn() = 0;
  // Reads the account's state again.
  virtual void Refresh() = 0;
};

// Starts the desktop cloud application the host knows of.
class YD_EXPORT_TYPE IHostAppStarter : public IYDUnknown {
 public:
  // Whether the host knows where the application is.
  virtual bool IsAvailable() = 0;
  // Starts it; *flag in: the host's option (the cloud client passes false).
  virtual bool StartApplication(bool* flag) = 0;
};
