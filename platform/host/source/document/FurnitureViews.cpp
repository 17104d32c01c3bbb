// The view matrices of the document's containers: the host keeps one per
// container (the identity until it is set), as the views of a layer.
#include <map>

#include "ISDK.h"
#include "document/Routines.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"

namespace ydhost {
namespace {

using namespace routines;

struct ViewState {
  std::map<ObjectId, TransformMatrix> matrices;
};

TransformMatrix Identity() {
  TransformMatrix m{};
  m.mat[0][0] = m.mat[1][1] = m.mat[2][2] = 1;
  return m;
}

void InstallFurnitureViews(Host& host) {
  auto& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::GetCurrentContainer>([]() { return H(Doc().State().activeLayer); });
  sdk.On<YDFC::SDKOps::GetViewMatrix>([&host](KDObjectHandle container, TransformMatrix& out) {
    auto& matrices = DocumentStateOf<ViewState>(host, "furniture.views").matrices;
    auto it = matrices.find(Document::IdOf(container));
    out = it == matrices.end() ? Identity() : it->second;
  });
  sdk.On<YDFC::SDKOps::SetViewMatrix>([&host](KDObjectHandle container, const TransformMatrix& m) {
    if (!Doc().IsValid(container)) return;
    DocumentStateOf<ViewState>(host, "furniture.views").matrices[Document::IdOf(container)] = m;
  });
}

HostPart partFurnitureViews("furniture views", &InstallFurnitureViews, 2);

}  // namespace
}  // namespace ydhost
