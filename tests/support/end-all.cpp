// end-all <command> [<argument>...]: runs the command, and once it has ended ends whatever it left
// running: the services that a session bus of its own started for it (portals, input methods' and
// notification daemons), which outlive the bus and would hold the test's output open. Exits as the
// command did.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The processes whose parent this one is: its own children, and what was left to it.
std::vector<pid_t> children()
{
    std::vector<pid_t> found;
    const pid_t self = getpid();
    DIR *proc = opendir("/proc");
    if (!proc)
        return found;
    while (const dirent *entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string fields;
        std::getline(stat, fields);
        // pid (name) state ppid ...: the name may hold spaces and parentheses.
        const std::size_t end = fields.rfind(')');
        if (end == std::string::npos)
            continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(fields.c_str() + end + 1, " %c %d", &state, &parent) == 2 && parent == self)
            found.push_back(pid);
    }
    closedir(proc);
    return found;
}

void reapEnded()
{
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fputs("usage: end-all <command> [<argument>...]\n", stderr);
        return 2;
    }
    // Whatever the command's processes leave behind comes to this one, not to the system's first.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t command = fork();
    if (command < 0) {
        std::perror("end-all: fork");
        return 125;
    }
    if (command == 0) {
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    // Meanwhile what is left to this process and ends is reaped at once, as the system's first process
    // would: a process that ended must not seem to run on to those that look for it.
    int status = 0;
    for (;;) {
        int ended = 0;
        const pid_t pid = waitpid(-1, &ended, 0);
        if (pid < 0 && errno == EINTR)
            continue;
        if (pid < 0 || pid == command) {
            status = ended;
            break;
        }
    }

    // Asked to end first, as a session's end asks; after two seconds, ended.
    using namespace std::chrono;
    const auto askedAt = steady_clock::now();
    bool forced = false;
    for (std::vector<pid_t> left = children(); !left.empty(); left = children()) {
        const bool force = steady_clock::now() - askedAt > seconds(2);
        if (force && !forced)
            std::fprintf(stderr, "end-all: %zu process(es) left behind did not end when asked\n", left.size());
        forced = forced || force;
        for (const pid_t pid : left)
            kill(pid, force ? SIGKILL : SIGTERM);
        std::this_thread::sleep_for(milliseconds(50));
        reapEnded();
    }
    reapEnded();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
