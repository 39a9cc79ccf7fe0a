/*
 * Turns a program name into a host path, builds the environment for it and starts it detached.
 * start_program takes name, work folder, environment and spawn in turn and stops at the first
 * failure, whose reason goes through report; install_starters puts it behind two hooks. The
 * program folder is the one setting kept between calls, guarded by a mutex. Message texts are OEM
 * while arguments and host paths are UTF-8, so names are converted before they enter a message.
 */
#include "outside/starter.h"

#include "platform/win/process.h"

#include "outside/kernutil.h"
#include "platform/io/pathtable.h"
#include "platform/win/charset.h"
#include "platform/win/filenames.h"
#include "platform/win/hostpath.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>

extern char** environ;

namespace orv::kernutil {

namespace {

std::mutex g_folder_mutex;
std::string g_folder;

std::string executable_folder() {
    char buf[PATH_MAX];
    // readlink writes no closing NUL, so the path is built from the returned length. If the link
    // cannot be read, the current folder is used.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return win::current_folder();
    std::string path(buf, static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    // For an executable directly in the root the part before the slash would be empty, so "/" is
    // given instead.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool ends_with_exe(const std::string& name) {
    if (name.size() < 4) return false;
    return win::name_iequal(name.substr(name.size() - 4), ".EXE");
}

bool is_folder(const std::string& host) {
    struct stat st {};
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder the started program works in; empty, with the reason, when path 4 names
// no folder.
std::string work_folder(std::string& why) {
    int length = 0;
    std::string path;
    io::Getpfd(4, length, path);
    if (length <= 0) return win::current_folder();
    path.resize(static_cast<std::size_t>(length));
    const win::MappedName m = win::map_name(path);
    if (m.status == 0 && !m.null_device && is_folder(m.host)) return m.host;
    why = "Der Arbeitsordner " + path + " ist nicht vorhanden.";
    return {};
}

std::string trimmed_user() {
    std::string name = get_name();
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return win::oem_to_utf8(name);
}

void report(const std::string& oem_text) {
    std::fprintf(stderr, "orv: %s\n", win::oem_to_utf8(oem_text).c_str());
    Error_Message(oem_text);
}

}  // namespace

void set_program_folder(const std::string& host_folder) {
    std::lock_guard lock(g_folder_mutex);
    g_folder = host_folder.empty() ? std::string() : win::canonical_folder(host_folder);
}

std::string program_folder() {
    {
        std::lock_guard lock(g_folder_mutex);
        if (!g_folder.empty()) return g_folder;
    }
    // Reached only when no folder was set, and after the lock has been released.
    return executable_folder();
}

std::string find_program(const std::string& name, std::string& why) {
    const std::string shown = win::utf8_to_oem(name);
    if (name.find_first_of("/\\:") != std::string::npos) {
        why = "Der Programmname " + shown + " darf keinen Pfad enthalten.";
        return {};
    }
    std::string stem = ends_with_exe(name) ? name.substr(0, name.size() - 4) : name;
    // A final ".EXE" is already off, so ".EXE" leaves an empty stem and "..EXE" leaves ".".
    // Neither names a file.
    if (stem.empty() || stem == "." || stem == "..") {
        why = "Kein g\x81ltiger Programmname: \"" + shown + "\".";
        return {};
    }
    const std::string folder = program_folder();
    const std::string entry = win::find_entry(folder, stem);
    const std::string host = win::join_path(folder, entry);
    struct stat st {};
    // The entry found is compared with the stem once more, so an answer of any other name counts
    // as not present. "SOKL2.EXE" is looked up as SOKL2.
    if (!win::name_iequal(entry, stem) || ::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "Das Programm " + shown + " ist im Programmordner " + win::utf8_to_oem(folder) +
              " nicht vorhanden.";
        return {};
    }
    // One execute bit of the three is enough here. Whether this user may run the file shows only
    // at the spawn.
    if ((st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0) {
        why = "Das Programm " + win::utf8_to_oem(host) + " ist nicht ausf\x81hrbar.";
        return {};
    }
    return host;
}

std::string find_configured_program(const std::string& configured, std::string& why) {
    const std::string oem = win::utf8_to_oem(configured);
    // Needs more than two characters, so "C:" alone goes to find_program, which refuses it for its
    // colon. The cast keeps bytes above 127 valid for isalpha.
    const bool full = oem.size() > 2 && oem[1] == ':' && std::isalpha(static_cast<unsigned char>(oem[0]));
    if (!full) return find_program(configured, why);
    const win::MappedName m = win::map_name(oem);
    struct stat st {};
    if (m.status != 0 || m.null_device || ::stat(m.host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "Das Programm " + oem + " ist nicht vorhanden.";
        return {};
    }
    if ((st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0) {
        why = "Das Programm " + win::utf8_to_oem(m.host) + " ist nicht ausf\x81hrbar.";
        return {};
    }
    return m.host;
}

// Inherited entries that are set again below are left out first, so no name appears twice with
// different values. A drive without a folder here is not passed on, even if this program inherited
// one.
std::vector<std::string> child_environment() {
    std::vector<std::string> env;
    auto starts = [](const char* entry, const char* prefix) {
        return std::strncmp(entry, prefix, std::strlen(prefix)) == 0;
    };
    for (char** e = environ; e && *e; ++e) {
        // Set below from what this program uses, or not passed on at all.
        if (starts(*e, "ORV_SCRIPT=") || starts(*e, "ORV_DRIVE_") || starts(*e, "ORV_WINDIR=") ||
            starts(*e, "ORV_USER="))
            continue;
        env.emplace_back(*e);
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string folder = win::drive_folder(letter);
        if (!folder.empty()) env.push_back(std::string("ORV_DRIVE_") + letter + "=" + folder);
    }
    env.push_back("ORV_WINDIR=" + win::windows_folder());
    env.push_back("ORV_USER=" + trimmed_user());
    return env;
}

StartAnswer start_program(const std::vector<std::string>& args) {
    StartAnswer answer;
    if (args.empty()) {
        answer.error = "Programmstart ohne Programmnamen.";
        report(answer.error);
        return answer;
    }
    const std::string host = find_program(args[0], answer.error);
    if (host.empty()) {
        report(answer.error);
        return answer;
    }

    const std::string folder = work_folder(answer.error);
    if (folder.empty()) {
        // work_folder gives a reason only when path 4 names no usable folder. An empty current
        // folder comes back without one, so the text is supplied here.
        if (answer.error.empty()) answer.error = "Der aktuelle Ordner ist unbekannt.";
        report(answer.error);
        return answer;
    }

    win::SpawnRequest request;
    request.program = host;
    // The program itself travels in request.program, so the arguments begin after args[0].
    request.args.assign(args.begin() + 1, args.end());
    request.folder = folder;
    // The request holds only a pointer to this list, so the list must be a named local that
    // outlives the spawn call.
    const std::vector<std::string> environment = child_environment();
    request.environment = &environment;
    pid_t pid = 0;
    // A result other than 0 is an errno value, which strerror turns into text below.
    const int rc = win::spawn_detached(request, pid);
    if (rc != 0) {
        answer.error = "Das Programm " + win::utf8_to_oem(host) + " kann nicht gestartet werden (Ordner " +
                       win::utf8_to_oem(folder) + "): " + win::utf8_to_oem(std::strerror(rc));
        report(answer.error);
        return answer;
    }
    answer.started = true;
    answer.pid = static_cast<int>(pid);
    return answer;
}

void install_starters() {
    StarterHooks hooks;
    // The whole text is one program name without arguments. It arrives in the OEM set, while
    // start_program expects UTF-8.
    hooks.run_next_program = [](const std::string& program) {
        return start_program({win::oem_to_utf8(program)}).started ? 1 : 0;
    };
    hooks.run_next_windows_program = [](const std::string& command_line, const std::vector<std::string>& args) {
        if (args.empty()) {
            // Splitting the line would break names with blanks in them.
            report("Programmstart ohne Argumentliste: " + command_line);
            return 0;
        }
        return start_program(args).started ? 1 : 0;
    };
    set_starter_hooks(std::move(hooks));
}

}  // namespace orv::kernutil
