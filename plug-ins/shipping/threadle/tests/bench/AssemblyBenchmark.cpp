// Assembling the program of a chain of 100 and 1,000 nodes (the walk, the
// classes and the call blocks) beside CPython compiling the same text.
#include <Python.h>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "ModuleLink.h"
#include "threadle/ModuleEntry.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/controller/NodeRegeneration.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Threadle"; }

namespace {

// The first node of a chain has nothing connected to A, so "or 0" lets its sum start from a
// missing value. B stays unconnected throughout.
const char* kAdd =
    "\tclass Params:\n\t\tthis = Threadle.Node('Add', linksObjects=False)\n\t\ta = Threadle.InPort('A')\n"
    "\t\tb = Threadle.InPort('B')\n\t\toffset = Threadle.OIPReal('Offset', 1.0)\n\t\tsum = Threadle.OutPort('Sum')\n"
    "\tdef RunNode(self):\n\t\tself.Params.sum.value = (self.Params.a.value or 0) + self.Params.offset.value\n";

// One host for the process: its drawing holds a chain of Add nodes per
// size, each output feeding the next node's first input. It is never torn
// down (the process ends with the benchmarks).
struct Drawing {
  ydhost::Host* host = new ydhost::Host(THREADLE_RESOURCE_DIR);
  ydhost::Module* module =
      host->Attach("threadlebench", &Threadle::ModuleMain, &plugin_module_ver, &plugin_module_deinit);
  // Maps a node count to the last node of its finished chain, so each size is built once and every
  // later request is a lookup.
  std::map<int, KDObjectHandle> lastOfChain;

  KDObjectHandle Chain(int nodes) {
    auto found = lastOfChain.find(nodes);
    if (found != lastOfChain.end()) return found->second;
    std::ostringstream out;
    ydhost::Session session(*host, out, ".", ".");
    KDObjectHandle previous = nullptr;
    for (int i = 0; i < nodes; ++i) {
      // The size is part of the label because both chains share one host: node 3 is c100n3 in one
      // and c1000n3 in the other. The rows differ too, at heights 1000 and 10000.
      const std::string label = "c" + std::to_string(nodes) + "n" + std::to_string(i);
      session.RunLine("place ThreadleNode " + std::to_string(i * 40) + " " + std::to_string(nodes * 10) + " as " + label);
      KDObjectHandle node = ydhost::Extensions::Of(*host).named[label];
      {
        ydhost::ModuleScope scope(*host, module);
        YDFC::YDObjects::YDParametricObj(node).SetParamTextValue(TXString("EmitCode"), TXString(kAdd));
      }
      session.RunLine("recalc " + label);
      ydhost::ModuleScope scope(*host, module);
      Threadle::Data::CNodeDataAccessorContext cache;
      // Output 0 of the previous node feeds input 0 of this one. A missed link would leave a
      // shorter program to measure, so the run aborts instead.
      if (previous && !Threadle::Controller::ConnectPorts(previous, 0, node, 0)) std::abort();
      previous = node;
    }
    return lastOfChain[nodes] = previous;
  }

  // Exports from the last node, from which the inputs lead back through the whole chain. The log
  // is cleared each time so that it cannot grow over the iterations.
  std::string Program(int nodes) {
    KDObjectHandle last = Chain(nodes);
    ydhost::ModuleScope scope(*host, module);
    Threadle::Data::CNodeDataAccessorContext cache;
    TXString text = Threadle::Controller::CNodeParamExecution(last).ExportProgramText();
    host->Log().Clear();
    return text.GetStdString();
  }
};

Drawing& TheDrawing() {
  static Drawing* drawing = new Drawing;
  return *drawing;
}

void Assemble(benchmark::State& state) {
  const int nodes = int(state.range(0));
  // Builds the chain before timing starts; otherwise the first iteration would also pay for
  // placing and connecting the nodes.
  TheDrawing().Chain(nodes);
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string program = TheDrawing().Program(nodes);
    bytes = program.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = double(bytes);
}

void CompileCPython(benchmark::State& state) {
  // The text is assembled once, outside the loop, so only CPython's compilation is timed.
  const std::string program = TheDrawing().Program(int(state.range(0)));
  // The 0 keeps Python from installing its signal handlers in the benchmark process.
  if (!Py_IsInitialized()) Py_InitializeEx(0);
  PyGILState_STATE gil = PyGILState_Ensure();
  for (auto _ : state) {
    PyObject* code = Py_CompileString(program.c_str(), "<string>", Py_file_input);
    if (!code) {
      PyErr_Print();
      state.SkipWithError("the program does not compile");
      // Leaving the loop by break, not return, still reaches the release of the GIL below.
      break;
    }
    Py_DECREF(code);
  }
  PyGILState_Release(gil);
}

}  // namespace

BENCHMARK(Assemble)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(CompileCPython)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
