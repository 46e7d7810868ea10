/*
 * Gives each test its own folder in dir_: SetUp creates it with mkdtemp and TearDown deletes it.
 * Static helpers read, write and stat files byte for byte.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace hangarnet::testing {

class TempFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "settings_XXXXXX").string();
        // mkdtemp replaces the six Xs in the buffer, so pattern then holds the real folder name. A
        // null result fails the test.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // Owner rights are added first because a test may leave the folder at 0500, which would
        // stop its entries from being removed. The error_code overloads keep cleanup from
        // throwing.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const std::filesystem::path& p, const std::string& bytes) {
        // Binary mode writes CR and LF bytes exactly as given.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static unsigned Mode(const std::filesystem::path& p) {
        struct stat st {};
        // Only the permission and special bits are kept, and a path that cannot be stat'ed gives
        // 0.
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    std::filesystem::path dir_;
};

}  // namespace hangarnet::testing
