#pragma once

#include "model/mail/Mail.h"

class CombatResult;

// A battle report.
class MailCombatResult : public Mail
{
public:
    MailCombatResult() = default;
    ~MailCombatResult() override;

    virtual CombatResult* getCombatResult() const { return m_combatResult; }

protected:
    // The report, replacing the old one.
    bool readBody(MISocketBuffer* buffer) override;

private:
    CombatResult* m_combatResult = nullptr;
};
