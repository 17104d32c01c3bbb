// Solves one pipe from a reservoir to a junction with EPANET (Hazen-Williams,
// litres per minute) and prints the pipe's head loss in metres of water.
// Arguments: flow L/min, inside diameter mm, length m, coefficient C.
import { Project, Workspace, LinkProperty } from "epanet-js";

const [flow, diameter, length, coefficient] = process.argv.slice(2).map(Number);
const inp = `[TITLE]
one pipe
[JUNCTIONS]
J1 0 ${flow}
[RESERVOIRS]
R1 100
[PIPES]
P1 R1 J1 ${length} ${diameter} ${coefficient} 0 Open
[OPTIONS]
Units LPM
Headloss H-W
Accuracy 0.0000001
[END]
`;
const ws = new Workspace();
await ws.loadModule();
const model = new Project(ws);
ws.writeFile("net.inp", inp);
model.open("net.inp", "report.rpt", "out.bin");
model.solveH();
const pipe = model.getLinkIndex("P1");
console.log(model.getLinkValue(pipe, LinkProperty.Headloss).toPrecision(12));
model.close();
