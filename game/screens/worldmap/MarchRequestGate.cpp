#include "screens/worldmap/MarchRequestGate.h"

#include "screens/common/ScreenActions.h"

bool MarchRequestGate::send(MIProtocol* request)
{
    if (request == nullptr) return false;
    if (isBusy()) {
        request->release();
        return false;
    }
    m_pending = request;
    ScreenActions::send(request);
    return true;
}

bool MarchRequestGate::isBusy() const
{
    // The socket and its events hold a request until its reply has been handled; once only the
    // gate holds it, it was answered or dropped with the connection.
    return m_pending != nullptr && m_pending->retainCount() > 1;
}

bool MarchRequestGate::settle(MIProtocol* reply)
{
    if (reply == nullptr || reply != m_pending.get()) return false;
    m_pending = nullptr;
    return true;
}
