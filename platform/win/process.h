// Starting another program: by an argument vector, never through a shell, detached in a
// session of its own so that it outlives the starter, with the signal state of a fresh
// process rather than that of the starter's threads.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace orv::win {

struct SpawnRequest {
    std::string program;             // a path, or a bare name looked up on PATH when search_path
    std::vector<std::string> args;   // argv[1...]
    std::string folder;              // working folder; empty keeps the current one
    const std::vector<std::string>* environment = nullptr;  // "NAME=value"; null passes this one's
    bool search_path = false;
};

// 0 and the process id, or the errno of the failed start.
int spawn_detached(const SpawnRequest& request, pid_t& pid);

}  // namespace orv::win
