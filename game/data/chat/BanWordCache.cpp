/*
 * Keeps the banned words sorted by length and uses them to mask or detect words in chat text.
 * filter and containsBanWord split the text at spaces in the same way and share mask, so they
 * agree on what counts as a match. The masking works on bytes, not characters.
 */
#include "data/chat/BanWordCache.h"

#include <tinyxml.h>

#include <cstring>
#include <string>

#include "core/CCString.h"
#include "data/DataDocumentSource.h"
#include "data/RecordReader.h"
#include "framework/MIUtils.h"

namespace {

BanWordCache* s_shared = nullptr;

constexpr const char* kLogText = "ban_word";

bool isPlainAscii(const std::string& word)
{
    for (unsigned char byte : word) {
        if (byte >= 0x80) return false;
    }
    return true;
}

}  // namespace

BanWordCache* BanWordCache::sharedBanWordCache()
{
    if (s_shared == nullptr) s_shared = new BanWordCache();
    return s_shared;
}

void BanWordCache::purgeSharedBanWordCache()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

BanWordCache::BanWordCache() : m_words(RecordReader::newArray()) {}

BanWordCache::~BanWordCache()
{
    unload();
}

int BanWordCache::load()
{
    auto document = DataDocumentSource::readDocument("ban_words.xml");
    const TiXmlElement* root = DataDocumentSource::root(document);
    if (root == nullptr) return RecordReader::failed(kLogText);
    unload();
    m_words = RecordReader::newArray();
    for (const TiXmlElement* child = root->FirstChildElement("ban_word"); child != nullptr;
         child = child->NextSiblingElement("ban_word")) {
        const char* text = child->Attribute("text");
        if (text == nullptr) return RecordReader::failed(kLogText);
        const size_t length = std::strlen(text);
        if (length == 0) continue;
        unsigned int at = 0;
        // Stops at the first word that is not longer: with lengths 5, 3, 3 held, a new word of 3
        // goes in at index 1. The order lets mask cover a long word before a shorter one that
        // begins it.
        while (at < m_words->count() && static_cast<CCString*>(m_words->objectAtIndex(at))->length() > length)
            ++at;
        auto* word = new CCString(text);
        m_words->insertObject(word, at);
        word->release();
    }
    return 1;
}

void BanWordCache::unload()
{
    RecordReader::drop(&m_words);
}

bool BanWordCache::mask(std::string* token, bool stopAtFirst)
{
    // After unload there are no words, so nothing is masked or found.
    if (m_words == nullptr) return false;
    bool masked = false;
    const size_t length = token->size();
    for (size_t at = 0; at < length; ++at) {
        // Bytes masked by an earlier match are not tried as the start of another.
        if ((*token)[at] == '*') continue;
        for (unsigned int i = 0; i < m_words->count(); ++i) {
            const std::string& word = static_cast<CCString*>(m_words->objectAtIndex(i))->m_sString;
            if (word.size() > length - at || token->compare(at, word.size(), word) != 0) continue;
            // The ASCII word "bad" masks the token "bad" but not "badge".
            if (isPlainAscii(word) && word.size() != length) continue;
            if (stopAtFirst) return true;
            // One asterisk replaces each byte, so the token keeps its size and length stays right
            // for the rest of the loop.
            token->replace(at, word.size(), word.size(), '*');
            masked = true;
        }
    }
    return masked;
}

const char* BanWordCache::filter(const char* text)
{
    if (text == nullptr) return "";
    std::string result;
    bool firstToken = true;
    // The token is a copy because mask changes it in place.
    for (std::string token : splitString(text, " ")) {
        mask(&token, false);
        if (!firstToken) result += ' ';
        result += token;
        firstToken = false;
    }
    return CCString::create(result)->getCString();
}

bool BanWordCache::containsBanWord(const char* text)
{
    if (text == nullptr) return false;
    for (std::string token : splitString(text, " ")) {
        if (mask(&token, true)) return true;
    }
    return false;
}
