#pragma once

#include <string>

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;

// The words players may not use ("ban_words.xml"), longest first. Inputs holding one are refused,
// shown texts get them masked with asterisks.
class BanWordCache : public CCObject, public MICanLoad
{
public:
    static BanWordCache* sharedBanWordCache();
    static void purgeSharedBanWordCache();

    // 0, logged as "ban_word failed to init", when the file is missing or not XML (the words
    // stay) or a "ban_word" lacks "text" (the words before it stay). Empty words are left out:
    // they would match every empty token.
    int load() override;
    void unload() override;
    // CCStrings in descending byte length, a later word of the file first among equals; empty
    // from the start, null after unload.
    virtual CCArray* getWords() { return m_words; }

    // The text with every counting match masked byte for byte by "*", in an autoreleased string
    // (valid until the end of the frame). Tokens are the pieces between single spaces; a word of
    // plain ASCII counts only as a whole token, any other word anywhere inside one.
    const char* filter(const char* text);
    // Whether filter would mask anything.
    bool containsBanWord(const char* text);

protected:
    BanWordCache();
    ~BanWordCache() override;

private:
    // Masks the counting matches in the token; true when there was one. Stops at the first when
    // asked to.
    bool mask(std::string* token, bool stopAtFirst);

    CCArray* m_words;
};
