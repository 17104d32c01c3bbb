// The event-sink bases of the tools that place connected irrigation objects:
// one click for a point object, a path drawn with the host's polygon tool for
// a pipe or drip outlet. They highlight what the new object would join,
// create it, snap its connection points onto what was found there, join it
// into the network and regenerate every object touched, in one undo event.
#pragma once

#include "TXString.h"
#include "network/ConnectedNetwork.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"
#include "ydfc/pluginsupport/YDToolDefault_EventSink.h"

namespace Irrigation::Extensions {

// The default record of a tool's object type: the document's, else defined
// now, with host variable 9871 raised around the definition unless quiet.
// Null when the host defines none.
KDObjectHandle GetOrDefineDefaults(const TXString& universalName, bool quiet = false);
// The tool's help line names its action, from the kind's string table:
// insert (0), pick up (1) or mass create (2).
void ShowToolActionHelp(const char* strings, int32_t action);

class CConnectedPointTool_EventSink : public YDFC::ExtensionSupport::YDTool_EventSink {
 public:
  CConnectedPointTool_EventSink(IYDUnknown* owner, const char* universalName, const int16_t* alongKinds,
                                const int16_t* endKinds);

  void OnEvent101() override;
  void OnComplete() override;
  // Called once for the new object after it was joined, before regeneration.
  virtual void OnObjectCreated(KDObjectHandle object) = 0;

  void SetConnectOnPlacement(bool on) { fConnectOnPlacement = on; }
  bool GetConnectOnPlacement() const { return fConnectOnPlacement; }
  // Half the smaller side of the object's bounds; the default for none.
  static double GetHalfMinSize(KDObjectHandle h, double fallback);

 protected:
  TXString fObjectName;
  const int16_t* fAlongKinds;
  const int16_t* fEndKinds;
  bool fConnectOnPlacement = true;
};

class CConnectedPolygonTool_EventSink : public YDFC::ExtensionSupport::YDToolDefault2DPoly_EventSink {
 public:
  CConnectedPolygonTool_EventSink(IYDUnknown* owner, const char* universalName, const int16_t* alongKinds,
                                  const int16_t* endKinds, bool bothEnds);

  void OnEvent100() override;
  void OnEvent101() override;
  void OnPointRemoved(bool restart) override;
  void OnComplete() override;
  // The host's value for a path that may end where it was snapped once a
  // point is down and a later click landed on something to join; its
  // plain path value otherwise.
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  virtual void OnObjectCreated(KDObjectHandle object) {}

  const FoundList& GetStartCandidates() const { return fStartCandidates; }
  bool IsEndSnapped() const { return fEndSnapped; }

 protected:
  TXString fObjectName;
  const int16_t* fAlongKinds;
  const int16_t* fEndKinds;
  bool fBothEnds;
  FoundList fStartCandidates;
  bool fEndSnapped = false;
};

// Highlights every found object (after clearing the highlights).
void HighlightFound(const FoundList& found);

}  // namespace Irrigation::Extensions
