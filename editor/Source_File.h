// Source files as an editor page reads, writes and prints them: lines end with CR LF, LF or
// CR when read and with CR LF when written; each character is one byte (Latin-1); a line
// holds at most 255 characters. Results are the run time's I/O numbers (0 success, 2 file
// not found, 5 access denied, ...), so Ert can word them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/Line_Buffer.h"

// Reads Name into Into (left as it was on a failure). Cut counts the lines longer than 255
// characters, which are cut.
int32_t Read_Source_File(const std::string& Name, tLine_Buffer& Into, int32_t& Cut);
// Writes Lines to Name without their trailing blanks, each followed by CR LF, through a
// temporary file that replaces Name only when everything was written: on a failure Name
// keeps its old contents.
int32_t Write_Source_File(const std::string& Name, const std::vector<std::string>& Lines);
// "<text of Code> <Doing> <Name>", as "File not found opening x.asm".
std::string Source_File_Message(int32_t Code, const std::string& Doing, const std::string& Name);

// A text from the clipboard or a replacement, cut into lines at CR LF, LF or CR; a text
// ending with a line break gets an empty last line. Cut counts the lines cut to 255.
struct tText_Lines {
    tLine_Buffer Lines;
    int32_t Cut = 0;
};
tText_Lines Split_Text(const std::string& Text);

// Printing: pages of 66 lines.
inline constexpr int32_t Print_Page_Lines = 66;
struct tPrint_Page {
    int32_t First_Line = 1; // from 1
    int32_t Last_Line = 0;
};
// The number of pages a text of Line_Count lines takes: (Line_Count - 1) div 66 + 1.
int32_t Print_Page_Count(int32_t Line_Count);
// Pages From ... To (0 and 0: every page), limited to the pages that exist.
std::vector<tPrint_Page> Print_Pages(int32_t Line_Count, int32_t From, int32_t To);
