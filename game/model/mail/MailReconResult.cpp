/*
 * Reads a scout report from the mail's detail; one that fails to read is released, and the report
 * already held stays.
 */
#include "model/mail/MailReconResult.h"

#include "model/ModelRead.h"
#include "model/mail/ReconResult.h"

MailReconResult::~MailReconResult()
{
    if (m_reconResult != nullptr) m_reconResult->release();
}

bool MailReconResult::readBody(MISocketBuffer* buffer)
{
    ReconResult* result = ReconResult::create();
    const bool read = result->readFromBuffer(buffer);
    if (read) assignRetained(m_reconResult, result);
    result->release();
    return read;
}
