#pragma once

// The one shared instance of a data cache: created empty on first use, alive until purged (the
// process end, or a test putting things back). The cache makes this class its friend.
template <class Cache>
class SharedDataCache
{
public:
    static Cache* get()
    {
        if (s_instance == nullptr) s_instance = new Cache();
        return s_instance;
    }

    static void purge()
    {
        if (s_instance == nullptr) return;
        s_instance->release();
        s_instance = nullptr;
    }

private:
    static inline Cache* s_instance = nullptr;
};
