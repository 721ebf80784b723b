/*
 * Passes one mute and one enable switch on to a list of members. The group's own flags lead: a
 * target takes them over on joining, and each later change is stored first and then handed to the
 * members. Members that are CCObjects are held by one reference per list entry, dropped on removal
 * or with the group.
 */
#include "core/audio/CDAudioInterruptTargetGroup.h"

#include <algorithm>

namespace {

constexpr size_t kInitialCapacity = 32;

void retainMember(CDAudioInterruptProtocol* member)
{
    // The protocol itself has no reference counting, so the cast crosses over to CCObject. A
    // member of another kind is stored without a reference and must outlive its membership.
    if (auto* object = dynamic_cast<CCObject*>(member)) object->retain();
}

void releaseMember(CDAudioInterruptProtocol* member)
{
    if (auto* object = dynamic_cast<CCObject*>(member)) object->release();
}

}  // namespace

CDAudioInterruptTargetGroup::~CDAudioInterruptTargetGroup()
{
    for (CDAudioInterruptProtocol* member : children_) releaseMember(member);
}

bool CDAudioInterruptTargetGroup::init()
{
    mute_ = false;
    enabled_ = true;
    children_.reserve(kInitialCapacity);
    return true;
}

void CDAudioInterruptTargetGroup::addAudioInterruptTarget(CDAudioInterruptProtocol* interruptibleTarget)
{
    if (!interruptibleTarget) return;
    interruptibleTarget->setMute(mute_);
    interruptibleTarget->setEnabled(enabled_);
    retainMember(interruptibleTarget);
    children_.push_back(interruptibleTarget);
}

void CDAudioInterruptTargetGroup::removeAudioInterruptTarget(CDAudioInterruptProtocol* interruptibleTarget)
{
    const auto found = std::find(children_.begin(), children_.end(), interruptibleTarget);
    if (found == children_.end()) return;
    // Just the first entry goes, so a target added twice remains a member with its second
    // reference.
    children_.erase(found);
    releaseMember(interruptibleTarget);
}

void CDAudioInterruptTargetGroup::setMute(bool muteValue)
{
    if (muteValue == mute_) return;
    mute_ = muteValue;
    // The loop walks a copy, so a member that adds or removes targets from within its setMute()
    // does not invalidate the iterators.
    const std::vector<CDAudioInterruptProtocol*> members = children_;
    for (CDAudioInterruptProtocol* member : members) member->setMute(muteValue);
}

void CDAudioInterruptTargetGroup::setEnabled(bool enabledValue)
{
    if (enabledValue == enabled_) return;
    enabled_ = enabledValue;
    const std::vector<CDAudioInterruptProtocol*> members = children_;
    for (CDAudioInterruptProtocol* member : members) member->setEnabled(enabledValue);
}
