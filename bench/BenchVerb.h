#pragma once

#include <string>
#include <vector>

// A verb of glimmora-bench: a name, the arguments it expects (for the usage text) and the
// function that runs it. The function returns the exit code; a thrown exception's message is
// printed to standard error and the tool exits with 1. A verb without a function runs in
// glimmora-bench-program, the part of the tool that links the whole program.
struct TBenchVerb {
    const char *name;
    const char *arguments;
    int (*run)(const std::vector<std::string> &args);
};

// Verbs register themselves at start-up from their own files.
struct TBenchVerbRegistrar {
    explicit TBenchVerbRegistrar(TBenchVerb verb);
};

#define GLIMMORA_BENCH_VERB(id, name, arguments, function) \
    static const TBenchVerbRegistrar benchVerb_##id({name, arguments, function})
