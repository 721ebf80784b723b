#pragma once

#include "core/math/CCGeometry.h"
#include "framework/MIUtils.h"
#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

// What the report bodies of the mails share: the mail they show, held while they live, and the
// font, a fraction of the initial height. A body's destructor is defined where its mail's class
// is complete.
template <typename Mail>
class MailBodySprite : public MINode
{
public:
    Mail* getMail() const { return m_mail; }

protected:
    // The body made with new, given its mail and font, sized and placed by a rectangle of fractions
    // of the parent but not added to it, and initialised. Autoreleased.
    template <typename Body>
    static Body* place(Body* body, Mail* mail, const CCRect& rect, float fontFraction, CCNode* parent)
    {
        body->m_mail = mail;
        body->m_fontFraction = fontFraction;
        coverRelativeRect(body, rect, parent);
        body->init();
        body->autorelease();
        return body;
    }

    Retained<Mail> m_mail;
    float m_fontFraction = 0;
};
