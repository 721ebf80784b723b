/*
 * Checks the MD5 class against known digests, with the text fed whole and in pieces, and md5OfFile
 * on files found through the resource folders. The same digests of "abc" and of the empty text
 * serve both tests, which ties the file path to the plain one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/MD5.h"
#include "framework/MIUtils.h"
#include "game/framework/FrameworkTestSupport.h"

namespace {

std::string digestOf(const std::string& text, size_t piece)
{
    MD5 md5;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // The last piece is cut to what is left. An empty text makes no update call at all, and piece
    // must not be 0 or the loop would not end.
    for (size_t at = 0; at < text.size(); at += piece) md5.update(bytes + at, std::min(piece, text.size() - at));
    return md5.hexdigest();
}

TEST(MD5Test, DigestsOfTheReferenceSuiteWholeAndInPieces)
{
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) {
        SCOPED_TRACE(text);
        // Pieces that cross the 64-byte blocks at every offset give the same digest.
        for (size_t piece : {size_t{1}, size_t{7}, size_t{63}, size_t{64}, size_t{1000}}) {
            EXPECT_EQ(digestOf(text, piece), digest) << piece;
        }
    }
    MD5 md5;
    md5.update(reinterpret_cast<const unsigned char*>("abc"), 3);
    const std::string first = md5.hexdigest();
    md5.update(reinterpret_cast<const unsigned char*>("more"), 4);
    // Asking for the digest closes it: bytes added later do not change the result.
    EXPECT_EQ(md5.hexdigest(), first);
}

TEST(MD5Test, TheDigestOfAFileFoundThroughTheSearchPaths)
{
    GameFolders folders;
    folders.resources.write("res_list.xml", "abc");
    // The caller owns the returned object, hence the unique_ptr.
    std::unique_ptr<MD5> digest(md5OfFile("res_list.xml"));
    ASSERT_NE(digest, nullptr);
    EXPECT_EQ(digest->hexdigest(), "900150983cd24fb0d6963f7d28e17f72");
    folders.resources.write("empty.xml", "");
    std::unique_ptr<MD5> empty(md5OfFile("empty.xml"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->hexdigest(), "d41d8cd98f00b204e9800998ecf8427e");
    // A file that cannot be found gives null, while an empty file gives the digest of no bytes.
    EXPECT_EQ(md5OfFile("missing.xml"), nullptr);
    EXPECT_EQ(md5OfFile(nullptr), nullptr);
}

}  // namespace
