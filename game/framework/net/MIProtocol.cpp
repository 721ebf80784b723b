#include "framework/net/MIProtocol.h"

#include "core/CCLog.h"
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
    // Only requests are encoded, and a request has its send buffer from construction.
    m_sendBuffer->writeInt32(m_code);
}

void MIProtocol::decode()
{
    MISocketBuffer* buffer = m_receiveBuffer;
    if (m_kind == kRequest) {
        if (m_local) {
            m_result = 0;
        } else {
            m_result = buffer->readInt32();
            if (m_result != 0) {
                m_errorCode = buffer->readInt32();
                if (!buffer->isOverrun()) onFailure();
                if (buffer->isOverrun()) markMalformed();
                return;
            }
        }
    } else if (m_kind == kPush) {
        // A push has no result word: it succeeds unless its fields run past the payload.
        m_result = 0;
    }
    onSuccess();
    if (buffer != nullptr && buffer->isOverrun()) markMalformed();
}

void MIProtocol::markMalformed()
{
    // Subclasses read into locals and apply nothing once the buffer ran out; the screens see a
    // failure, never a success built from missing fields.
    CCLog("protocol %d: reply shorter than its fields", m_code);
    m_result = kMalformedResult;
    m_errorCode = kMalformedError;
}

void MIProtocol::setReceiveBuffer(MISocketBuffer* buffer)
{
    if (buffer != nullptr) buffer->retain();
    if (m_receiveBuffer != nullptr) m_receiveBuffer->release();
    m_receiveBuffer = buffer;
}

MIProtocol* MIProtocol::createNotify(MISocketBuffer* buffer, MINotifyProtocolHeaderDecoder* decoder)
{
    if (decoder == nullptr) return nullptr;
    const int32_t code = buffer->readInt32();
    if (buffer->isOverrun()) return nullptr;
    return decoder->createNotify(code, buffer);
}
