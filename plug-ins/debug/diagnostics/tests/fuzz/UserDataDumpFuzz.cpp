// libFuzzer target: a user-data node whose payload is any bytes, shown in
// the object inspector's node data dialog. Whatever the payload (a data
// tree, a text or neither), the dump answers without reading outside the
// node's block.
#include <cstdint>
#include <vector>

#include "FuzzWorld.h"
#include "objectinspector/NodeDataDlg.h"
#include "ydhost/Document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ydhost::Host& host = diagnosticsfuzz::World().host;
  ydhost::Object& node = host.Doc().NewObject(ydhost::kUserDataNode);
  node.tag = MakeOSType("FUZZ");
  node.data.assign(data, data + size);
  const ydhost::ObjectId id = node.id;
  {
    DebugListView::UI::CNodeDataDlg dialog(ydhost::Document::HandleOf(id));
    dialog.RunDialogLayout(TXString("ListView_ShowNode"));
  }
  host.Doc().Delete(id);
  return 0;
}
