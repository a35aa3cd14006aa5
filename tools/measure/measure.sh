#!/usr/bin/env bash
# Before-and-after figures of a source tree: its shape (files, layers, slots, globals),
# the code one field edit runs through, and the field-edit and zvr-cli timings.
# Usage: tools/measure/measure.sh [--no-trace] [--no-timing] [-j N] [TREE]   (see README.md)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
jobs=${JOBS:-3}
trace=1
timing=1
tree=
while [ $# -gt 0 ]; do
  case $1 in
    --no-trace) trace=0 ;;
    --no-timing) timing=0 ;;
    -j) jobs=$2; shift ;;
    -h|--help) sed -n '2,4p' "$0"; exit 0 ;;
    -*) echo "measure.sh: unknown option $1" >&2; exit 2 ;;
    *) tree=$1 ;;
  esac
  shift
done
tree=$(cd "${tree:-$here/../..}" && pwd)  # default: the tree this script belongs to
[ -d "$tree/src/core" ] || { echo "measure.sh: $tree has no src/core" >&2; exit 2; }

# The edit to trace: a GUI test that types a pipe diameter and leaves the field.
ui_test=${MEASURE_UI_TEST:-tests/gui/windows/zvr_culvert_ui_test}
ui_case=${MEASURE_UI_CASE:-switchingAmongAllFourKeepsTheValues}
export MEASURE_EDIT_LINE=${MEASURE_EDIT_LINE:-pipe::kDiameter}
# zvr-cli report runs timed, on this example project and structure.
cli_runs=${MEASURE_CLI_RUNS:-200}
cli_project=${MEASURE_CLI_PROJECT:-examples/trapezoidal-roadside-ditch.ZVR}
cli_structure=${MEASURE_CLI_STRUCTURE:-trapezoidal}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$scratch/runtime XDG_STATE_HOME=$scratch/state \
       XDG_CONFIG_HOME=$scratch/config
mkdir -m 700 "$XDG_RUNTIME_DIR"

echo "== Tree"
echo "path:    $tree"
if git -C "$tree" rev-parse --git-dir >/dev/null 2>&1; then
  echo "commit:  $(git -C "$tree" rev-parse --short HEAD)$(git -C "$tree" diff --quiet HEAD -- src tests 2>/dev/null || echo ' (src/ or tests/ changed since)')"
else
  echo "commit:  (not a git checkout)"
fi
echo "date:    $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at start"
echo

python3 "$here/source_stats.py" "$tree"

# Configures dir (build type $2, further cmake options after) once, then builds targets.
build_targets() {
  local dir=$1 type=$2; shift 2
  local options=() targets=()
  for a in "$@"; do case $a in -D*) options+=("$a") ;; *) targets+=("$a") ;; esac; done
  if [ ! -f "$tree/$dir/build.ninja" ]; then
    cmake -S "$tree" -B "$tree/$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${options[@]}" >"$scratch/cmake.log" 2>&1 ||
      { cat "$scratch/cmake.log" >&2; return 1; }
  fi
  cmake --build "$tree/$dir" -j "$jobs" --target "${targets[@]}" >"$scratch/build.log" 2>&1 ||
    { tail -30 "$scratch/build.log" >&2; return 1; }
}

if [ $trace = 1 ]; then
  echo "== d. One field edit: pipe diameter typed, then Tab (Debug build, gdb)"
  echo "harness: build/$ui_test $ui_case, the edit on the line holding '$MEASURE_EDIT_LINE'"
  build_targets build Debug "$(basename "$ui_test")"
  type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$tree/build/CMakeCache.txt")
  [ "$type" = Debug ] || echo "warning: build/ is a $type build; inlining hides functions"
  MEASURE_SRC=$tree MEASURE_OUT=$scratch/trace.tsv \
    gdb -nx -batch -x "$here/field_edit_trace.py" --args "$tree/build/$ui_test" "$ui_case" \
    >"$scratch/gdb.log" 2>&1 || { tail -20 "$scratch/gdb.log" >&2; exit 1; }
  python3 - "$scratch/trace.tsv" <<'EOF'
import sys
from collections import defaultdict
rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1], encoding="utf-8")]
per_file = defaultdict(int)
for _, path in rows:
    per_file[path] += 1
layers = defaultdict(lambda: [0, 0])
for path, n in per_file.items():
    layers[path.split("/")[0]][0] += 1
    layers[path.split("/")[0]][1] += n
print("distinct zvr:: functions: %d   source files: %d (.cpp %d, .h %d)" % (
    len(rows), len(per_file), sum(1 for p in per_file if p.endswith(".cpp")),
    sum(1 for p in per_file if p.endswith(".h"))))
for layer in sorted(layers):
    print("  src/%-5s files %3d  functions %4d" % (layer, layers[layer][0], layers[layer][1]))
print("functions per file:")
for path in sorted(per_file):
    print("  %4d  src/%s" % (per_file[path], path))
EOF
  if [ -n "${MEASURE_KEEP:-}" ]; then cp "$scratch/trace.tsv" "$MEASURE_KEEP"; echo "(function list: $MEASURE_KEEP)"; fi
  echo
fi

if [ $timing = 1 ]; then
  echo "== e. Timings (Release, build-bench/)"
  build_targets build-bench Release -DZVR_BUILD_TESTS=OFF -DZVR_BUILD_BENCH=ON zvr_bench_gui zvr-cli
  "$tree/build-bench/bench/zvr_bench_gui" --benchmark_filter='FieldExit$' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json --benchmark_out="$scratch/gui.json" \
    --benchmark_out_format=json >/dev/null 2>"$scratch/gui.log" || { cat "$scratch/gui.log" >&2; exit 1; }
  cli=$(find "$tree/build-bench" -name zvr-cli -type f -perm -u+x | head -1)
  python3 - "$scratch/gui.json" "$cli" "$tree/$cli_project" "$cli_structure" "$cli_runs" <<'EOF'
import json, statistics, subprocess, sys, time
gui, cli, project, structure, runs = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
data = json.load(open(gui))
print("field edit left until the page's table is repainted; median of 5 repetitions:")
print("  %-26s %11s %11s" % ("", "wall", "cpu"))
names = {"BM_PipeFieldExit": "pipe, 100-row curve, start flow",
         "BM_BoxFieldExit": "box, 100-row curve, start flow",
         "BM_TrapRatingFieldExit": "trapezoidal rating, 101 rows",
         "BM_TrapProfileFieldExit": "trapezoidal profile, 100 sections",
         "BM_CircRatingFieldExit": "circular rating, 101 rows",
         "BM_CircProfileFieldExit": "circular profile, 100 sections"}
medians = {b["run_name"]: b for b in data["benchmarks"] if b.get("aggregate_name") == "median"}
for name, label in names.items():
    b = medians.get(name)
    if b is None:
        print("  %-26s missing" % name)
        continue
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    print("  %-26s %8.3f ms %8.3f ms   (%s)" % (name, b["real_time"] * scale, b["cpu_time"] * scale, label))
command = [cli, "report", project, "--structure", structure, "--page", "all"]
totals = []
for _ in range(3):
    start = time.perf_counter()
    for _ in range(runs):
        subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
    totals.append(time.perf_counter() - start)
total = statistics.median(totals)
print("zvr-cli report, %d runs one after the other (median of 3 rounds):" % runs)
print("  %s --structure %s --page all" % (project.split("/")[-1], structure))
print("  %.3f s in all, %.2f ms a run   (rounds: %s s)" % (
    total, 1000 * total / runs, ", ".join("%.3f" % t for t in totals)))
EOF
  echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
fi
