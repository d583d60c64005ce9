// Checks that a device's README.md shows its set-up options exactly as its option table
// describes them: the README's table is printed from the same rows the reader uses.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "component/Setup_Reader.h"

// The text of a file below the project root (VUX_SOURCE_DIR), empty when it cannot be read.
inline std::string Project_File_Text(const std::string& Relative_Path) {
    std::ifstream File(std::string(VUX_SOURCE_DIR) + "/" + Relative_Path, std::ios::binary);
    std::ostringstream Text;
    Text << File.rdbuf();
    return Text.str();
}

template <class T>
void Expect_Readme_Lists_Options(const std::string& Readme,
                                 std::span<const tSetup_Option<T>> Rows) {
    const std::string Text = Project_File_Text(Readme);
    ASSERT_FALSE(Text.empty()) << Readme << " cannot be read";
    const std::string Table = Setup_Help_Table(Rows);
    EXPECT_NE(Text.find(Table), std::string::npos)
        << Readme << " does not hold the option table; it should read:\n"
        << Table;
}
