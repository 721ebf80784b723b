/*
 * Checks the 4x4 matrix functions, the vector functions that apply them, and the conversion of a
 * 2D affine transform to a 4x4 matrix. Matrices are column-major, so element (row, column) is
 * mat[row + 4 * column] and the translation sits at 12 to 14. Products are compared with a plain
 * loop, and projections and views by sending known points through them. Output matrices are often
 * filled with other values beforehand, so an entry left unwritten, or one written by a call that
 * fails, is noticed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/math/CGAffineToGL.h"
#include "core/math/kmMat4.h"
#include "core/math/kmVec3.h"
#include "core/math/kmVec4.h"
#include "support/MatrixExpect.h"

namespace {

// Column j of a x b = sum over k of column k of a times b[4 j + k], in that order.
kmMat4 referenceProduct(const kmMat4& a, const kmMat4& b)
{
    kmMat4 out{};
    for (int j = 0; j < 4; ++j) {
        for (int r = 0; r < 4; ++r) {
            float sum = a.mat[r] * b.mat[4 * j];
            for (int k = 1; k < 4; ++k) sum = sum + a.mat[r + 4 * k] * b.mat[4 * j + k];
            out.mat[r + 4 * j] = sum;
        }
    }
    return out;
}

// Two unrelated, non-symmetric matrices, so swapped operands or a transposed result change the
// product. Both must stay invertible, because the inverse test uses them.
const kmMat4 kA = makeMat4({1.5f, -2, 0.25f, 0, 3, 4, -1, 0.5f, 0, 7, 2, -3, 9, -8, 0.125f, 1});
const kmMat4 kB = makeMat4({0.5f, 1, -1, 2, -4, 0, 3, 1, 2, 2, 0.75f, -0.5f, 1, 3, -6, 1});

// Input and output are the same vector, so the function must read all components before it writes
// any. The result is already divided by w.
kmVec3 transform(const kmMat4& m, float x, float y, float z)
{
    kmVec3 v{x, y, z};
    kmVec3TransformCoord(&v, &v, &m);
    return v;
}

void expectVec3Near(const kmVec3& v, float x, float y, float z, float tol = 1e-5f)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

TEST(kmMat4Test, IdentityAssignAndTranslation)
{
    // Starting from kA means that entries the identity does not write would keep wrong values.
    kmMat4 m = kA;
    EXPECT_EQ(kmMat4Identity(&m), &m);
    EXPECT_TRUE(mat4Near(m, makeMat4({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), 0));

    EXPECT_EQ(kmMat4Assign(&m, &kA), &m);
    EXPECT_TRUE(mat4Near(m, kA, 0));

    kmMat4Translation(&m, 1, 2, 3);
    EXPECT_TRUE(mat4Near(m, makeMat4({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}), 0));
}

TEST(kmMat4Test, MultiplyMatchesThePlainProductEvenWhenAliased)
{
    const kmMat4 expected = referenceProduct(kA, kB);

    kmMat4 separate;
    EXPECT_EQ(kmMat4Multiply(&separate, &kA, &kB), &separate);
    EXPECT_TRUE(mat4Near(separate, expected, 0));

    kmMat4 a = kA;
    kmMat4 b = kB;
    // The output is in turn the left operand, the right operand and both at once. A multiply that
    // wrote results while still reading its inputs would fail here.
    kmMat4Multiply(&a, &a, &b);
    EXPECT_TRUE(mat4Near(a, expected, 0));

    // The previous call overwrote a with the product, so it has to be restored before b is tested
    // as the output.
    a = kA;
    kmMat4Multiply(&b, &a, &b);
    EXPECT_TRUE(mat4Near(b, expected, 0));

    kmMat4 square = kA;
    kmMat4Multiply(&square, &square, &square);
    EXPECT_TRUE(mat4Near(square, referenceProduct(kA, kA), 0));

    // The kernel takes its operands the other way round.
    float out[16];
    kmMat4MultiplyNEON(kB.mat, kA.mat, out);
    EXPECT_TRUE(mat4Near(makeMat4({out[0], out[1], out[2], out[3], out[4], out[5], out[6], out[7], out[8],
                                   out[9], out[10], out[11], out[12], out[13], out[14], out[15]}),
                         expected, 0));
}

TEST(kmMat4Test, MultiplyAppliesTheRightOperandFirst)
{
    kmMat4 t1, t2, product;
    kmMat4Translation(&t1, 1, 2, 3);
    kmMat4Translation(&t2, 4, 5, 6);
    kmMat4Multiply(&product, &t1, &t2);
    EXPECT_EQ(product.mat[12], 5.0f);
    EXPECT_EQ(product.mat[13], 7.0f);
    EXPECT_EQ(product.mat[14], 9.0f);

    // translate x scale: the point is scaled, then moved.
    const kmMat4 scale = makeMat4({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
    kmMat4Multiply(&product, &t1, &scale);
    // (1, 1, 1) is scaled to (2, 2, 2) and then moved by (1, 2, 3), giving (3, 4, 5).
    expectVec3Near(transform(product, 1, 1, 1), 3, 4, 5);
    kmMat4Multiply(&product, &scale, &t1);
    // Now the move comes first: (2, 3, 4) is doubled to (4, 6, 8).
    expectVec3Near(transform(product, 1, 1, 1), 4, 6, 8);
}

TEST(kmMat4Test, InverseUsesFullPivoting)
{
    // Zero on the diagonal in rows 1 and 2: only row and column swaps find the pivots.
    kmMat4 m{};
    // The matrix halves three axes and exchanges axes 1 and 2, so its inverse doubles them and
    // exchanges the same two. Powers of two keep the arithmetic exact, which is why tolerance 0
    // works below.
    m.mat[0 + 4 * 0] = 0.5f;
    m.mat[1 + 4 * 2] = 0.5f;
    m.mat[2 + 4 * 1] = 0.5f;
    m.mat[3 + 4 * 3] = 1.0f;

    kmMat4 expected{};
    expected.mat[0 + 4 * 0] = 2.0f;
    expected.mat[1 + 4 * 2] = 2.0f;
    expected.mat[2 + 4 * 1] = 2.0f;
    expected.mat[3 + 4 * 3] = 1.0f;

    kmMat4 inv;
    ASSERT_EQ(kmMat4Inverse(&inv, &m), &inv);
    EXPECT_TRUE(mat4Near(inv, expected, 0));

    for (const kmMat4* source : {&kA, &kB}) {
        ASSERT_NE(kmMat4Inverse(&inv, source), nullptr);
        kmMat4 product;
        kmMat4Multiply(&product, source, &inv);
        EXPECT_TRUE(mat4Near(product, identityMat4(), 1e-4f));
        kmMat4Multiply(&product, &inv, source);
        EXPECT_TRUE(mat4Near(product, identityMat4(), 1e-4f));
    }

    // In place.
    kmMat4 self = kA;
    // Inverting in place must give the same values as inverting into a separate matrix.
    ASSERT_NE(kmMat4Inverse(&self, &self), nullptr);
    kmMat4Inverse(&inv, &kA);
    EXPECT_TRUE(mat4Near(self, inv, 0));
}

TEST(kmMat4Test, InverseOfSingularMatrixIsNullAndLeavesOutAlone)
{
    kmMat4 zeroRow = kA;
    // Row 2 is spread over the four columns, hence the step of 4 through the array.
    for (int c = 0; c < 4; ++c) zeroRow.mat[2 + 4 * c] = 0.0f;

    // Row 0 is half of row 1; elimination cancels it to an exact zero.
    kmMat4 dependentRows = identityMat4();
    dependentRows.mat[0 + 4 * 0] = 1.0f;
    dependentRows.mat[0 + 4 * 1] = 2.0f;
    dependentRows.mat[1 + 4 * 0] = 2.0f;
    dependentRows.mat[1 + 4 * 1] = 4.0f;

    const kmMat4 zero{};
    const kmMat4* singular[] = {&zeroRow, &dependentRows, &zero};
    for (const kmMat4* m : singular) {
        // Holding kB beforehand reveals a partial write: the function has to find out that no
        // pivot is left before it touches the output.
        kmMat4 out = kB;
        EXPECT_EQ(kmMat4Inverse(&out, m), nullptr);
        EXPECT_TRUE(mat4Near(out, kB, 0));
    }
}

TEST(kmMat4Test, OrthographicProjectionMapsTheBoxOntoClipSpace)
{
    kmMat4 m;
    EXPECT_EQ(kmMat4OrthographicProjection(&m, 0, 480, 0, 320, -1024, 1024), &m);
    expectVec3Near(transform(m, 480, 320, 0), 1, 1, 0);
    expectVec3Near(transform(m, 0, 0, 0), -1, -1, 0);
    // The view looks down negative z, so the near distance of -1024 lies at z = +1024 and maps to
    // -1; the far distance of 1024 lies at z = -1024 and maps to 1.
    expectVec3Near(transform(m, 240, 160, 1024), 0, 0, -1);
    expectVec3Near(transform(m, 240, 160, -1024), 0, 0, 1);
}

TEST(kmMat4Test, PerspectiveProjection)
{
    kmMat4 m;
    ASSERT_EQ(kmMat4PerspectiveProjection(&m, 60, 1.5f, 0.5f, 1500), &m);
    // The field of view is the full vertical angle in degrees, so half of it, 30, enters the
    // tangent. The cotangent is about 1.732, and dividing by the aspect of 1.5 gives about 1.155
    // for x.
    const float cot = 1.0f / std::tan(30.0f * 0.017453f);
    EXPECT_NEAR(m.mat[0], cot / 1.5f, 1e-5f);
    EXPECT_NEAR(m.mat[5], cot, 1e-5f);
    // These two entries make w equal to -z, so the later division by w shrinks distant points.
    EXPECT_EQ(m.mat[11], -1.0f);
    EXPECT_EQ(m.mat[15], 0.0f);
    // The near plane maps to z = -1 and the far plane to z = 1.
    expectVec3Near(transform(m, 0, 0, -0.5f), 0, 0, -1);
    // The values here are around 1500, where float rounding is coarser, so the tolerance is wider.
    expectVec3Near(transform(m, 0, 0, -1500), 0, 0, 1, 1e-4f);

    struct Case
    {
        float fovY, aspect, zNear, zFar;
    };
    // Each row would lead to a division by zero: no depth between the planes, a zero angle, or a
    // zero aspect. The function reports this with null and leaves the output as it was.
    const Case refused[] = {{60, 1.5f, 10, 10}, {0, 1.5f, 0.5f, 1500}, {60, 0, 0.5f, 1500}};
    for (const Case& c : refused) {
        kmMat4 out = kA;
        EXPECT_EQ(kmMat4PerspectiveProjection(&out, c.fovY, c.aspect, c.zNear, c.zFar), nullptr);
        EXPECT_TRUE(mat4Near(out, kA, 0));
    }
}

TEST(kmMat4Test, LookAtMovesTheEyeToTheOriginLookingDownNegativeZ)
{
    const kmVec3 up{0, 1, 0};
    const kmVec3 center{0, 0, 0};

    kmMat4 m;
    const kmVec3 front{0, 0, 5};
    EXPECT_EQ(kmMat4LookAt(&m, &front, &center, &up), &m);
    // The eye is 5 units in front of the origin, so the origin ends up at z = -5 in view space.
    expectVec3Near(transform(m, 0, 0, 0), 0, 0, -5);
    expectVec3Near(transform(m, 1, 2, 0), 1, 2, -5);

    // From +x, world +z is on the viewer's left; the up vector need not be unit length.
    const kmVec3 side{10, 0, 0};
    const kmVec3 longUp{0, 3, 0};
    kmMat4LookAt(&m, &side, &center, &longUp);
    expectVec3Near(transform(m, 0, 0, 0), 0, 0, -10);
    expectVec3Near(transform(m, 0, 0, 1), -1, 0, -10);
    // One unit of world y stays one unit although the up vector has length 3, so its length does
    // not leak into the result.
    expectVec3Near(transform(m, 0, 1, 0), 0, 1, -10);
}

TEST(kmMat4Test, VectorOperations)
{
    kmVec3 v;
    EXPECT_EQ(kmVec3Fill(&v, 3, 4, 12), &v);
    // 9 + 16 + 144 = 169, whose root is 13.
    EXPECT_FLOAT_EQ(kmVec3Length(&v), 13.0f);

    kmVec3 n;
    kmVec3Normalize(&n, &v);
    expectVec3Near(n, 3.0f / 13, 4.0f / 13, 12.0f / 13);

    kmVec3 copy{};
    EXPECT_EQ(kmVec3Assign(&copy, &v), &copy);
    expectVec3Near(copy, 3, 4, 12, 0);
    EXPECT_EQ(kmVec3Assign(&copy, &copy), &copy);
    expectVec3Near(copy, 3, 4, 12, 0);

    const kmVec3 x{1, 0, 0}, y{0, 1, 0};
    kmVec3 c;
    kmVec3Cross(&c, &x, &y);
    expectVec3Near(c, 0, 0, 1, 0);
    const kmVec3 a{1, 2, 3}, b{4, 5, 6};
    kmVec3Cross(&c, &a, &b);
    // 2 * 6 - 3 * 5 = -3, 3 * 4 - 1 * 6 = 6 and 1 * 5 - 2 * 4 = -3.
    expectVec3Near(c, -3, 6, -3, 0);

    kmVec3Subtract(&c, &a, &b);
    expectVec3Near(c, -3, -3, -3, 0);

    // By the identity a point is itself; with w != 1 the result is divided by w.
    expectVec3Near(transform(identityMat4(), 7, -8, 9), 7, -8, 9, 0);
    kmMat4 halfW = identityMat4();
    // w comes out as 0.5, so (1, 2, 3) doubles to (2, 4, 6).
    halfW.mat[15] = 0.5f;
    expectVec3Near(transform(halfW, 1, 2, 3), 2, 4, 6, 0);

    kmMat4 t;
    kmMat4Translation(&t, 10, 20, 30);
    kmVec4 p;
    kmVec4Fill(&p, 1, 2, 3, 1);
    // Source and destination are the same vector here too. The translation column is multiplied by
    // w, so it counts fully with w = 1 and not at all with w = 0.
    kmVec4Transform(&p, &p, &t);
    EXPECT_EQ(p.x, 11.0f);
    EXPECT_EQ(p.y, 22.0f);
    EXPECT_EQ(p.z, 33.0f);
    EXPECT_EQ(p.w, 1.0f);
    // A direction (w = 0) is not moved.
    kmVec4Fill(&p, 1, 2, 3, 0);
    kmVec4Transform(&p, &p, &t);
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.w, 0.0f);
}

TEST(kmMat4Test, AffineToGLKeepsThe2DMappingAndPassesZThrough)
{
    const CCAffineTransform t = CCAffineTransformMake(1, 2, 3, 4, 5, 6);
    kmMat4 m = kA;
    EXPECT_EQ(CGAffineToGL(&t, &m), &m);
    // a and b fill the start of column 0, c and d that of column 1, and the translation goes to 12
    // and 13. The remaining entries are those of the identity.
    EXPECT_TRUE(mat4Near(m, makeMat4({1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1}), 0));

    const CCPoint p = CCPointApplyAffineTransform(CCPoint(-2, 7), t);
    // Both routes give x = -2 + 21 + 5 = 24 and y = -4 + 28 + 6 = 30, and the z of 9 comes through
    // unchanged.
    expectVec3Near(transform(m, -2, 7, 9), p.x, p.y, 9, 0);
}

}  // namespace
