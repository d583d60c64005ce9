// Reading, writing and paging the text of a source page.
#include "editor/Source_File.h"

#include <algorithm>
#include <new>

#include "foundation/Byte_File.h"
#include "foundation/Edit.h"
#include "foundation/Error_Facility.h"

// Lines are gathered in a local buffer and moved into Into only after a clean read. Cut is counted
// on the raw line, before Append trims it.
int32_t Read_Source_File(const std::string& Name, tLine_Buffer& Into, int32_t& Cut) {
    Cut = 0;
    TByte_File F;
    const tUEC Opened = F.Open(Name, tFile_Mode::Read_Only);
    if (Opened.Code != 0) return Opened.Code;
    tLine_Buffer Lines;
    try {
        std::string Line;
        while (F.Read_Line(Line)) {
            // A read error reported along with a line stops the loop; the check below then returns
            // that code.
            if (F.Last_Result().Code != 0) break;
            if (static_cast<int32_t>(Line.size()) > Max_Line_Length) ++Cut;
            // 8 is the code returned here for running out of memory.
            if (!Lines.Append(Line)) return 8; // not enough memory
        }
    } catch (const std::bad_alloc&) {
        return 8;
    }
    const int32_t Result = F.Last_Result().Code;
    F.Close();
    if (Result != 0) return Result;
    Into.Lines = std::move(Lines.Lines);
    return 0;
}

// On the first write error the file is discarded instead of closed, and that error is returned.
// Otherwise Close's own result is the answer, so a failure while closing is reported as well.
int32_t Write_Source_File(const std::string& Name, const std::vector<std::string>& Lines) {
    TByte_File F;
    const tUEC Opened = F.Open(Name, tFile_Mode::Replace);
    if (Opened.Code != 0) return Opened.Code;
    for (const std::string& Line : Lines) {
        F.Write_Line(Edit(Line, Edit_Remove_Trailing));
        if (F.Last_Result().Code != 0) {
            const int32_t Result = F.Last_Result().Code;
            F.Discard();
            return Result;
        }
    }
    F.Close();
    return F.Last_Result().Code;
}

std::string Source_File_Message(int32_t Code, const std::string& Doing, const std::string& Name) {
    return std::string(Ert(Code)) + " " + Doing + " " + Name;
}

// Each piece between breaks becomes a line, and CR followed by LF counts as one break. "a\r\nb\n"
// gives "a", "b" and "", while an empty text gives one empty line.
tText_Lines Split_Text(const std::string& Text) {
    tText_Lines R;
    size_t I = 0;
    for (;;) {
        const size_t J = Text.find_first_of("\r\n", I);
        const std::string Line = Text.substr(I, J == std::string::npos ? std::string::npos : J - I);
        if (static_cast<int32_t>(Line.size()) > Max_Line_Length) ++R.Cut;
        R.Lines.Append(Line);
        if (J == std::string::npos) break;
        I = J + ((Text[J] == '\r' && J + 1 < Text.size() && Text[J + 1] == '\n') ? 2 : 1);
    }
    return R;
}

// 66 lines give 65 / 66 + 1 = 1 page and 67 give 2. Zero lines still count as one page.
int32_t Print_Page_Count(int32_t Line_Count) {
    return std::max(0, Line_Count - 1) / Print_Page_Lines + 1;
}

std::vector<tPrint_Page> Print_Pages(int32_t Line_Count, int32_t From, int32_t To) {
    const int32_t Count = Print_Page_Count(Line_Count);
    if (From <= 0 && To <= 0) {
        From = 1;
        To = Count;
    }
    From = std::max(1, From);
    To = std::min(Count, To <= 0 ? Count : To);
    std::vector<tPrint_Page> Pages;
    for (int32_t P = From; P <= To; ++P)
        Pages.push_back(
            {(P - 1) * Print_Page_Lines + 1, std::min(P * Print_Page_Lines, Line_Count)});
    return Pages;
}
