/*
 * Holds one list entry and keeps its two texts alive from construction to destruction; a null text
 * is allowed and simply not counted.
 */
#include "screens/start/CheckFileData.h"

#include "core/CCString.h"

CheckFileData::CheckFileData(CCString* filePathName, int32_t length, CCString* md5)
    : m_filePathName(filePathName), m_length(length), m_md5(md5)
{
    if (m_filePathName != nullptr) m_filePathName->retain();
    if (m_md5 != nullptr) m_md5->retain();
}

CheckFileData::~CheckFileData()
{
    if (m_filePathName != nullptr) m_filePathName->release();
    if (m_md5 != nullptr) m_md5->release();
}
