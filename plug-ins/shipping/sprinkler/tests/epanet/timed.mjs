// Solves an INP file's hydraulics with EPANET and prints how long the solve
// took inside Node, in milliseconds (loading the module and the file not
// counted). Argument: the INP file.
import { readFileSync } from "node:fs";
import { performance } from "node:perf_hooks";
import { Project, Workspace } from "epanet-js";

const inp = readFileSync(process.argv[2], "utf8");
const ws = new Workspace();
await ws.loadModule();
const model = new Project(ws);
ws.writeFile("net.inp", inp);
model.open("net.inp", "report.rpt", "out.bin");
const start = performance.now();
model.solveH();
const ms = performance.now() - start;
model.close();
console.log(ms.toPrecision(6));
