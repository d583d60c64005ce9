// TDevice_Component: what every device holds and does the same way, so that a device class
// overrides only the slots it really implements. It keeps the host services, serial number,
// parent, tag, read and write latency, trace and profiling switches and the input and output
// peers, answers the slots that only read or write those, turns result codes into tUECs of
// the device's facility, and guards calls with the one boundary guard.
//
//   enum : int32_t { My_Success, My_Not_Found, My_Invalid };
//   inline constexpr tDevice_Description My_Description = {
//       .Name = "MYDEV", .Type = Component_Type_Keyboard, .Facility = VUX_Library_Facility,
//       .Invalid_Component = My_Invalid, .Component_Not_Found = My_Not_Found,
//       .Peers = tPeers::Many};
//
//   class TMy_Device final : public TDevice_Component {
//   public:
//       explicit TMy_Device(int32_t Serial) : TDevice_Component(Serial, My_Description) {}
//       void Reset() override { Guard_Void([&] { ...; Trace("reset"); }); }
//       void Set_Up(const char* P) override;          // reads its tSetup_Option table
//       (Setup_Reader.h) ~TMy_Device() override;                        // frees what it owns;
//       Terminate deletes
//   };
//   VUX_COMPONENT_LIBRARY(TMy_Device)                  // Component_Library.h: the three exports
//
// A device that must do more on a slot the base answers (Initialize, Terminate, a connect)
// overrides it and calls the base's version. Slots the base does not answer keep the harmless
// defaults of TBase_Component.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "component/Boundary_Guard.h"
#include "component/Component.h"

// How a device keeps the peers it is connected to.
enum class tPeers {
    Many,   // a list; a component connected twice stands twice, a disconnect removes one entry
    Once,   // a list; connecting a component already there changes nothing
    Single, // one peer per direction; a later connect replaces it (index 0 only)
};

// What tells devices apart in the slots the base answers.
struct tDevice_Description {
    const char* Name = nullptr; // Name: the default instance name
    int32_t Type = Component_Type_Unspecified;
    int32_t Facility = VUX_Library_Facility; // Facility_Code, and the facility of every code
    int32_t Invalid_Component = Base_Code_Invalid_Component;     // connecting null
    int32_t Component_Not_Found = Base_Code_Component_Not_Found; // disconnecting a stranger
    // a connect that fails for another reason (no memory for the list); 0 means Invalid_Component
    int32_t Connect_Failed = 0;
    tPeers Peers = tPeers::Many;
    // The device neither answers memory-space reads nor looks at memory-space writes: it
    // offers the direct view (component/Direct_View.h) and answers Absent everywhere, so that
    // a CPU it is connected to can still read and write the memory lent to it directly.
    bool Memory_Space_Unused = false;
};

// Success is code 0 in every device's table.
inline constexpr int32_t Device_Success = 0;

class TDevice_Component : public TBase_Component {
public:
    TDevice_Component(int32_t Serial_Number, const tDevice_Description& Description)
        : _Description(Description), _Serial_Number(Serial_Number) {}
    TDevice_Component(const TDevice_Component&) = delete;
    TDevice_Component& operator=(const TDevice_Component&) = delete;

    int32_t Facility_Code() override { return _Description.Facility; }
    // Keeps UI, sets both latencies to 0 and reports success.
    tUEC Initialize(TUI_Interface* UI) override;
    // Tells the parent (if any) that this child is going away, then deletes the object.
    tUEC Terminate() override;
    int32_t Serial_Number() override { return _Serial_Number; }
    int32_t Component_Type() override { return _Description.Type; }
    tUEC Connect_Input(TComponent* Component) override;
    tUEC Connect_Output(TComponent* Component) override;
    tUEC Disconnect_Input(TComponent* Component) override;
    tUEC Disconnect_Output(TComponent* Component) override;
    TComponent* Get_Parent() override { return _Parent; }
    bool Get_Profiling() override { return _Profiling; }
    int32_t Get_Read_Latency() override { return _Read_Latency; }
    intptr_t Get_Tag() override { return _Tag; }
    bool Get_Trace() override { return _Trace; }
    int32_t Get_Write_Latency() override { return _Write_Latency; }
    TComponent* Input_Component(int32_t Index) override;
    const char* Name() override { return _Description.Name; }
    TComponent* Output_Component(int32_t Index) override;
    void Set_Parent(TComponent* Component) override { _Parent = Component; }
    // Keeps the switch; Children means nothing to a device without children.
    void Set_Profiling(bool _On, bool Children) override;
    void Set_Read_Latency(int32_t Value) override { _Read_Latency = Value; }
    void Set_Tag(intptr_t Value) override { _Tag = Value; }
    void Set_Trace(bool Value) override { _Trace = Value; }
    void Set_Write_Latency(int32_t Value) override { _Write_Latency = Value; }
    // A view request gets Absent when Memory_Space_Unused() says so; every other call is
    // TBase_Component's.
    tUEC Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) override;
    bool Support_Feature(int32_t ID) override;

    // Declared after every slot, so that it shifts none of them. Terminate deletes through it.
    virtual ~TDevice_Component() = default;
    // Called after every connect or disconnect (whether it changed a list or not), for a
    // device that keeps something derived from its peers. Not a slot: declared after them.
    virtual void Peers_Changed() {}
    // Whether the device leaves the memory space alone (the description's word, unless the
    // device knows better at run time). Its answer must not change while the device lives.
    virtual bool Memory_Space_Unused() const { return _Description.Memory_Space_Unused; }

    // The host services given to Initialize (null before).
    TUI_Interface* UI() const { return _UI; }
    const std::vector<TComponent*>& Inputs() const { return _Inputs; }
    const std::vector<TComponent*>& Outputs() const { return _Outputs; }
    bool Tracing() const { return _Trace; }
    bool Profiling() const { return _Profiling; }
    // Host's Log_Error for this component (nothing before Initialize).
    void Log(const std::string& Text, int32_t Severity) const;
    // Host's Log_Trace for this component, when tracing is on.
    void Trace(const std::string& Text) const;

    // The boundary guard with this component's host and name filled in (the device's role
    // objects guard through it too).
    template <class R, class F>
    R Guard(R Fallback, F&& Body, const tGuard_Site& Where = tGuard_Site::current()) noexcept {
        return Guarded(_UI, this, std::move(Fallback), std::forward<F>(Body), Where);
    }
    template <class F>
    void Guard_Void(F&& Body, const tGuard_Site& Where = tGuard_Site::current()) noexcept {
        Guarded_Void(_UI, this, std::forward<F>(Body), Where);
    }

protected:
    // A result of this device's facility.
    tUEC Code(int32_t C) const { return tUEC{_Description.Facility, C}; }

    // Emulated time for a bus access: Block(this, Latency) on the host's clock, if any.
    void Block_For(int32_t Latency);
    // Answers a bus read: Write(Address, Value, Size, IO_Type) on every output, then every
    // input. A receiver may connect or disconnect meanwhile: the answer goes on to the peers
    // there were when it began (the list it walks is kept until the answer ends, see
    // tListeners), and one receiver's failure (reported under its own name) does not keep
    // the others from hearing it.
    [[gnu::always_inline]] void Answer_Read(int64_t Address, int32_t Value, int32_t Size,
                                            int32_t IO_Type) {
        Write_To(&tListeners::Answer_Order, Address, Value, Size, IO_Type);
    }
    // The same write to every input, then every output (what a keyboard sends).
    void Send_To_Peers(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) {
        Write_To(&tListeners::Send_Order, Address, Value, Size, IO_Type);
    }

private:
    // Who hears what this device puts on the bus, in both orders. Rebuilt (never changed in
    // place) when a peer list changes, so that a bus answer walks it without a copy; one
    // replaced while answers are under way is kept until a later change made while none is.
    struct tListeners {
        std::vector<TComponent*> Answer_Order; // outputs, then inputs
        std::vector<TComponent*> Send_Order;   // inputs, then outputs
    };
    [[gnu::always_inline]] void Write_To(std::vector<TComponent*> tListeners::*Order,
                                         int64_t Address, int32_t Value, int32_t Size,
                                         int32_t IO_Type) {
        const std::vector<TComponent*>& Peers = _Listening->*Order;
        ++_Answering;
        for (TComponent* C : Peers) {
            // The guard written out (a memory answers every CPU read through this loop). What
            // a receiver throws is reported under the receiver's name: it is the one at fault.
            try {
                C->Write(Address, Value, Size, IO_Type);
            } catch (...) {
                Report_Caught_Exception(_UI, C, tGuard_Site::current());
            }
        }
        --_Answering;
    }
    void Listeners_Changed();

private:
    tUEC Connect(std::vector<TComponent*>& Peers, TComponent* Component);
    int32_t Connect_Failure() const {
        return _Description.Connect_Failed != 0 ? _Description.Connect_Failed
                                                : _Description.Invalid_Component;
    }
    tUEC Disconnect(std::vector<TComponent*>& Peers, TComponent* Component);

    const tDevice_Description _Description;
    TUI_Interface* _UI = nullptr;
    TComponent* _Parent = nullptr;
    intptr_t _Tag = 0;
    int32_t _Serial_Number;
    int32_t _Read_Latency = 0;
    int32_t _Write_Latency = 0;
    bool _Trace = false;
    bool _Profiling = false;
    std::vector<TComponent*> _Inputs, _Outputs;
    static const tListeners No_Listeners;
    const tListeners* _Listening = &No_Listeners; // the newest of _Listener_Lists
    std::vector<std::unique_ptr<const tListeners>> _Listener_Lists;
    int32_t _Answering = 0;           // answers under way (a receiver may answer back)
    const uint64_t _View_Changes = 0; // Absent everywhere stays true: never advances
};
