// What the benchmarks share: repeated, interleaved runs and the medians of
// their repetitions, so that a ratio between two sides is not the luck of
// one run on a busy machine.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The command line with repetitions and random interleaving added unless
// the caller gave them.
class Arguments {
public:
    Arguments(int argc, char **argv, int repetitions)
    {
        bool reps = false, interleave = false, aggregates = false;
        for (int i = 0; i < argc; ++i) {
            m_args.emplace_back(argv[i]);
            reps |= std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
            interleave |= std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
            aggregates |= std::strncmp(argv[i], "--benchmark_report_aggregates_only", 34) == 0
                || std::strncmp(argv[i], "--benchmark_display_aggregates_only", 35) == 0;
        }
        if (!reps)
            m_args.push_back("--benchmark_repetitions=" + std::to_string(repetitions));
        if (!interleave)
            m_args.emplace_back("--benchmark_enable_random_interleaving=true");
        if (!aggregates)
            m_args.emplace_back("--benchmark_display_aggregates_only=true");
        for (std::string &a : m_args)
            m_argv.push_back(a.data());
        m_argv.push_back(nullptr);
        m_argc = int(m_args.size());
    }
    int &argc() { return m_argc; }
    char **argv() { return m_argv.data(); }

private:
    std::vector<std::string> m_args;
    std::vector<char *> m_argv;
    int m_argc = 0;
};

// Keeps the median real time of every benchmark, in its own unit.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> median;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.aggregate_name == "median")
                median[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "name: a / b = ratio" against a goal (0 for none); true when
    // both sides ran and the ratio is within the goal.
    bool ratio(const char *label, const std::string &a, const std::string &b, double goal = 0) const
    {
        const auto x = median.find(a);
        const auto y = median.find(b);
        if (x == median.end() || y == median.end() || y->second <= 0) {
            std::printf("%-58s  not run\n", label);
            return goal <= 0;
        }
        const double r = x->second / y->second;
        if (goal > 0)
            std::printf("%-58s %6.2f  (goal %.2f: %s)\n", label, r, goal, r <= goal ? "met" : "NOT MET");
        else
            std::printf("%-58s %6.2f\n", label, r);
        return goal <= 0 || r <= goal;
    }
};

} // namespace bench
