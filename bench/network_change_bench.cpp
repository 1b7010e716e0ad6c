// One change step on a chain of n coupled scalar equations x_{i+1} = 0.5 x_i + 1, driven at x_0.
#include "network/CNManager.h"
#include "network/graph/cn_arg.h"

#include <benchmark/benchmark.h>

#include <vector>

static void BM_ChangeStepOnChain(benchmark::State& state)
{
    const int n = int(state.range(0));
    CNManager manager;
    std::vector<cn_arg*> args;
    // The bound is inclusive because n equations link n + 1 unknowns: Arg(10) makes 11 args and 10
    // equations.
    for (int i = 0; i <= n; ++i) {
        args.push_back(new cn_arg(0.0, &manager, "x"));
        args.back()->ev_init();
    }
    cn_arg* half = manager.makeConstArg(0.5, "");
    cn_arg* one = manager.makeConstArg(1.0, "");
    for (int i = 0; i < n; ++i)
        new cn_lnEq(args[size_t(i) + 1], half, args[size_t(i)], one, &manager, "eq");
    unsigned selector = 1;
    // Planning happens once, ahead of the loop, so the timed figure holds only the changeDoubles
    // steps.
    if (!manager.prepareForChange(args[0], selector, 0, 1)) {
        state.SkipWithError("no plan");
        return;
    }
    double x = 0.0;
    for (auto _ : state) {
        // The input moves on every iteration, so no step is asked for the value already set.
        x += 0.001;
        benchmark::DoNotOptimize(manager.changeDoubles(args[0], selector, x, 0.0, 0.0));
    }
    manager.stopChange(args[0], selector);
    // One item is a whole step through the chain, not one equation.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChangeStepOnChain)->Arg(10)->Arg(100)->Arg(1000);

BENCHMARK_MAIN();
