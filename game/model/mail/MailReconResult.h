#pragma once

#include "model/mail/Mail.h"

class ReconResult;

// A scout report.
class MailReconResult : public Mail
{
public:
    MailReconResult() = default;
    ~MailReconResult() override;

    virtual ReconResult* getReconResult() const { return m_reconResult; }

protected:
    // The report, replacing the old one.
    bool readBody(MISocketBuffer* buffer) override;

private:
    ReconResult* m_reconResult = nullptr;
};
