// Reading JSON texts with `controller-cli profile build` and `show import`: the time and
// the peak memory of one run per text, each a controller-cli process of its own (the
// one beside this program) so that every peak is that run's alone. The texts are the
// shapes that cost most: many empty objects, many zeros, and texts just under the
// value cap (read whole, then refused by the format).

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string cli() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "controller-cli").string();
}

std::string repeated(const std::string& open, const std::string& item, std::size_t bytes, const std::string& close) {
    std::string text = open;
    text.reserve(bytes + item.size() + close.size());
    while (text.size() + item.size() + close.size() < bytes) text += item + ",";
    text += item + close;
    return text;
}

// The text is made and written by a child of its own: a child's peak counts the pages
// it was forked with, so the parent never holds a large text.
template <typename MakeText>
void measure(const char* label, MakeText makeText, std::vector<std::string> args) {
    const auto dir = std::filesystem::temp_directory_path() / ("ctl-bench-json-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string input = (dir / "in.json").string();
    std::fflush(stdout);
    if (const pid_t writer = ::fork(); writer == 0) {
        std::ofstream(input, std::ios::binary) << makeText();
        ::_exit(0);
    } else {
        ::waitpid(writer, nullptr, 0);
    }
    const double megabytes = static_cast<double>(std::filesystem::file_size(input)) / 1e6;
    args.insert(args.begin(), "controller-cli");
    for (auto& a : args) {
        if (a == "IN") a = input;
        if (a == "OUT") a = (dir / "out.bin").string();
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const std::string program = cli();
    if (posix_spawn(&child, program.c_str(), &quiet, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-44s %8.2f MB text   %7.3f s   peak %7.1f MB   exit %d\n", label, megabytes, seconds,
                usage.ru_maxrss / 1024.0, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    std::filesystem::remove_all(dir);
}

} // namespace

int main() {
    const std::vector<std::string> profile = {"profile", "build", "IN", "-o", "OUT"};
    const std::vector<std::string> show = {"show", "import", "IN", "-o", "OUT"};
    for (std::size_t kb : {64u, 1024u, 16u * 1024 - 1}) {
        const std::string label = "profile build, [{},{},...] of " + std::to_string(kb) + " kB";
        measure(label.c_str(), [kb] { return repeated("[", "{}", kb * 1024, "]"); }, profile);
    }
    measure("show import, [0,0,...] of 64 MB", [] { return repeated("[", "0", (64u << 20) - 1, "]"); }, show);
    measure("show import, 1999999 zeros (under the cap)", [] { return repeated("[", "0", 2 * 1999999, "]"); }, show);
    measure("show import, {\"a\":[0,...]} of 1999998 values",
            [] { return repeated("{\"a\":[", "0", 2 * 1999997, "]}"); }, show);
    return 0;
}
