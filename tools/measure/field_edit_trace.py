# gdb script: the distinct zvr:: functions and source files under src/ that run during
# one field edit of a GUI test (typed, then Tab), found with one-shot breakpoints.
# Run by measure.sh as: gdb -batch -x field_edit_trace.py --args <ui test> <test function>
#
# Environment:
#   MEASURE_SRC        source tree whose src/ files count (required)
#   MEASURE_EDIT_LINE  text on the test's source line of the edit to trace; the first
#                      call of the harness from a line holding it is traced
#   MEASURE_HARNESS    the test's type-and-leave helper (default zvr::test::TypeAndTab)
#   MEASURE_OUT        file that receives one "function<TAB>file" line per function
import os
import subprocess

import gdb

SRC = os.path.realpath(os.environ["MEASURE_SRC"]) + "/src/"
EDIT_LINE = os.environ.get("MEASURE_EDIT_LINE", "pipe::kDiameter")
HARNESS = os.environ.get("MEASURE_HARNESS", "zvr::test::TypeAndTab")
OUT = os.environ["MEASURE_OUT"]

for setting in ("pagination off", "confirm off", "breakpoint pending off",
                "print thread-events off", "print inferior-events off"):
    gdb.execute("set " + setting)


def caller_line(frame):
    """The source text of the caller's statement, a few lines up to the call itself."""
    sal = frame.older().find_sal()
    if sal.symtab is None:
        return ""
    try:
        with open(sal.symtab.fullname(), encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
    except OSError:
        return ""
    return " ".join(lines[max(0, sal.line - 3):sal.line])


class EditDone(gdb.FinishBreakpoint):
    """Stops the trace when the harness returns: the field has been left."""

    def stop(self):
        state["done"] = True
        return True

    def out_of_scope(self):
        state["done"] = True


state = {"done": False, "started": False}
seen = {}  # function, as nm names it -> source file


def on_stop(event):
    if not state["started"] or not isinstance(event, gdb.BreakpointEvent):
        return
    frame = gdb.selected_frame()
    for bp in event.breakpoints:
        if isinstance(bp, EditDone) or bp.number not in tracing:
            continue
        sal = frame.find_sal()
        seen[tracing[bp.number]] = os.path.realpath(sal.symtab.fullname()) if sal.symtab else ""
        bp.enabled = False


gdb.events.stop.connect(on_stop)
harness = gdb.Breakpoint(HARNESS, internal=True)
gdb.execute("run", to_string=True)
while True:
    frame = gdb.selected_frame()
    if frame.name() and frame.name().startswith(HARNESS) and EDIT_LINE in caller_line(frame):
        break
    gdb.execute("continue", to_string=True)
    if not gdb.selected_inferior().pid:
        raise gdb.GdbError("no call of %s from a line holding %r" % (HARNESS, EDIT_LINE))

# The window is set up (the harness's arguments are evaluated); trace from here.
harness.delete()
EditDone(gdb.newest_frame(), internal=True)
# One breakpoint at the entry of every zvr:: function of the program, anonymous
# namespaces included (which rbreak cannot name), placed by address: nm's addresses
# moved by the distance between nm's and the running program's harness entry.
symbols = subprocess.run(["nm", "-C", "--defined-only", gdb.current_progspace().filename],
                         capture_output=True, text=True, check=True).stdout
entries = {}
for line in symbols.splitlines():
    address, kind, name = (line.split(" ", 2) + ["", ""])[:3]
    if kind in "TtWw" and name.startswith("zvr::"):
        entries.setdefault(int(address, 16), name)
harness_nm = [a for a, n in entries.items() if n.startswith(HARNESS + "(")]
if len(harness_nm) != 1:
    raise gdb.GdbError("%s is not one symbol of the program" % HARNESS)
shift = gdb.newest_frame().block().function.value().address
shift = int(shift) - harness_nm[0]
tracing = {}  # breakpoint number -> function
for address, name in entries.items():
    tracing[gdb.Breakpoint("*%#x" % (address + shift), internal=True).number] = name
state["started"] = True
while not state["done"]:
    gdb.execute("continue", to_string=True)
    if not gdb.selected_inferior().pid:
        break
gdb.execute("kill", to_string=True)

with open(OUT, "w", encoding="utf-8") as out:
    for function, path in sorted(seen.items(), key=lambda v: (v[1], v[0])):
        if path.startswith(SRC):
            out.write("%s\t%s\n" % (function, path[len(SRC):]))
