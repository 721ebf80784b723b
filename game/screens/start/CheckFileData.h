#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCString;

// One entry of the resource list: a file's path relative to the data root, its length in bytes
// and its MD5 as 32 lower-case hexadecimal digits.
class CheckFileData : public CCObject
{
public:
    // Retains both texts.
    CheckFileData(CCString* filePathName, int32_t length, CCString* md5);
    ~CheckFileData() override;
    CheckFileData(const CheckFileData&) = delete;
    CheckFileData& operator=(const CheckFileData&) = delete;

    CCString* getFilePathName() const { return m_filePathName; }
    int32_t getLength() const { return m_length; }
    CCString* getMd5() const { return m_md5; }

private:
    CCString* m_filePathName;
    int32_t m_length;
    CCString* m_md5;
};
