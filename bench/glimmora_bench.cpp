/*
 * Runs a command-line benchmark verb. Each verb file registers a TBenchVerb through
 * TBenchVerbRegistrar before main runs. Main looks up argv[1] among the registered names and calls
 * the verb with the remaining arguments. A std::exception becomes its message on stderr and exit
 * code 1, and a missing or unknown verb prints the usage and exits with 2.
 */
#include "BenchVerb.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string_view>

namespace {

std::vector<TBenchVerb> &Verbs()
{
    // A function-local static is built on first use, so registrars in other files can push into it
    // during static initialisation, whatever order that runs in.
    static std::vector<TBenchVerb> verbs;
    return verbs;
}

int Usage()
{
    std::fprintf(stderr, "usage: glimmora-bench VERB ARGS...\nverbs:\n");
    for (const TBenchVerb &verb : Verbs())
        std::fprintf(stderr, "  %s %s\n", verb.name, verb.arguments);
    return 2;
}

// Runs the program beside this executable in this process, with the same arguments.
int RunInProgram(char *argv[])
{
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                          "glimmora-bench-program";
    // On success execv replaces this process and never returns, so the lines below run only when
    // the start failed.
    execv(program.c_str(), argv);
    std::fprintf(stderr, "cannot run %s: %s\n", program.c_str(), std::strerror(errno));
    return 1;
}

} // namespace

TBenchVerbRegistrar::TBenchVerbRegistrar(TBenchVerb verb)
{
    Verbs().push_back(verb);
}

int main(int argc, char *argv[])
{
    if (argc < 2)
        return Usage();
    const std::string_view name = argv[1];
    for (const TBenchVerb &verb : Verbs()) {
        if (name != verb.name)
            continue;
        try {
            // A verb without a run function lives in the separate program.
            if (!verb.run)
                return RunInProgram(argv);
            return verb.run(std::vector<std::string>(argv + 2, argv + argc));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    return Usage();
}
