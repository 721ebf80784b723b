#include "framework/net/MIProtocol.h"

#include "framework/net/MINotifyProtocolHeaderDecoder.h"
#include "framework/net/MISocketBuffer.h"

namespace {
constexpr int32_t kRequestBufferSize = 1024;
}

MIProtocol::MIProtocol(int32_t kind) : m_kind(kind)
{
    if (kind == kRequest) m_sendBuffer = new MISocketBuffer(kRequestBufferSize);
}

MIProtocol::~MIProtocol()
{
    if (m_sendBuffer != nullptr) m_sendBuffer->release();
    if (m_receiveBuffer != nullptr) m_receiveBuffer->release();
}

void MIProtocol::encode()
{
    if (m_sendBuffer != nullptr) m_sendBuffer->writeInt32(m_code);
}

void MIProtocol::setReceiveBuffer(MISocketBuffer* buffer)
{
    if (buffer != nullptr) buffer->retain();
    if (m_receiveBuffer != nullptr) m_receiveBuffer->release();
    m_receiveBuffer = buffer;
}

MIProtocol* MIProtocol::createNotify(MISocketBuffer* buffer, MINotifyProtocolHeaderDecoder* decoder)
{
    if (decoder == nullptr || buffer == nullptr) return nullptr;
    const int32_t code = buffer->readInt32();
    if (buffer->isOverrun()) return nullptr;
    return decoder->createNotify(code, buffer);
}
