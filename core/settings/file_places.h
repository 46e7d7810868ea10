#pragma once
// Where the program's files live. Two cases:
//  - Program folder: the folder of the executable holds the data (skin/, sounds/) and the user
//    can write to it (a build's program/ folder, a copy in the player's home). Everything stays
//    there, as players of the Windows version keep it: the settings beside the executable, the
//    chat archive under its Log/ folder, the start page, the smileys and host.log in the folder
//    the program was started from.
//  - Installed: the folder cannot be written to, or it is PREFIX/bin with the data in
//    PREFIX/share/hangarnet/ and none beside the executable (also when root runs /usr/bin/hangarnet
//    or the program is installed under ~/.local). The player's files go to the XDG base folders:
//    settings in $XDG_CONFIG_HOME/hangarnet/, chat archive and host.log in
//    $XDG_DATA_HOME/hangarnet/ (the simulator is started there); the data is read from the
//    install.
// The window placement file is not placed here: it is in $XDG_CONFIG_HOME/hangarnet/ in both
// cases (the front end asks Qt for that folder).
//
// PlaceFiles is pure logic over facts the caller gathers (ProbeProgramFolder, the
// environment), so every case can be tested without touching the disk.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hangarnet {

// The three environment variables the places depend on, as set (empty when unset).
struct UserEnvironment {
    std::string home;
    std::string xdg_config_home;
    std::string xdg_data_home;
};

// What the disk says about the program folder (see ProbeProgramFolder).
struct ProgramFolderFacts {
    bool writable = false;        // a file can be created and removed in it
    bool data_beside = false;     // it has a skin/ folder
    bool installed_data = false;  // InstalledDataFolder(executable) is a folder
};

struct FilePlaceInputs {
    std::filesystem::path executable;      // absolute path of the running program
    std::filesystem::path current_folder;  // the folder the program was started from
    ProgramFolderFacts program_folder;
    UserEnvironment environment;
};

enum class KeptIn {
    ProgramFolder,  // the player's files beside the program
    UserFolders,    // the player's files in the XDG base folders
};

struct FilePlaces {
    KeptIn kept_in = KeptIn::ProgramFolder;
    std::filesystem::path settings_file;   // section "System" and the rest of the settings
    std::filesystem::path archive_base;    // the chat archive "\log\old.htm" is resolved here
    std::filesystem::path working_folder;  // host.log; the simulator is started here
    std::filesystem::path data_folder;     // skin/, sounds/, hangarnet.png
    std::filesystem::path page_folder;     // Log/Lobby.htm and Log/Images/: start page, pictures
    std::filesystem::path module_folder;   // the program's own loadable modules (the sounds)
    // Folders to create, owner-only, before anything is written (CreateUserFolders); none for
    // a program folder, which has everything it writes to already.
    std::vector<std::filesystem::path> user_folders;
    // Set when no home folder is known: the player's files then stay in the current folder.
    std::string note;
};

// PREFIX/share/hangarnet for PREFIX/bin/hangarnet: <executable's folder>/../share/hangarnet.
std::filesystem::path InstalledDataFolder(const std::filesystem::path& executable);
// PREFIX/lib/hangarnet/modules for PREFIX/bin/hangarnet: the modules of an install (a folder
// below lib/hangarnet, where package tools would take them for shared libraries).
std::filesystem::path InstalledModuleFolder(const std::filesystem::path& executable);

// $XDG_CONFIG_HOME and $XDG_DATA_HOME with their defaults ($HOME/.config, $HOME/.local/share).
// A value that is empty or not absolute is ignored, as the XDG base directory rules say. Empty
// when neither the variable nor HOME gives an absolute folder.
std::filesystem::path ConfigHome(const UserEnvironment& environment);
std::filesystem::path DataHome(const UserEnvironment& environment);

FilePlaces PlaceFiles(const FilePlaceInputs& inputs);

// The places of a program folder: settings and chat archive beside the executable, data from
// there too, pages and host.log in the folder the program was started from.
FilePlaces ProgramFolderPlaces(const std::filesystem::path& executable,
                               const std::filesystem::path& current_folder);

// Reads HOME, XDG_CONFIG_HOME and XDG_DATA_HOME.
UserEnvironment ReadUserEnvironment();

// True when a new file can be created in the folder and removed again. Permission bits alone
// do not tell (read-only mounts, root, access lists), so the probe really writes.
bool IsFolderWritable(const std::filesystem::path& folder);

// Looks at the disk around the executable.
ProgramFolderFacts ProbeProgramFolder(const std::filesystem::path& executable);

// Creates the missing user folders, each new one with mode 0700. Returns the error text when a
// folder cannot be made; the caller reports it and goes on, as with a settings file that
// cannot be written.
std::optional<std::string> CreateUserFolders(const FilePlaces& places);

// The start of a run of `executable`: its places decided from the disk and the environment, the
// user folders made and, for user folders, the working folder made the current folder, so that
// the simulator is started there. What went wrong (no home folder, a folder that cannot be made
// or entered) is in `problems`; the run goes on with the places as decided.
struct PreparedPlaces {
    FilePlaces places;
    std::vector<std::string> problems;
};
PreparedPlaces PreparePlaces(const std::filesystem::path& executable);

}  // namespace hangarnet
