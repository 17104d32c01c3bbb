# The run-time package of the visual-scripting networks. Every program the
# module runs imports it: a node definition run (NodeDef) registers what a
# node's script declares; a network run (Execute, PIOExecute) runs the node
# classes one after the other, the emitted call blocks moving values from
# output ports into the inputs downstream; Export writes the program only.
#
# A node script, as its class body holds it:
#
#     class Params:
#         this = Threadle.Node("Add", "Add", "The sum of two numbers")
#         a = Threadle.InPort("A", "first number")
#         b = Threadle.InPort("B", "second number")
#         offset = Threadle.OIPReal("Offset", 0.0)
#         sum = Threadle.OutPort("Sum")
#     def RunNode(self):
#         self.Params.sum.value = self.Params.a.value + self.Params.b.value + self.Params.offset.value
#
# Ports and controls take their variable names from the attributes they are
# assigned to. Port values are lists between nodes; a node that does not
# absorb lists runs once per element, with the element as its input value.
import sys
import traceback

import ys


class ExecutionType:
    Execute = 1
    PIOExecute = 2
    Export = 3
    NodeDef = 4


execution_mode = ExecutionType.Execute
parametric_handle = 0


class ThreadleError(Exception):
    """Ends a network program: a node reported an exception."""


def _defining():
    return execution_mode == ExecutionType.NodeDef


class Node:
    """The node's own entry of its Params: its definition and run options."""

    def __init__(self, name, localizedName="", help="", listAbsorb=False, linksObjects=True,
                 initFunc=None, finalFunc=None):
        self.name = name
        self.nodeListAbsorb = listAbsorb
        self.nodeLinksObjects = linksObjects
        self.localizedName = localizedName
        self.help = help
        self.initFunc = initFunc
        self.finalFunc = finalFunc

    def __set_name__(self, owner, name):
        if _defining() and not isinstance(owner, OrderedClass):
            self._register()

    def _register(self):
        ys.Thrdl_NodeDefinition(self.name, self.localizedName, self.help, bool(self.nodeListAbsorb))

    def SetDescription(self, help):
        self.help = help

    def SetLinksObjects(self, links=True):
        self.nodeLinksObjects = bool(links)

    def SetListAbsorb(self, absorb=True):
        self.nodeListAbsorb = bool(absorb)


class _Port:
    def __init__(self, input, locName="", description="", default=None):
        self.input = input
        self.locName = locName
        self.description = description
        self.default = default
        self.value = [] if input else None
        self.blocked = False
        self.connected = False
        self.name = ""

    def __set_name__(self, owner, name):
        self.name = name
        if _defining() and not isinstance(owner, OrderedClass):
            self._register()

    def _register(self):
        ys.Thrdl_PortDefinition(self.input, self.name, self.locName or self.name, self.description)

    def SetDescription(self, description):
        self.description = description

    def SetConnected(self, connected):
        self.connected = bool(connected)

    def Values(self):
        """The port's value as a list."""
        if self.value is None:
            return []
        return self.value if isinstance(self.value, list) else [self.value]

    def MaxLen(self, other):
        return max(other, len(self.Values()))

    def ExtendList(self, count):
        """The values, the last one repeated up to count (the default when none)."""
        values = list(self.Values())
        if not values:
            values = [self.default]
        while len(values) < count:
            values.append(values[-1])
        return values

    def SetValue(self, value):
        self.value = value


def InPort(locName="", description="", default=None):
    return _Port(True, locName, description, default)


def OutPort(locName="", description=""):
    return _Port(False, locName, description)


class _Control:
    kind = 8

    def __init__(self, text="", value=None, description=""):
        self.text = text
        self.value = value
        self.description = description
        self.name = ""

    def __set_name__(self, owner, name):
        self.name = name
        if _defining() and not isinstance(owner, OrderedClass):
            self._register(name)

    def SetDescription(self, description):
        self.description = description

    def _register(self, name):
        ys.Thrdl_OIPCtrlRegStr(name, self.text, self.kind, "" if self.value is None else str(self.value),
                               self.description)

    def SetValue(self, value):
        self.value = value


class OIPText(_Control):
    kind = 8


class OIPInt(_Control):
    kind = 1

    def _register(self, name):
        ys.Thrdl_OIPCtrlRegInt(name, self.text, self.kind, int(self.value or 0), self.description)


class OIPBool(_Control):
    kind = 2

    def _register(self, name):
        ys.Thrdl_OIPCtrlRegInt(name, self.text, self.kind, 1 if self.value else 0, self.description)


class OIPReal(_Control):
    kind = 3

    def _register(self, name):
        ys.Thrdl_OIPCtrlRegReal(name, self.text, self.kind, float(self.value or 0.0), self.description)


class OIPCoord(OIPReal):
    kind = 4


class OIPPopup(_Control):
    kind = 11

    def __init__(self, text="", value="", choices=(), description=""):
        super().__init__(text, value, description)
        self.choices = list(choices)

    def _register(self, name):
        ys.Thrdl_OIPCtrlRegPup(name, self.text, self.kind, str(self.value), ",".join(self.choices),
                               self.description)


class OIPSlider(_Control):
    kind = 17

    def __init__(self, text="", value=0.0, minValue=0.0, maxValue=1.0, description=""):
        super().__init__(text, value, description)
        self.minValue = minValue
        self.maxValue = maxValue

    def _register(self, name):
        ys.Thrdl_OIPCtrlRegSlid(name, self.text, self.kind, float(self.value), self.description,
                                float(self.minValue), float(self.maxValue))


class WidgetType:
    """The control kinds of a generated (wrapper) node's parameters."""
    Int = 1
    Bool = 2
    Real = 3
    RealCoord = 4
    RealAngle = 5
    RealArea = 6
    RealVolume = 7
    Text = 8
    TextStatic = 9
    TextStaticParam = 10
    Popup = 11
    PopupClasses = 12
    PopupLayers = 13
    Separator = 14
    PopupTextures = 15
    Button = 16
    Slider = 17
    RadioButton = 18
    PopupTextStyleRefs = 19


class OIPControl(_Control):
    """A control of a generated node, of any widget type:
    OIPControl(label, kind, value), OIPControl(label, Popup, value, choices)
    or OIPControl(label, Slider, value, description, minValue, maxValue)."""

    def __init__(self, text, kind, value=None, *rest):
        super().__init__(text, value, "")
        self.kind = kind if isinstance(kind, int) else 8
        self.choices = []
        self.minValue = 0.0
        self.maxValue = 1.0
        if self.kind in (WidgetType.Popup, WidgetType.RadioButton) and rest:
            self.choices = [str(c) for c in rest[0]]
        elif self.kind == WidgetType.Slider and len(rest) >= 3:
            self.description, self.minValue, self.maxValue = rest[0], rest[1], rest[2]

    def _register(self, name):
        k = self.kind
        if k in (WidgetType.Int, WidgetType.Bool):
            ys.Thrdl_OIPCtrlRegInt(name, self.text, k, int(self.value or 0), self.description)
        elif WidgetType.Real <= k <= WidgetType.RealVolume:
            ys.Thrdl_OIPCtrlRegReal(name, self.text, k, float(self.value or 0.0), self.description)
        elif k == WidgetType.Slider:
            ys.Thrdl_OIPCtrlRegSlid(name, self.text, k, float(self.value or 0.0), self.description,
                                    float(self.minValue), float(self.maxValue))
        elif k in (WidgetType.Popup, WidgetType.RadioButton):
            ys.Thrdl_OIPCtrlRegPup(name, self.text, k, str(self.value), ",".join(self.choices),
                                   self.description)
        else:
            ys.Thrdl_OIPCtrlRegStr(name, self.text, k, "" if self.value is None else str(self.value),
                                   self.description)


class OrderedClass(type):
    """The metaclass of a generated node's Params: its entries register only
    once the whole class stands (NodeDefinition), so that descriptions set
    after an entry is made are part of the definition."""


def NodeDefinition(params):
    """Registers a generated node's Params, entry by entry in their order."""
    if _defining():
        for name, entry in vars(params).items():
            if isinstance(entry, Node):
                entry._register()
            elif isinstance(entry, _Port):
                entry._register()
            elif isinstance(entry, _Control):
                entry._register(name)
    return params


def PortIn(default=None, locName="", description=""):
    return _Port(True, locName, description, default)


def PortOut(locName="", description=""):
    return _Port(False, locName, description)


def OutputMerge(values, port):
    """values with the output port's value (a list, or one value) appended."""
    merged = [] if values is None else (values if isinstance(values, list) else [values])
    value = port.value if isinstance(port, _Port) else port
    if value is None:
        return merged
    if isinstance(value, list):
        merged.extend(value)
    else:
        merged.append(value)
    return merged


def _values(port):
    return port.Values() if isinstance(port, _Port) else []


def NotifyForOutValue(node, index, port):
    ys.Thrdl_PortValueSz(node.Handle, False, index, min(len(_values(port)), 32767))


def NotifyDebugValue(node, index, port):
    for value in _values(port):
        ys.Thrdl_DbgReportAdd(str(value))
    ys.Thrdl_DbgReportShow(node.Handle, index, bool(port.blocked))


def NotifyDebugValue2(node, index, port):
    for value in _values(port):
        ys.Thrdl_DbgReportAdd2(node.Handle, index, str(value))


def ReportException():
    """Reports the exception being handled, frame by frame, and ends the program."""
    kind, value, trace = sys.exc_info()
    if kind is None:
        return
    if issubclass(kind, ThreadleError):
        raise value
    for frame in traceback.extract_tb(trace):
        ys.Thrdl_ExceptAdd(frame.filename, max(-32768, min(frame.lineno or 0, 32767)), frame.name,
                           frame.line or "")
    ys.Thrdl_ExceptReport("".join(traceback.format_exception_only(kind, value)).strip())
    raise ThreadleError(str(value))
