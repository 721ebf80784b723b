/*
 * Checks a growable stack of matrices, looking directly at its fields after pushes and pops. The
 * fixture initializes the stack before each test and releases it afterwards. Matrices carry their
 * number as an x translation, so a comparison shows which one sits in a slot. While the stack
 * holds items, top must point at the last one inside the current storage, and it is null when
 * there are none.
 */
#include <gtest/gtest.h>

#include "core/math/km_mat4_stack.h"
#include "support/MatrixExpect.h"

namespace {

kmMat4 numbered(int n)
{
    kmMat4 m;
    kmMat4Translation(&m, static_cast<float>(n), 0, 0);
    return m;
}

class km_mat4_stackTest : public testing::Test
{
protected:
    void SetUp() override { km_mat4_stack_initialize(&stack); }
    void TearDown() override { km_mat4_stack_release(&stack); }

    void pushNumbered(int count)
    {
        for (int i = 0; i < count; ++i) {
            // The matrix goes out of scope after each pass, so the stack must keep a copy rather
            // than the pointer.
            const kmMat4 m = numbered(i);
            km_mat4_stack_push(&stack, &m);
        }
    }

    km_mat4_stack stack{};
};

TEST_F(km_mat4_stackTest, StartsEmptyWithRoomFor30)
{
    EXPECT_EQ(stack.capacity, 30);
    EXPECT_EQ(stack.item_count, 0);
    EXPECT_EQ(stack.top, nullptr);
    EXPECT_NE(stack.stack, nullptr);
}

TEST_F(km_mat4_stackTest, GrowsBy50AsSoonAsItFillsUp)
{
    pushNumbered(29);
    EXPECT_EQ(stack.item_count, 29);
    EXPECT_EQ(stack.capacity, 30);
    // top refers to the last used slot, index item_count - 1, not to the next free one.
    EXPECT_EQ(stack.top, &stack.stack[28]);

    const kmMat4 last = numbered(29);
    km_mat4_stack_push(&stack, &last);
    EXPECT_EQ(stack.item_count, 30);
    // Growth happens on the push that fills slot 30, not on the one after it: 30 + 50 = 80. The
    // storage may move then, so top has to be set again and pointers held from earlier become
    // invalid.
    EXPECT_EQ(stack.capacity, 80);
    EXPECT_EQ(stack.top, &stack.stack[29]);
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(mat4Near(stack.stack[i], numbered(i), 0)) << "matrix " << i;
}

TEST_F(km_mat4_stackTest, PushingTheTopOntoAFillingStackCopiesIt)
{
    // The item lives inside the storage that the push replaces.
    pushNumbered(29);
    km_mat4_stack_push(&stack, stack.top);
    EXPECT_EQ(stack.capacity, 80);
    EXPECT_TRUE(mat4Near(*stack.top, numbered(28), 0));
    EXPECT_TRUE(mat4Near(stack.stack[28], numbered(28), 0));
}

TEST_F(km_mat4_stackTest, PopMovesTopDownAndNeverShrinks)
{
    // One item more than the first capacity, so the pop goes back to 30 items while the grown
    // capacity of 80 remains.
    pushNumbered(31);
    km_mat4_stack_pop(&stack);
    EXPECT_EQ(stack.item_count, 30);
    EXPECT_EQ(stack.capacity, 80);
    EXPECT_EQ(stack.top, &stack.stack[29]);
    EXPECT_TRUE(mat4Near(*stack.top, numbered(29), 0));

    // Popped slots are reused by the next push.
    const kmMat4 m = numbered(100);
    km_mat4_stack_push(&stack, &m);
    EXPECT_EQ(stack.item_count, 31);
    EXPECT_TRUE(mat4Near(stack.stack[30], m, 0));
}

TEST_F(km_mat4_stackTest, PoppingPastTheBottomIsHarmless)
{
    pushNumbered(1);
    km_mat4_stack_pop(&stack);
    EXPECT_EQ(stack.item_count, 0);
    EXPECT_EQ(stack.top, nullptr);

    // This pop finds no items; the count must stay at 0 rather than turn negative, or the next
    // push would use a wrong slot.
    km_mat4_stack_pop(&stack);
    EXPECT_EQ(stack.item_count, 0);
    EXPECT_EQ(stack.top, nullptr);

    // Still usable afterwards.
    pushNumbered(1);
    EXPECT_EQ(stack.item_count, 1);
    EXPECT_EQ(stack.top, &stack.stack[0]);
}

TEST_F(km_mat4_stackTest, ReleaseFreesTheStorage)
{
    pushNumbered(3);
    // The fixture releases the stack again after this test, so release must also accept one that
    // is already released.
    km_mat4_stack_release(&stack);
    EXPECT_EQ(stack.top, nullptr);
    EXPECT_EQ(stack.stack, nullptr);
    EXPECT_EQ(stack.capacity, 0);
}

}  // namespace
