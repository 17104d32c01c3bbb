// Solves an irrigation network written as an INP file with EPANET and prints
// each node's pressure and each link's head loss, in metres of water, one
// per line: "node <id> <pressure>", "demand <id> <flow>" (L/min, emitters
// included) and "link <id> <head loss>".
// Argument: the INP file.
import { readFileSync } from "node:fs";
import { Project, Workspace, NodeProperty, LinkProperty, CountType } from "epanet-js";

const inp = readFileSync(process.argv[2], "utf8");
const ws = new Workspace();
await ws.loadModule();
const model = new Project(ws);
ws.writeFile("net.inp", inp);
model.open("net.inp", "report.rpt", "out.bin");
model.solveH();
for (let i = 1; i <= model.getCount(CountType.NodeCount); ++i) {
  console.log(`node ${model.getNodeId(i)} ${model.getNodeValue(i, NodeProperty.Pressure).toPrecision(12)}`);
  console.log(`demand ${model.getNodeId(i)} ${model.getNodeValue(i, NodeProperty.Demand).toPrecision(12)}`);
}
for (let i = 1; i <= model.getCount(CountType.LinkCount); ++i)
  console.log(`link ${model.getLinkId(i)} ${model.getLinkValue(i, LinkProperty.Headloss).toPrecision(12)}`);
model.close();
