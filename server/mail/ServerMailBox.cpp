#include "mail/ServerMailBox.h"

#include <algorithm>

namespace {

void noteRemoved(ServerMailBox::Unsaved& unsaved, int64_t id)
{
    unsaved.removed.insert(id);
    unsaved.changed.erase(id);
}

}  // namespace

ServerMailBox::Mail& ServerMailBox::add(Mail mail)
{
    const int32_t box = mail.box;
    const auto inBox = [box](const Mail& m) { return m.box == box; };
    if (box != kSavedBox && static_cast<size_t>(std::count_if(mails.begin(), mails.end(), inBox)) >= kMailsKept) {
        auto leaving = std::find_if(mails.begin(), mails.end(), [box](const Mail& m) { return m.box == box && m.read; });
        if (leaving == mails.end()) leaving = std::find_if(mails.begin(), mails.end(), inBox);
        noteRemoved(unsaved, leaving->id);
        mails.erase(leaving);
    }
    mail.id = ++lastMailId;
    unsaved.changed.insert(mail.id);
    mails.push_back(std::move(mail));
    return mails.back();
}

void ServerMailBox::removeIf(const std::function<bool(const Mail&)>& remove)
{
    std::erase_if(mails, [&](const Mail& mail) {
        if (!remove(mail)) return false;
        noteRemoved(unsaved, mail.id);
        return true;
    });
}
