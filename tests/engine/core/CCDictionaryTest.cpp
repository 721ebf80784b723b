/*
 * Checks the retained-object dictionary from outside: what it stores under string or integer keys,
 * in which order it iterates, and which references it holds. Most tests insert the fixture's
 * objects and read back retain counts, so a reference leaked or dropped too early shows as a wrong
 * number. Where destruction itself matters, heap objects that bump a counter are used instead.
 * Dictionaries from create() are left to the autorelease pool, while those from new or copy() are
 * released by the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CountedObject.h"
#include "engine.h"

namespace {

// The keys in iteration order.
std::vector<std::string> keys(CCDictionary* dictionary)
{
    // Useful for string-keyed dictionaries only: under integer keys getStrKey() gives an empty
    // string for each element.
    std::vector<std::string> result;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(dictionary, element)
    {
        result.push_back(element->getStrKey());
    }
    return result;
}

class CCDictionaryTest : public PoolTest
{
protected:
    // Each starts with a retain count of 1 that stands for the fixture, so 2 means a dictionary
    // holds it too and 1 means it has been let go. They are members, not heap allocations, so a
    // test must not release that last reference.
    CCObject a, b, c, d;
};

TEST_F(CCDictionaryTest, IteratesInInsertionOrderAndReplacedKeysMoveToTheEnd)
{
    CCDictionary* dictionary = CCDictionary::create();
    dictionary->setObject(&a, "b");
    dictionary->setObject(&b, "a");
    dictionary->setObject(&c, "c");
    EXPECT_EQ(keys(dictionary), (std::vector<std::string>{"b", "a", "c"}));

    // Replacing acts as a removal followed by an append: "b" goes from first to last, a falls back
    // to 1, d rises to 2 and the count stays 3.
    dictionary->setObject(&d, "b");
    EXPECT_EQ(keys(dictionary), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(dictionary->objectForKey("b"), &d);
    EXPECT_EQ(a.retainCount(), 1u);
    EXPECT_EQ(d.retainCount(), 2u);
    EXPECT_EQ(dictionary->count(), 3u);
}

TEST_F(CCDictionaryTest, SettingTheSameObjectAgainChangesNothing)
{
    CCDictionary* dictionary = CCDictionary::create();
    dictionary->setObject(&a, "x");
    dictionary->setObject(&b, "y");
    // Unlike a real replacement, this must neither retain a a second time nor move "x" behind "y".
    dictionary->setObject(&a, "x");
    EXPECT_EQ(a.retainCount(), 2u);
    EXPECT_EQ(keys(dictionary), (std::vector<std::string>{"x", "y"}));
}

TEST_F(CCDictionaryTest, ReplacingAValueThatOwnsTheNewOne)
{
    std::atomic<int> destroyed{0};
    auto* inner = new CountedObject(destroyed);
    auto* outer = new CCArray();
    outer->addObject(inner);
    // inner goes from 1 to 2 when the array takes it, and back to 1 here.
    inner->release();
    CCDictionary* dictionary = CCDictionary::create();
    dictionary->setObject(outer, "k");
    outer->release();  // the dictionary holds the only reference to outer, outer the only one to inner

    // The new value has to be retained before the old one is released. Letting go of outer
    // destroys the array, which releases inner: with the retain first, inner goes 1, 2, 1; the
    // other way round it would reach 0 and be stored already destroyed.
    dictionary->setObject(inner, "k");
    EXPECT_EQ(dictionary->objectForKey("k"), inner);
    EXPECT_EQ(inner->retainCount(), 1u);
    EXPECT_EQ(destroyed, 0);
    // The counter lives on this stack: the dictionary goes before it does.
    drain();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(CCDictionaryTest, LookupsOnAnEmptyOrMissingKey)
{
    CCDictionary* dictionary = CCDictionary::create();
    EXPECT_EQ(dictionary->count(), 0u);
    EXPECT_EQ(dictionary->objectForKey("x"), nullptr);
    EXPECT_EQ(dictionary->objectForKey(1), nullptr);
    dictionary->removeObjectForKey("x");
    dictionary->removeObjectForKey(1);
    // Lookups and removals of either kind leave the key kind open, so the string keys set below
    // are still accepted.
    EXPECT_EQ(dictionary->m_eDictType, CCDictionary::kCCDictUnknown);

    // A missing key gives an empty string object, not null, so callers may use the result
    // unchecked.
    const CCString* value = dictionary->valueForKey("x");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->length(), 0u);

    dictionary->setObject(CCInteger::create(4), "n");
    dictionary->setObject(CCString::create("text"), "s");
    EXPECT_EQ(dictionary->valueForKey("n")->length(), 0u);  // not a string
    EXPECT_STREQ(dictionary->valueForKey("s")->getCString(), "text");
    EXPECT_EQ(dictionary->objectForKey("S"), nullptr);  // case-sensitive
}

// Texture-cache keys are full paths and can be longer than 256 characters.
TEST_F(CCDictionaryTest, LongKeysAreKeptWhole)
{
    const std::string prefix(300, '/');
    const std::string first = "first" + prefix;
    const std::string second = "second" + prefix;  // the same last 256 characters as first
    CCDictionary* dictionary = CCDictionary::create();
    dictionary->setObject(&a, first);
    dictionary->setObject(&b, second);
    EXPECT_EQ(dictionary->count(), 2u);
    EXPECT_EQ(dictionary->objectForKey(first), &a);
    EXPECT_EQ(dictionary->objectForKey(second), &b);
    // 256 slashes are the tail that both keys share; a dictionary that kept only the last 256
    // characters would find an entry here.
    EXPECT_EQ(dictionary->objectForKey(prefix.substr(0, 256)), nullptr);
    EXPECT_EQ(keys(dictionary), (std::vector<std::string>{first, second}));

    dictionary->removeObjectForKey(first);
    EXPECT_EQ(dictionary->objectForKey(first), nullptr);
    EXPECT_EQ(dictionary->objectForKey(second), &b);
    EXPECT_EQ(a.retainCount(), 1u);
}

TEST_F(CCDictionaryTest, IntegerKeys)
{
    CCDictionary* dictionary = CCDictionary::create();
    dictionary->setObject(&a, 7);
    // Negative numbers and zero are ordinary keys; neither marks an absent one.
    dictionary->setObject(&b, -1);
    dictionary->setObject(&c, 0);
    EXPECT_EQ(dictionary->m_eDictType, CCDictionary::kCCDictInt);
    EXPECT_EQ(dictionary->objectForKey(-1), &b);
    EXPECT_EQ(dictionary->objectForKey(0), &c);
    EXPECT_EQ(dictionary->objectForKey(8), nullptr);

    std::vector<int> order;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(dictionary, element)
    {
        order.push_back(element->getIntKey());
        EXPECT_STREQ(element->getStrKey(), "");
    }
    EXPECT_EQ(order, (std::vector<int>{7, -1, 0}));

    dictionary->removeObjectForKey(7);
    EXPECT_EQ(dictionary->objectForKey(7), nullptr);
    EXPECT_EQ(a.retainCount(), 1u);
}

TEST_F(CCDictionaryTest, RemovingKeepsTheKeyKindAndReleasesValues)
{
    CCDictionary* dictionary = CCDictionary::create();
    for (auto [object, key] : {std::pair{&a, "a"}, std::pair{&b, "b"}, std::pair{&c, "c"}}) {
        dictionary->setObject(object, key);
    }
    // "z" was never set and is passed over; the nullptr ends the argument list.
    dictionary->removeObjectsForKeys(CCArray::create(CCString::create("a"), CCString::create("z"), nullptr));
    EXPECT_EQ(keys(dictionary), (std::vector<std::string>{"b", "c"}));
    dictionary->removeObjectForElement(nullptr);
    dictionary->removeAllObjects();
    EXPECT_EQ(dictionary->count(), 0u);
    EXPECT_EQ(dictionary->m_pElements, nullptr);
    // An emptied dictionary stays string-keyed, unlike a new one, whose kind is unknown.
    EXPECT_EQ(dictionary->m_eDictType, CCDictionary::kCCDictStr);
    for (CCObject* object : {&a, &b, &c}) EXPECT_EQ(object->retainCount(), 1u);
}

TEST_F(CCDictionaryTest, TheLoopBodyMayRemoveTheCurrentElement)
{
    CCDictionary* dictionary = CCDictionary::create();
    for (auto [object, key] : {std::pair{&a, "a"}, std::pair{&b, "b"}, std::pair{&c, "c"}}) {
        dictionary->setObject(object, key);
    }
    std::vector<std::string> visited;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(dictionary, element)
    {
        visited.push_back(element->getStrKey());
        // Removing the current element is allowed only because the loop does not need it to reach
        // the next one. The key was copied into visited first, so the comparison does not touch
        // the element afterwards.
        if (visited.back() != "c") dictionary->removeObjectForElement(element);
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(keys(dictionary), (std::vector<std::string>{"c"}));

    // A null dictionary gives no iterations.
    CCDictionary* none = nullptr;
    CCDICT_FOREACH(none, element)
    {
        ADD_FAILURE();
    }
}

TEST_F(CCDictionaryTest, DestroyingTheDictionaryReleasesItsValues)
{
    std::atomic<int> destroyed{0};
    auto* dictionary = new CCDictionary();
    for (int key = 0; key < 40; ++key) {  // enough to grow the bucket table
        auto* object = new CountedObject(destroyed);
        dictionary->setObject(object, key);
        // Leaves the dictionary as sole owner, so its destruction must bring the counter to
        // exactly 40.
        object->release();
    }
    EXPECT_EQ(dictionary->count(), 40u);
    dictionary->release();
    EXPECT_EQ(destroyed, 40);
}

TEST_F(CCDictionaryTest, DeepCopyKeepsKeysOrderAndKind)
{
    CCDictionary* source = CCDictionary::create();
    source->setObject(CCString::create("1"), "one");
    source->setObject(CCString::create("2"), "two");
    auto* copy = static_cast<CCDictionary*>(source->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_EQ(keys(copy), (std::vector<std::string>{"one", "two"}));
    // The copy is deep: its values are equal but separate objects, each held by the copy alone.
    EXPECT_NE(copy->objectForKey("one"), source->objectForKey("one"));
    EXPECT_TRUE(copy->objectForKey("one")->isEqual(source->objectForKey("one")));
    EXPECT_EQ(copy->objectForKey("one")->retainCount(), 1u);
    copy->release();

    CCDictionary* numbers = CCDictionary::create();
    numbers->setObject(CCString::create("x"), 5);
    copy = static_cast<CCDictionary*>(numbers->copy());
    EXPECT_EQ(copy->m_eDictType, CCDictionary::kCCDictInt);
    EXPECT_TRUE(copy->objectForKey(5)->isEqual(numbers->objectForKey(5)));
    copy->release();

    copy = static_cast<CCDictionary*>(CCDictionary::create()->copy());
    EXPECT_EQ(copy->count(), 0u);
    EXPECT_EQ(copy->m_eDictType, CCDictionary::kCCDictUnknown);
    copy->release();
}

TEST_F(CCDictionaryTest, CopyOfADictionaryHoldingAnUncopyableValueFails)
{
    CCDictionary* source = CCDictionary::create();
    source->setObject(CCString::create("1"), "one");
    source->setObject(&a, "plain");
    // One value that cannot be copied makes the whole copy null instead of partial. The count of 2
    // below is the fixture plus source, so the failed attempt left no reference behind.
    EXPECT_EQ(source->copy(), nullptr);
    EXPECT_EQ(a.retainCount(), 2u);
}

}  // namespace
