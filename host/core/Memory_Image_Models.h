// The rules of the "Dump memory contents" and "Load memory image" dialogs, apart from their
// widgets: what the fields accept, how the start, end and count follow one another, what the
// Load dialog reads from the file named, and when OK is enabled. Addresses are read and shown
// in the display base through TNumber_Field, the count in decimal.
#pragma once
#include <cstdint>
#include <string>

#include "host/core/Memory_Image_Files.h"
#include "host/memory_view/Number_Field.h"

// The dialogs' base: the display base when it is 2..49, else 10.
int32_t Memory_Image_Base(int32_t Display_Base);

class TDump_Model {
public:
    TNumber_Field Address_Field{10};
    TNumber_Field Count_Field{10, {.Minimum = 1}};
    std::string File_Name;
    std::string Start_Text = "0";
    std::string End_Text = "0";
    std::string Count_Text = "0";

    // Prepares the dialog in Base; addresses typed in another base are rewritten in this one.
    void Open(int32_t Base);
    void Set_File_Name(const std::string& Text) { File_Name = Text; }
    // Start or end changed: the count becomes end - start + 1 when both read.
    void Set_Start(const std::string& Text);
    void Set_End(const std::string& Text);
    // The count changed: the end becomes start + count - 1 when both read.
    void Set_Count(const std::string& Text);
    bool OK_Enabled() const;
    // The dump OK asks for; false when OK is not enabled.
    bool Request(tDump_Request& Dump) const;

private:
    void Update_Count();
};

class TLoad_Model {
public:
    TNumber_Field Address_Field{10};
    std::string File_Name;
    std::string Start_Text = "0";
    std::string Count_Label = "0";

    void Open(int32_t Base);
    // A new file name: a ".rom" file shows its size in the count label; an entry file puts
    // its first line's address into the start and the number of bytes it holds from there
    // into the label. A file that cannot be read leaves both as they were.
    void Set_File_Name(const std::string& Text);
    void Set_Start(const std::string& Text) { Start_Text = Text; }
    bool OK_Enabled() const;
    bool Request(tLoad_Request& Load) const;
};
