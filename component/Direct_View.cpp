/*
 * Implements both sides of the direct-view handshake: Ask_Direct_View asks a peer through
 * Support_Feature and Examine and normalises its answer, and Direct_View_Request_Of recognises
 * such a request among Examine's arguments.
 */
#include "component/Direct_View.h"

bool Ask_Direct_View(TComponent* Peer, int64_t Address, tDirect_View& View) {
    View.Access = tDirect_Access::Bus;
    View.Bytes = nullptr;
    View.Changes = nullptr;
    if (Peer == nullptr || View.Length <= 0 || !Peer->Support_Feature(Feature_Direct_View))
        return false;
    int32_t Size = Direct_View_Request;
    if (Peer->Examine(Address, Size, &View, true).Code != 0 || View.Changes == nullptr) {
        View.Access = tDirect_Access::Bus;
        return false;
    }
    // A readable answer without bytes cannot be used directly, so it falls back to Bus.
    if ((View.Access == tDirect_Access::Read_Only || View.Access == tDirect_Access::Read_Write) &&
        View.Bytes == nullptr)
        View.Access = tDirect_Access::Bus;
    return true;
}

tDirect_View* Direct_View_Request_Of(int32_t Size, void* Buffer, bool Memory) {
    if (Size != Direct_View_Request || !Memory || Buffer == nullptr) return nullptr;
    auto* View = static_cast<tDirect_View*>(Buffer);
    if (View->Record_Size != int32_t(sizeof(tDirect_View))) return nullptr;
    return View;
}
