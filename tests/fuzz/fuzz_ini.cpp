// The INI layer on an arbitrary file: reads give text or defaults, a write changes only its key.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/settings/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built once per process; the process id in the name keeps parallel fuzzing processes from
    // writing one shared file.
    static const auto path = std::filesystem::temp_directory_path() /
                             ("hangarnet-fuzz-" + std::to_string(::getpid()) + ".ini");
    {
        // The inner scope closes the stream, which flushes the bytes, before IniFile opens the
        // file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    hangarnet::IniFile ini(path);
    // Reads of present and absent keys must give text or the default; the results are ignored, so
    // only crashes fail.
    for (const char* key : {"Host", "Port", "Nick", "x"}) {
        ini.ReadString("System", key, "d");
        ini.ReadInteger("System", key, 7);
    }
    ini.WriteString("System", "Nick", "Ace");
    // Read back with different letter case, so section and key lookup is expected to ignore case.
    if (ini.ReadString("system", "NICK", "") != "Ace") std::abort();
    ini.WriteInteger("Other", "Port", 60000);
    if (ini.ReadInteger("OTHER", "port", 0) != 60000) std::abort();
    return 0;
}
