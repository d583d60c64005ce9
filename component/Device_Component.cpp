// The slots every device answers alike.
#include "component/Device_Component.h"

#include "component/Direct_View.h"
#include "component/Peer_List.h"
#include "component/UI_Interface.h"

// Every later Log, Trace, Guard and Block_For call reaches the host through the UI kept here.
tUEC TDevice_Component::Initialize(TUI_Interface* UI) {
    _UI = UI;
    _Read_Latency = _Write_Latency = 0;
    return Code(Device_Success);
}

tUEC TDevice_Component::Terminate() {
    // The guard lets a throw from the base's Terminate still reach the delete below.
    Guard_Void([&] { TBase_Component::Terminate(); });
    // Code reads _Description, a member, so the result is built before delete this; nothing of the
    // object may be touched after it.
    const tUEC Done = Code(Device_Success);
    delete this;
    return Done;
}

tUEC TDevice_Component::Connect(std::vector<TComponent*>& Peers, TComponent* Component) {
    if (Component == nullptr) return Code(_Description.Invalid_Component);
    // Clearing first makes a Single device's new peer replace the old one.
    if (_Description.Peers == tPeers::Single) Peers.clear();
    // Once and Single pass true and Many passes false; per tPeers, only Many keeps a second entry
    // for a component already there.
    const tUEC Result = Peer_List::Add(Peers, Component, _Description.Peers != tPeers::Many,
                                       Code(Device_Success), Code(_Description.Invalid_Component));
    // The lists are rebuilt even when Add reports failure, so the bus lists always match _Inputs
    // and _Outputs as they now stand.
    Listeners_Changed();
    Peers_Changed();
    return Result;
}

tUEC TDevice_Component::Disconnect(std::vector<TComponent*>& Peers, TComponent* Component) {
    const tUEC Result = Peer_List::Remove_First(Peers, Component, Code(Device_Success),
                                                Code(_Description.Component_Not_Found));
    Listeners_Changed();
    Peers_Changed();
    return Result;
}

tUEC TDevice_Component::Connect_Input(TComponent* Component) {
    // A throw inside Connect, such as a list that cannot grow, yields Connect_Failed, or
    // Invalid_Component when that is 0.
    return Guard(Code(Connect_Failure()), [&] { return Connect(_Inputs, Component); });
}
tUEC TDevice_Component::Connect_Output(TComponent* Component) {
    return Guard(Code(Connect_Failure()), [&] { return Connect(_Outputs, Component); });
}
tUEC TDevice_Component::Disconnect_Input(TComponent* Component) {
    return Guard(Code(_Description.Component_Not_Found),
                 [&] { return Disconnect(_Inputs, Component); });
}
tUEC TDevice_Component::Disconnect_Output(TComponent* Component) {
    return Guard(Code(_Description.Component_Not_Found),
                 [&] { return Disconnect(_Outputs, Component); });
}
TComponent* TDevice_Component::Input_Component(int32_t Index) {
    return Peer_List::At(_Inputs, Index);
}
TComponent* TDevice_Component::Output_Component(int32_t Index) {
    return Peer_List::At(_Outputs, Index);
}

void TDevice_Component::Set_Profiling(bool _On, bool) { _Profiling = _On; }

tUEC TDevice_Component::Examine(int64_t Address, int32_t& Size, void* Buffer, bool Memory) {
    if (tDirect_View* View = Direct_View_Request_Of(Size, Buffer, Memory);
        View != nullptr && Memory_Space_Unused()) {
        View->Access = tDirect_Access::Absent;
        View->Bytes = nullptr;
        // _View_Changes is a const zero that never advances, which holds because
        // Memory_Space_Unused must not change while the device lives, so Absent stays true.
        View->Changes = &_View_Changes;
        return Code(Device_Success);
    }
    return TBase_Component::Examine(Address, Size, Buffer, Memory);
}

bool TDevice_Component::Support_Feature(int32_t ID) {
    // This is kept in step with Examine, so a CPU asks for a view only from a device that will
    // answer Absent.
    if (ID == Feature_Direct_View && Memory_Space_Unused()) return true;
    return TBase_Component::Support_Feature(ID);
}

void TDevice_Component::Log(const std::string& Text, int32_t Severity) const {
    if (_UI != nullptr)
        _UI->Log_Error(const_cast<TDevice_Component*>(this), Text.c_str(), Severity);
}

void TDevice_Component::Trace(const std::string& Text) const {
    if (_Trace && _UI != nullptr)
        _UI->Log_Trace(const_cast<TDevice_Component*>(this), Text.c_str());
}

void TDevice_Component::Block_For(int32_t Latency) {
    // A zero latency blocks for no time, so the clock is not even asked.
    if (Latency == 0 || _UI == nullptr) return;
    // With no clock from the host, the access takes no emulated time.
    if (TMaster_Clock* Clock = _UI->Clock()) Clock->Block(this, Latency);
}

// This empty static list means _Listening is never null, and Write_To walks nothing before the
// first connect.
const TDevice_Component::tListeners TDevice_Component::No_Listeners;

void TDevice_Component::Listeners_Changed() {
    auto Next = std::make_unique<tListeners>();
    Next->Answer_Order = _Outputs;
    Next->Answer_Order.insert(Next->Answer_Order.end(), _Inputs.begin(), _Inputs.end());
    Next->Send_Order = _Inputs;
    Next->Send_Order.insert(Next->Send_Order.end(), _Outputs.begin(), _Outputs.end());
    // Write_To holds a reference into the list that was current when it began, so old lists are
    // freed only when no answer is under way. For example, a receiver connecting during an answer
    // (_Answering 1) only appends, and the next change made with _Answering 0 frees them all.
    if (_Answering == 0) _Listener_Lists.clear();
    _Listener_Lists.push_back(std::move(Next));
    _Listening = _Listener_Lists.back().get();
}
