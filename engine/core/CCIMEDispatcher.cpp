/*
 * Keeps the list of registered delegates and a pointer to the one that has the keyboard. Delegates
 * enter and leave the list through their own constructor and destructor, and the keyboard moves
 * between them only after the delegates concerned have agreed. Typed text and deletions go to the
 * current delegate, while keyboard movements go through one shared walk over the list.
 */
#include "core/CCIMEDispatcher.h"

#include <algorithm>
#include <vector>

#include "core/CCIMEDelegate.h"

struct CCIMEDispatcher::Impl
{
    std::vector<CCIMEDelegate*> delegates;
    CCIMEDelegate* current = nullptr;

    bool contains(CCIMEDelegate* delegate) const
    {
        return std::find(delegates.begin(), delegates.end(), delegate) != delegates.end();
    }

    // A callback may create or destroy delegates, so walk a snapshot and skip the ones that
    // are gone by the time their turn comes.
    void notifyAll(void (CCIMEDelegate::*notify)(CCKeyboardNotificationInfo&),
                   CCKeyboardNotificationInfo& info)
    {
        const std::vector<CCIMEDelegate*> snapshot = delegates;
        for (CCIMEDelegate* delegate : snapshot) {
            if (contains(delegate)) (delegate->*notify)(info);
        }
    }
};

CCIMEDispatcher::CCIMEDispatcher() : m_pImpl(new Impl()) {}

CCIMEDispatcher::~CCIMEDispatcher()
{
    delete m_pImpl;
}

CCIMEDispatcher* CCIMEDispatcher::sharedDispatcher()
{
    static CCIMEDispatcher instance;
    return &instance;
}

void CCIMEDispatcher::addDelegate(CCIMEDelegate* delegate)
{
    if (!delegate || m_pImpl->contains(delegate)) return;
    m_pImpl->delegates.push_back(delegate);
}

void CCIMEDispatcher::removeDelegate(CCIMEDelegate* delegate)
{
    auto it = std::find(m_pImpl->delegates.begin(), m_pImpl->delegates.end(), delegate);
    if (it == m_pImpl->delegates.end()) return;
    m_pImpl->delegates.erase(it);
    // The delegate's destructor calls this method, so a pointer left here would send the next
    // typed text to a destroyed object.
    if (m_pImpl->current == delegate) m_pImpl->current = nullptr;
}

bool CCIMEDispatcher::attachDelegateWithIME(CCIMEDelegate* delegate)
{
    if (!delegate || !m_pImpl->contains(delegate)) return false;
    if (CCIMEDelegate* old = m_pImpl->current) {
        // Both sides are asked before anything changes, so a refusal by either leaves the keyboard
        // where it was. A delegate that already has the keyboard takes this path too: it is told
        // of a detach and then of an attach.
        if (!old->canDetachWithIME() || !delegate->canAttachWithIME()) return false;
        // Cleared before the callback, so a detach request made from inside it finds no holder and
        // returns false.
        m_pImpl->current = nullptr;
        old->didDetachWithIME();
    } else if (!delegate->canAttachWithIME()) {
        return false;
    }
    m_pImpl->current = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool CCIMEDispatcher::detachDelegateWithIME(CCIMEDelegate* delegate)
{
    // Only the holder can give the keyboard up. The base class answers false to canDetachWithIME,
    // so a subclass that doesn't override it keeps the keyboard until it is removed.
    if (!delegate || delegate != m_pImpl->current || !delegate->canDetachWithIME()) return false;
    m_pImpl->current = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void CCIMEDispatcher::dispatchInsertText(const char* text, int length)
{
    if (!text || length <= 0 || !m_pImpl->current) return;
    m_pImpl->current->insertText(text, length);
}

void CCIMEDispatcher::dispatchDeleteBackward()
{
    if (m_pImpl->current) m_pImpl->current->deleteBackward();
}

void CCIMEDispatcher::dispatchKeyboardWillShow(CCKeyboardNotificationInfo& info)
{
    m_pImpl->notifyAll(&CCIMEDelegate::keyboardWillShow, info);
}

void CCIMEDispatcher::dispatchKeyboardDidShow(CCKeyboardNotificationInfo& info)
{
    m_pImpl->notifyAll(&CCIMEDelegate::keyboardDidShow, info);
}

void CCIMEDispatcher::dispatchKeyboardWillHide(CCKeyboardNotificationInfo& info)
{
    m_pImpl->notifyAll(&CCIMEDelegate::keyboardWillHide, info);
}

void CCIMEDispatcher::dispatchKeyboardDidHide(CCKeyboardNotificationInfo& info)
{
    m_pImpl->notifyAll(&CCIMEDelegate::keyboardDidHide, info);
}
