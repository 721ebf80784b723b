#include "platform/linux/CCFrameWork.h"

#include <algorithm>

void CCFrameWork::presented(int64_t began, int64_t ended)
{
    if (open_) {
        // A clock set back between the two presents reads as no work rather than as negative work.
        last_ = std::max<int64_t>(0, began - opened_ - waited_);
        ++count_;
    }
    open_ = true;
    opened_ = ended;
    waited_ = 0;
}

void CCFrameWork::reset()
{
    *this = CCFrameWork();
}
