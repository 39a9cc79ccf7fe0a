/*
 * Starts a program in a session of its own through posix_spawn and returns without waiting for it;
 * the argument and environment texts are copied first, since the call needs writable,
 * null-terminated pointer arrays.
 */
#include "platform/win/process.h"

#include <signal.h>
#include <spawn.h>

extern char** environ;

namespace orv::win {

int spawn_detached(const SpawnRequest& request, pid_t& pid) {
    std::vector<std::string> text{request.program};
    text.insert(text.end(), request.args.begin(), request.args.end());
    std::vector<char*> argv;
    // Pointers are taken only once text is complete, as a growing vector would move its strings.
    for (std::string& a : text) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env_text;
    std::vector<char*> envp;
    if (request.environment) {
        env_text = *request.environment;
        for (std::string& e : env_text) envp.push_back(e.data());
        envp.push_back(nullptr);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    if (!request.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, request.folder.c_str());
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // The child would otherwise inherit the caller's blocked and ignored signals.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char** env = request.environment ? envp.data() : environ;
    const int rc = request.search_path
                       ? ::posix_spawnp(&pid, request.program.c_str(), &actions, &attr, argv.data(), env)
                       : ::posix_spawn(&pid, request.program.c_str(), &actions, &attr, argv.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // An error number, not -1 with errno; pid is meaningful only when this is 0.
    return rc;
}

}  // namespace orv::win
