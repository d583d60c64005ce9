// The small interfaces that cross library boundaries besides the component
// interfaces: the reference-counted base object, the byte and line stream
// built on it, and the node of an inspection tree.
//
// Binary contract: virtual operations only, in the slot order below, no
// virtual destructor (it would shift the slots). Objects end through
// Terminate/Detach (streams) or Kill/Detach (inspection nodes); the concrete
// classes that destroy themselves declare their virtual destructor after
// every slot of the table, where it shifts nothing.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/UEC.h"

class TCOM_Debug_Interface;

// Reference-counted base. An object starts with count 0; every holder that
// keeps it calls Attach, and the Detach that takes the count below 1 calls
// Terminate, which destroys the object. Terminate has no default here: only
// the concrete class can destroy itself (`delete this`).
class TCommon_COM_Interface {
public:
    virtual tUEC Initialize() {                                   // slot 0
        Reference_Count = 0;
        return tUEC{-1, 0};
    }
    virtual tUEC Terminate() = 0;                                 // slot 1
    virtual void Attach() { ++Reference_Count; }                  // slot 2
    virtual void Detach() {                                       // slot 3
        if (--Reference_Count < 1)
            Terminate();
    }
    virtual int32_t Interface_Version() { return 0; }             // slot 4
    virtual int32_t Facility_ID() { return -1; }                  // slot 5
    virtual int32_t Facility_Version() { return 0; }              // slot 6
    virtual TCOM_Debug_Interface* Debugger() { return nullptr; }  // slot 7
    virtual void* Extension() { return nullptr; }                 // slot 8

    int32_t Reference_Count = 0;

protected:
    TCommon_COM_Interface() = default;
    TCommon_COM_Interface(const TCommon_COM_Interface&) = default;
    TCommon_COM_Interface& operator=(const TCommon_COM_Interface&) = default;
    ~TCommon_COM_Interface() = default;
};

// Byte and line stream handed to components and assemblers. Read and
// Read_Line take the buffer's capacity in Size and return the number of
// bytes stored; positions and sizes count bytes from 0. Lines written by
// Write_Line end the way the stream class documents; Read_Line accepts CR,
// CR LF and LF as line ends.
class TCOM_Stream : public TCommon_COM_Interface {
public:
    virtual bool At_End() = 0;                                 // slot 9
    virtual void Last_Error(tUEC& UEC) = 0;                    // slot 10
    virtual void Read(void* Buffer, int32_t& Size) = 0;        // slot 11
    virtual void Read_Line(void* Buffer, int32_t& Size) = 0;   // slot 12
    virtual void Seek(int32_t Position) = 0;                   // slot 13
    virtual int32_t Size() = 0;                                // slot 14
    virtual void Write(const void* Buffer, int32_t Size) = 0;  // slot 15
    virtual void Write_Line(const char* Text) = 0;             // slot 16

protected:
    TCOM_Stream() = default;
    TCOM_Stream(const TCOM_Stream&) = default;
    TCOM_Stream& operator=(const TCOM_Stream&) = default;
    ~TCOM_Stream() = default;
};

// One node of an inspection tree: a line of text with numbered children.
// The caller owns every node it gets from Debugger or Child and releases it
// with Kill. TText_Debugger below is the standard base.
class TCOM_Debug_Interface {
public:
    virtual int32_t Count() = 0;                                     // slot 0
    virtual const char* Get_Title() = 0;                             // slot 1
    virtual bool Has_Children() = 0;                                 // slot 2
    virtual void Set_Title(const char* Value) = 0;                   // slot 3
    virtual void Activate() = 0;                                     // slot 4
    virtual bool Can_Change() = 0;                                   // slot 5
    virtual TCOM_Debug_Interface* Child(int32_t Index) = 0;          // slot 6
    virtual void Kill() = 0;                                         // slot 7
    virtual const char* Modify(const char* Value, int32_t Index) = 0; // slot 8
    virtual int32_t Get_Context() = 0;                               // slot 9
    virtual void Set_Context(int32_t Value) = 0;                     // slot 10

protected:
    TCOM_Debug_Interface() = default;
    TCOM_Debug_Interface(const TCOM_Debug_Interface&) = default;
    TCOM_Debug_Interface& operator=(const TCOM_Debug_Interface&) = default;
    ~TCOM_Debug_Interface() = default;
};

// The standard inspection node: a title and a context value, no children.
// Components derive their inspection nodes from it and override Count,
// Child and Get_Title. Kill destroys the node; Attach/Detach count holders.
class TText_Debugger : public TCOM_Debug_Interface {
public:
    explicit TText_Debugger(const char* Title = "") : _Title(Title ? Title : "") {}

    int32_t Count() override { return 0; }
    const char* Get_Title() override { return _Title.c_str(); }
    bool Has_Children() override { return Count() != 0; }
    void Set_Title(const char* Value) override {
        try {
            _Title = Value ? Value : "";
        } catch (...) { // nothing escapes across a library boundary
        }
    }
    void Activate() override {}
    bool Can_Change() override { return false; }
    TCOM_Debug_Interface* Child(int32_t) override { return nullptr; }
    void Kill() override { delete this; }
    const char* Modify(const char*, int32_t) override { return nullptr; }
    int32_t Get_Context() override { return _Context; }
    void Set_Context(int32_t Value) override { _Context = Value; }
    virtual void Attach() { ++Reference_Count; }  // slot 11
    virtual void Detach() {                       // slot 12
        if (--Reference_Count <= 0)
            delete this;
    }

    // Declared after every slot so that it shifts none of them.
    virtual ~TText_Debugger() = default;

    TText_Debugger(const TText_Debugger&) = delete;
    TText_Debugger& operator=(const TText_Debugger&) = delete;

    int32_t _Context = 0;
    std::string _Title;
    int32_t Reference_Count = 0;
};
