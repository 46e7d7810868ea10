/*
 * Decides where the player's files live and readies those places at start-up. PreparePlaces probes
 * the disk around the executable, reads HOME and the XDG variables, and passes these facts to
 * PlaceFiles, which touches nothing. It then creates the user folders and, for user folders,
 * enters the working folder. Each failure becomes a line in `problems`, and the run goes on with
 * the places as decided.
 */
#include "core/settings/file_places.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>

#include "core/settings/settings.h"

namespace hangarnet {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "hangarnet";

// An XDG variable counts only when it holds an absolute path; else the default under HOME.
fs::path BaseFolder(const std::string& variable, const std::string& home,
                    const fs::path& under_home) {
    // The variable's path is used as it stands, without under_home; a relative one such as "cfg"
    // falls back to HOME. An empty result is what PlaceFiles takes for "no home folder".
    if (!variable.empty() && fs::path(variable).is_absolute()) return variable;
    if (!home.empty() && fs::path(home).is_absolute()) return fs::path(home) / under_home;
    return {};
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

fs::path InstalledDataFolder(const fs::path& executable) {
    // Only lexical: /usr/bin/hangarnet gives /usr/share/hangarnet whether or not that folder
    // exists.
    return (executable.parent_path() / ".." / "share" / kFolderName).lexically_normal();
}

fs::path InstalledModuleFolder(const fs::path& executable) {
    return (executable.parent_path() / ".." / "lib" / kFolderName / "modules").lexically_normal();
}

fs::path ConfigHome(const UserEnvironment& environment) {
    return BaseFolder(environment.xdg_config_home, environment.home, ".config");
}

fs::path DataHome(const UserEnvironment& environment) {
    return BaseFolder(environment.xdg_data_home, environment.home, fs::path(".local") / "share");
}

FilePlaces ProgramFolderPlaces(const fs::path& executable, const fs::path& current_folder) {
    FilePlaces places;
    places.kept_in = KeptIn::ProgramFolder;
    places.settings_file = SettingsPathFor(executable);
    places.archive_base = executable.parent_path();
    places.data_folder = executable.parent_path();
    places.module_folder = executable.parent_path();
    places.working_folder = current_folder;
    places.page_folder = current_folder;
    return places;
}

FilePlaces PlaceFiles(const FilePlaceInputs& inputs) {
    const ProgramFolderFacts& facts = inputs.program_folder;
    // Data beside the executable wins; an install's share folder is used only for an
    // executable that has none of its own.
    const bool installed_layout = !facts.data_beside && facts.installed_data;
    // A writable folder keeps everything beside the program, unless it is an install layout (a
    // writable ~/.local/bin with ../share/hangarnet and no skin/); that goes to the user folders
    // like a read-only folder does.
    if (facts.writable && !installed_layout)
        return ProgramFolderPlaces(inputs.executable, inputs.current_folder);

    FilePlaces places;
    places.kept_in = KeptIn::UserFolders;
    // A read-only folder without an install layout still has its data beside the executable.
    places.data_folder =
        installed_layout ? InstalledDataFolder(inputs.executable) : inputs.executable.parent_path();
    places.module_folder = installed_layout ? InstalledModuleFolder(inputs.executable)
                                            : inputs.executable.parent_path();
    const fs::path config_home = ConfigHome(inputs.environment);
    const fs::path data_home = DataHome(inputs.environment);
    fs::path config = config_home / kFolderName, data = data_home / kFolderName;
    if (config_home.empty() || data_home.empty()) {
        // Without a home folder there is no per-user place: the current folder stands in, as
        // it does for a program folder's host.log.
        places.note =
            "No home folder is known (HOME is not set): the settings and the chat "
            "archive are kept in " +
            inputs.current_folder.string();
        // Only the missing home is replaced: with HOME unset but XDG_DATA_HOME=/d, the settings go
        // to the current folder and the archive to /d/hangarnet.
        if (config_home.empty()) config = inputs.current_folder;
        if (data_home.empty()) data = inputs.current_folder;
    }
    // The settings file keeps the name SettingsPathFor gives beside the executable and only moves
    // into the config folder.
    places.settings_file = config / SettingsPathFor(inputs.executable).filename();
    places.archive_base = data;
    places.working_folder = data;
    places.page_folder = places.data_folder;
    places.user_folders = {config};
    // When both paths are the same, as when both fall back to the current folder, the folder is
    // listed once.
    if (data != config) places.user_folders.push_back(data);
    return places;
}

UserEnvironment ReadUserEnvironment() {
    return {Variable("HOME"), Variable("XDG_CONFIG_HOME"), Variable("XDG_DATA_HOME")};
}

bool IsFolderWritable(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) return false;
    std::random_device random;
    // A few names, in case one is taken by a file some earlier run could not remove.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const fs::path probe = folder / (".hangarnet-write-probe-" + std::to_string(random()));
        // "x" makes fopen fail on a name that exists.
        std::FILE* file = std::fopen(probe.c_str(), "wx");  // never opens an existing file
        if (file == nullptr) {
            // A taken name tries another; any other failure means the folder is not writable.
            // After four taken names the answer is false too.
            if (fs::exists(probe, error)) continue;
            return false;
        }
        std::fclose(file);
        // The folder counts as writable only if the probe can also be removed.
        return fs::remove(probe, error);
    }
    return false;
}

ProgramFolderFacts ProbeProgramFolder(const fs::path& executable) {
    std::error_code error;
    ProgramFolderFacts facts;
    facts.writable = IsFolderWritable(executable.parent_path());
    facts.data_beside = fs::is_directory(executable.parent_path() / "skin", error);
    facts.installed_data = fs::is_directory(InstalledDataFolder(executable), error);
    return facts;
}

std::optional<std::string> CreateUserFolders(const FilePlaces& places) {
    for (const fs::path& folder : places.user_folders) {
        // One level at a time, so that every folder made here, parents too, is owner-only.
        fs::path at;
        // The walk starts from the root, and folders that already exist are passed over with their
        // modes left as they are.
        for (const fs::path& part : folder) {
            at /= part;
            std::error_code error, ignored;
            if (fs::is_directory(at, ignored)) continue;
            if (fs::create_directory(at, error)) {
                // replace sets exactly 0700, whatever the umask gave the new folder.
                fs::permissions(at, fs::perms::owner_all, fs::perm_options::replace, ignored);
                continue;
            }
            if (fs::is_directory(at, ignored)) continue;  // made meanwhile by someone else
            // An empty error code means the creation did not succeed and nothing was reported.
            return "Cannot create the folder " + at.string() + ": " +
                   (error ? error.message() : "a file of that name is in the way");
        }
    }
    return std::nullopt;
}

PreparedPlaces PreparePlaces(const fs::path& executable) {
    std::error_code error;
    // On failure `current` is empty, and PlaceFiles works with that empty folder.
    const fs::path current = fs::current_path(error);
    PreparedPlaces prepared{
        PlaceFiles({executable, current, ProbeProgramFolder(executable), ReadUserEnvironment()}),
        {}};
    const FilePlaces& places = prepared.places;
    if (!places.note.empty()) prepared.problems.push_back(places.note);
    if (const auto failed = CreateUserFolders(places)) prepared.problems.push_back(*failed);
    // A program folder's working folder is the start folder itself, so only user folders lead to a
    // change of folder.
    if (places.kept_in == KeptIn::UserFolders && places.working_folder != current) {
        fs::current_path(places.working_folder, error);
        if (error)
            prepared.problems.push_back("Cannot change into " + places.working_folder.string() +
                                        ": " + error.message());
    }
    return prepared;
}

}  // namespace hangarnet
