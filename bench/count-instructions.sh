#!/usr/bin/env bash
# Counts, with callgrind, the instructions of one call of the function each benchmark below is
# about: a drag step, an animation step, a first solve, a save, a read. Instruction counts do not
# move with the machine's load, so two trees compare where processor times are too noisy.
#   bench/count-instructions.sh [RELEASE-TREE [OUT-DIR]]   (default build-release, a scratch dir)
# Prints a row per benchmark: its name, the instructions per call and the number of calls.
set -euo pipefail
tree=$(cd "${1:-build-release}" && pwd)
out=${2:-$(mktemp -d)}
mkdir -p "$out"

# count FILE PATTERN [total]: the instructions collected per call of the functions matching
# PATTERN (or in all, with "total"), and how often they were called.
count() {
    python3 - "$@" <<'PY'
import fnmatch, re, sys
path, pattern = sys.argv[1], sys.argv[2]
whole = len(sys.argv) > 3
names, total, calls, callee = {}, 0, 0, None
for line in open(path, errors="replace"):
    line = line.rstrip("\n")
    if line.startswith("summary:"):
        total = int(line.split()[1])
    m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line)
    if m:
        if m.group(3):
            names[m.group(2)] = m.group(3)
        callee = names.get(m.group(2), "") if m.group(1) == "cfn" else None
    elif line.startswith("calls=") and callee is not None:
        if fnmatch.fnmatch(callee, pattern):
            calls += int(line[6:].split()[0])
        callee = None
print(total if whole else total // max(calls, 1), calls)
PY
}

# row NAME STEPS FUNCTION PROGRAM FILTER [MIN-TIME]: per call of FUNCTION; with STEPS, drag_bench's
# KELO_DRAG_STEPS, per step instead (the drag's press and first move call it too). MIN-TIME 0
# makes the benchmark call once, whatever the machine's load.
row() {
    local name=$1 steps=$2 function=$3 program=$4 filter=$5 minTime=${6:-0.05} file=${1//\//_} total calls
    (cd "$out" && KELO_DRAG_STEPS=${steps:-100} valgrind --tool=callgrind --toggle-collect="$function" \
        --callgrind-out-file="$out/$file.callgrind" "$tree/bench/$program" \
        --benchmark_filter="$filter" --benchmark_min_time="$minTime" >"$out/$file.log" 2>&1) || return
    read -r total calls < <(count "$out/$file.callgrind" "$function" total)
    echo "$name $((total / ${steps:-(calls > 0 ? calls : 1)})) $calls" >"$out/$file.row"
}

# marginal NAME FUNCTION PROGRAM FILTER: for a benchmark that chooses its own number of
# iterations, whose first calls also make the plan: two runs of different length, and the
# instructions that the further calls cost, per call.
marginal() {
    local name=$1 function=$2 program=$3 filter=$4 file=${1//\//_} length
    for length in 0.02 0.3; do
        (cd "$out" && valgrind --tool=callgrind --toggle-collect="$function" \
            --callgrind-out-file="$out/$file.$length.callgrind" "$tree/bench/$program" \
            --benchmark_filter="$filter" --benchmark_min_time=$length >"$out/$file.$length.log" 2>&1) || return
    done
    read -r short shortCalls < <(count "$out/$file.0.02.callgrind" "$function" total)
    read -r long longCalls < <(count "$out/$file.0.3.callgrind" "$function" total)
    if ((longCalls > shortCalls)); then
        echo "$name $(((long - short) / (longCalls - shortCalls))) $longCalls" >"$out/$file.row"
    else
        echo "$name $((long / (longCalls > 0 ? longCalls : 1))) $longCalls" >"$out/$file.row"
    fi
}

marginal Kelo_FourBar '*cs_2d::chgParam*' planar_drag_bench 'BM_Kelo_FourBar$' &
marginal Kelo_SliderCrank/0 '*cs_2d::chgParam*' planar_drag_bench 'BM_Kelo_SliderCrank/0$' &
# One call, the plan made and one step taken: how many calls fit a time would depend on the load.
row Kelo_SixPoints '' '*cs_2d::chgParam*' planar_drag_bench 'BM_Kelo_SixPoints$' 0 &
marginal Kelo_ChainRebuild/1 '*cs_2d::chgParam*' planar_drag_bench 'BM_Kelo_ChainRebuild/1$' &
row CouplerPointDrag 100 '*dragStep*' drag_bench 'BM_CouplerPointDrag/' &
row CouplerPointDragBesideItsPath 100 '*dragStep*' drag_bench 'BM_CouplerPointDragBesideItsPath/' &
row CouplerFourBarCrankDrag 100 '*dragStep*' drag_bench 'BM_CouplerFourBarCrankDrag/' &
row DragBesideBars/1000 10 '*dragStep*' drag_bench 'BM_DragBesideBars/bars:1000/inside:0/' &
wait
row FourBarStep/drag:0 '' '*timedSolverStep*' symbol_manager_bench 'BM_FourBarStepBesideBars/bars:0/drag:0/' &
row FourBarStep/drag:1 '' '*timedSolverStep*' symbol_manager_bench 'BM_FourBarStepBesideBars/bars:0/drag:1/' &
row FourBarCrankStep '' '*BM_FourBarCrankStep*' symbol_manager_bench 'BM_FourBarCrankStep' &
row FirstSolveOfClosedChain/250 '' '*makeConsistent*' symbol_manager_bench 'BM_FirstSolveOfClosedChain/250/' &
row FirstSolve/1000 '' '*BM_FirstSolve*' command_script_bench 'BM_FirstSolve/1000/' &
row CoincidentSlidersCalc/4 '' '*BM_CoincidentSlidersCalc*' command_script_bench 'BM_CoincidentSlidersCalc/4/' &
row UnfixedFourBarCalc/1 '' '*BM_UnfixedFourBarCalc*' command_script_bench 'BM_UnfixedFourBarCalc/1/' &
row SaveDrawing '' '*exportMechanism*' model_save_bench 'BM_SaveDrawing' &
wait
row WriteModelFile '' '*Mechanism::writeFile*' model_file_bench 'BM_WriteModelFile' &
row ReadModelFile '' '*XMLHandler::parse(*' model_file_bench 'BM_ReadModelFile' &
wait
cat "$out"/*.row
