// The slots every device answers alike.
#include "component/Device_Component.h"

#include "component/Peer_List.h"
#include "component/UI_Interface.h"

tUEC TDevice_Component::Initialize(TUI_Interface* UI) {
    _UI = UI;
    _Read_Latency = _Write_Latency = 0;
    return Code(Device_Success);
}

tUEC TDevice_Component::Terminate() {
    Guard_Void([&] { TBase_Component::Terminate(); });
    const tUEC Done = Code(Device_Success);
    delete this;
    return Done;
}

tUEC TDevice_Component::Connect(std::vector<TComponent*>& Peers, TComponent* Component) {
    if (Component == nullptr) return Code(_Description.Invalid_Component);
    if (_Description.Peers == tPeers::Single) Peers.clear();
    return Peer_List::Add(Peers, Component, _Description.Peers != tPeers::Many,
                          Code(Device_Success), Code(_Description.Invalid_Component));
}

tUEC TDevice_Component::Disconnect(std::vector<TComponent*>& Peers, TComponent* Component) {
    return Peer_List::Remove_First(Peers, Component, Code(Device_Success),
                                   Code(_Description.Component_Not_Found));
}

tUEC TDevice_Component::Connect_Input(TComponent* Component) {
    return Guard(Code(_Description.Invalid_Component), [&] { return Connect(_Inputs, Component); });
}
tUEC TDevice_Component::Connect_Output(TComponent* Component) {
    return Guard(Code(_Description.Invalid_Component),
                 [&] { return Connect(_Outputs, Component); });
}
tUEC TDevice_Component::Disconnect_Input(TComponent* Component) {
    return Disconnect(_Inputs, Component);
}
tUEC TDevice_Component::Disconnect_Output(TComponent* Component) {
    return Disconnect(_Outputs, Component);
}
TComponent* TDevice_Component::Input_Component(int32_t Index) {
    return Peer_List::At(_Inputs, Index);
}
TComponent* TDevice_Component::Output_Component(int32_t Index) {
    return Peer_List::At(_Outputs, Index);
}

void TDevice_Component::Set_Profiling(bool _On, bool) { _Profiling = _On; }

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
    if (TMaster_Clock* Clock = _UI->Clock()) Clock->Block(this, Latency);
}

void TDevice_Component::Write_To(const std::vector<TComponent*>& Peers, int64_t Address,
                                 int32_t Value, int32_t Size, int32_t IO_Type) {
    for (TComponent* C : Peers)
        Guard_Void([&] { C->Write(Address, Value, Size, IO_Type); });
}

void TDevice_Component::Answer_Read(int64_t Address, int32_t Value, int32_t Size, int32_t IO_Type) {
    const std::vector<TComponent*> Outputs = _Outputs, Inputs = _Inputs;
    Write_To(Outputs, Address, Value, Size, IO_Type);
    Write_To(Inputs, Address, Value, Size, IO_Type);
}

void TDevice_Component::Send_To_Peers(int64_t Address, int32_t Value, int32_t Size,
                                      int32_t IO_Type) {
    const std::vector<TComponent*> Inputs = _Inputs, Outputs = _Outputs;
    Write_To(Inputs, Address, Value, Size, IO_Type);
    Write_To(Outputs, Address, Value, Size, IO_Type);
}
