// The few modal interactions the host logic needs from its user: message boxes, questions,
// the beep, the file dialogs and the print dialog. The window build answers them with Qt
// dialogs; the batch build writes messages to standard error and never waits; tests record
// them.
#pragma once
#include <cstdint>
#include <string>

// The buttons of a question box and the answer the user gave.
enum class tQuestion_Buttons { Yes_No, Yes_No_Cancel };
enum class tAnswer { Yes, No, Cancel };

// What the print dialog chose: pages From ... To (both 0: every page) and, when not empty, a
// file to print into instead of the printer.
struct tPrint_Choice {
    int32_t From = 0;
    int32_t To = 0;
    std::string Output_File;
};

class TUser_Dialogs {
public:
    virtual ~TUser_Dialogs() = default;

    // A modal message box with the text and an OK button.
    virtual void Show_Message(const std::string& Text) = 0;
    // The warning beep given for a refused keystroke.
    virtual void Beep() = 0;
    // An open-file dialog. Filter is written "Description|*.ext|Description|*.ext"; the result is
    // the chosen file name, empty when the user cancelled.
    virtual std::string Open_File_Name(const std::string& Title, const std::string& Filter,
                                       const std::string& Default_Extension) = 0;
    // A save-file dialog, same conventions.
    virtual std::string Save_File_Name(const std::string& Title, const std::string& Filter,
                                       const std::string& Default_Extension) = 0;
    // A modal question box with a title, a text and Yes/No or Yes/No/Cancel buttons. Without
    // anyone to ask, the answer is the one that changes nothing: No, or Cancel when offered.
    virtual tAnswer Ask(const std::string& Title, const std::string& Text,
                        tQuestion_Buttons Buttons) {
        (void)Title;
        (void)Text;
        return Buttons == tQuestion_Buttons::Yes_No_Cancel ? tAnswer::Cancel : tAnswer::No;
    }
    // A message box with a title and an information icon.
    virtual void Show_Information(const std::string& Title, const std::string& Text) {
        (void)Title;
        Show_Message(Text);
    }
    // The print dialog, offering pages 1 ... Last_Page; false when cancelled (the answer
    // when nobody is asked).
    virtual bool Choose_Print(int32_t Last_Page, tPrint_Choice& Choice) {
        (void)Last_Page;
        (void)Choice;
        return false;
    }
};

// Messages go to standard error as "vux32: text" lines; file dialogs answer "cancelled".
// Used when there is no screen.
class TStderr_User_Dialogs : public TUser_Dialogs {
public:
    void Show_Message(const std::string& Text) override;
    void Beep() override {}
    std::string Open_File_Name(const std::string&, const std::string&,
                               const std::string&) override {
        return {};
    }
    std::string Save_File_Name(const std::string&, const std::string&,
                               const std::string&) override {
        return {};
    }

    // Number of messages shown so far.
    int Message_Count() const { return _Message_Count; }

private:
    int _Message_Count = 0;
};
