/*
 * Pins down the engine's rotation, vector, object-transform and random-number behaviour with
 * GoogleTest cases, many driven by tables of inputs and expected results. Rotations are judged by
 * how they move vectors, through two helpers in the anonymous namespace that return an assertion
 * result with the mismatch in its message. The transform tests each build a fresh in-memory
 * runtime, create objects in its world and compare world poses with the same helpers. The random
 * tests use fixed seeds, so their draws repeat from run to run.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

using engine::Quat;
using engine::Vec3;

namespace {

::testing::AssertionResult near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    // The tolerance is an absolute distance, not a per-component or relative one. A NaN distance
    // compares false and so ends in the failure branch.
    if (engine::distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z
                                         << "), expected (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

// q and -q are the same rotation, so rotations are compared by what they do to the axes.
::testing::AssertionResult sameRotation(Quat a, Quat b, float tolerance = 1e-4f) {
    // A rotation is fixed by where it sends the three axes, so agreement on all of them means
    // agreement on any vector.
    for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) {
        // The axes have unit length, so for small errors the tolerance is roughly an angle in
        // radians.
        auto r = near(a.rotate(axis), b.rotate(axis), tolerance);
        if (!r) return r << " rotating (" << axis.x << ", " << axis.y << ", " << axis.z << ")";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

// Quat ------------------------------------------------------------------------

TEST(Quat, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 400, 0}, {0, 40, 0}},
        {{0, 0, -720}, {0, 0, 0}},
        {{-45, 180, 0}, {315, 180, 0}},
        {{270, 0, 0}, {270, 0, 0}},
        {{89.5f, 30, 20}, {89.5f, 30, 20}},  // close to straight up, still outside the lock
        {{-60, 359, 1}, {300, 359, 1}},
        // Pitch past vertical reads back as the same rotation the other way round.
        {{100, 0, 0}, {80, 180, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler " << c.in.x << " " << c.in.y << " " << c.in.z);
        Vec3 e = Quat::fromEuler(c.in).euler();
        // An angle a hair under 360 is the same as 0; accept either.
        auto same = [](float got, float want) {
            // The wrap-around needs both angles within 0 to 360. Got 359.999 and want 0 give d =
            // 359.999, and 360 - d = 0.001 passes. A d above 360 would make the second value
            // negative and pass too, so the range checks below are needed alongside this one.
            float d = std::fabs(got - want);
            return std::fmin(d, 360.0f - d) < 2e-3f;
        };
        EXPECT_TRUE(same(e.x, c.out.x)) << "pitch " << e.x;
        EXPECT_TRUE(same(e.y, c.out.y)) << "yaw " << e.y;
        EXPECT_TRUE(same(e.z, c.out.z)) << "roll " << e.z;
        for (float a : {e.x, e.y, e.z}) {
            // Negative zero satisfies this check because -0.0f equals 0.0f, which is why the sign
            // bit is tested separately.
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
            // "-0" would show up in script output.
            EXPECT_FALSE(std::signbit(a)) << a;
        }
    }
}

TEST(Quat, PitchNearVerticalReadsBackAsTheSameRotation) {
    // At ±90 pitch, yaw and roll turn about the same axis; the read-back folds
    // them into yaw, so only the rotation itself can be compared.
    struct Case {
        Vec3 in;
        float pitch;      // expected read-back pitch
        float tolerance;  // slightly off vertical snaps to vertical
    };
    const Case cases[] = {
        {{90, 45, 0}, 90, 1e-4f},  {{90, 0, 45}, 90, 1e-4f},    {{90, 30, 20}, 90, 1e-4f},
        {{-90, 30, 20}, 270, 1e-4f}, {{89.9f, 30, 20}, 90, 5e-3f}, {{-89.9f, 30, 20}, 270, 5e-3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler " << c.in.x << " " << c.in.y << " " << c.in.z);
        Quat q = Quat::fromEuler(c.in);
        // With pitch 90 roll works against yaw, so {90, 30, 20} is the same rotation as {90, 10,
        // 0}. With pitch -90 they add up, so {-90, 30, 20} matches {-90, 50, 0}.
        Vec3 e = q.euler();
        ASSERT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z));
        // For the 89.9 and -89.9 rows this holds only if the read-back snaps to vertical, since
        // the input itself is 0.1 degrees away.
        EXPECT_NEAR(e.x, c.pitch, 1e-3f);
        // Snapping by 0.1 degrees moves an axis by about 0.0017, which is over the usual 1e-4 but
        // inside the 5e-3 those rows allow.
        EXPECT_TRUE(sameRotation(Quat::fromEuler(e), q, c.tolerance));
    }
}

TEST(Quat, EulerAnglesTurnAxesLeftHandedWithYUp) {
    // Left-handed, Y up, Z forward. Each row: angles, vector in, vector out.
    struct Case {
        const char* what;
        Vec3 euler, in, out;
    };
    const Case cases[] = {
        {"yaw 90 turns forward to +x", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {"yaw 90 turns right to -z", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {"yaw -90 turns forward to -x", {0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
        {"pitch 90 tips forward down", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {"roll 90 turns right to up", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {"yaw 180 turns forward back", {0, 180, 0}, {0, 0, 1}, {0, 0, -1}},
        {"up stays up under yaw", {0, 37, 0}, {0, 1, 0}, {0, 1, 0}},
        // Order: roll (Z) first, then pitch (X), then yaw (Y). Each row below
        // gives a different answer if two of the turns are swapped.
        {"pitch before yaw", {90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
        {"roll before pitch", {90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
        {"roll before yaw", {0, 90, 90}, {0, 1, 0}, {0, 0, 1}},
    };
    // Tracing "pitch before yaw": pitch takes (0, 0, 1) to (0, -1, 0), which yaw leaves alone.
    // With yaw first the vector would become (1, 0, 0), and pitch would leave it there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(near(Quat::fromEuler(c.euler).rotate(c.in), c.out));
    }
}

TEST(Quat, ProductAppliesTheRightHandSideFirst) {
    Quat yaw = Quat::fromEuler({0, 90, 0});
    Quat pitch = Quat::fromEuler({90, 0, 0});
    Vec3 fwd{0, 0, 1};
    EXPECT_TRUE(near((yaw * pitch).rotate(fwd), yaw.rotate(pitch.rotate(fwd))));
    EXPECT_TRUE(near((pitch * yaw).rotate(fwd), pitch.rotate(yaw.rotate(fwd))));
    // Ties the product to the Euler order: yaw stands on the left because pitch is applied before
    // it.
    EXPECT_TRUE(sameRotation(yaw * pitch, Quat::fromEuler({90, 90, 0})));
}

TEST(Quat, InverseUndoesTheRotation) {
    Quat q = Quat::fromEuler({25, -70, 130});
    Vec3 v{0.3f, -2, 5};
    EXPECT_TRUE(near(q.inverse().rotate(q.rotate(v)), v));
    // A default-constructed Quat serves as the identity here.
    EXPECT_TRUE(sameRotation(q * q.inverse(), Quat{}));
}

TEST(Quat, RotationKeepsLength) {
    Quat q = Quat::fromEuler({33, 211, -17});
    Vec3 v{3, -4, 12};
    // The input has length sqrt(9 + 16 + 144) = 13.
    EXPECT_NEAR(q.rotate(v).length(), 13.0f, 1e-4f);
}

TEST(Quat, NormalizedHasUnitLengthAndKeepsTheRotation) {
    Quat q = Quat::fromEuler({20, 50, 80});
    // Scaling all four components by 3 makes the squared length 9 without changing which rotation
    // the direction of the quaternion stands for.
    Quat scaled{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
    Quat n = scaled.normalized();
    EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z + n.w * n.w, 1.0f, 1e-5f);
    EXPECT_TRUE(sameRotation(n, q));
    // A zero quaternion has no direction; it falls back to no rotation.
    EXPECT_EQ((Quat{0, 0, 0, 0}.normalized()), Quat{});
}

TEST(Quat, LookRotationTurnsForwardOntoTheDirectionAndKeepsUpRight) {
    // Several directions are not unit length, so results are compared with the normalized
    // direction. {0, 0, -3} also covers a full half turn away from forward.
    for (Vec3 dir : {Vec3{0, 0, 1}, Vec3{1, 0, 0}, Vec3{0, 0, -3}, Vec3{-1, 0.5f, 2}, Vec3{0.3f, -0.2f, -1}}) {
        Quat q = Quat::lookRotation(dir);
        EXPECT_TRUE(near(q.rotate({0, 0, 1}), dir.normalized()));
        // A level right axis alone would also be true of an upside-down pose; the check on the up
        // axis below rules that out.
        EXPECT_NEAR(q.rotate({1, 0, 0}).y, 0, 1e-5f) << "no roll";
        EXPECT_GT(q.rotate({0, 1, 0}).y, 0);
    }
    // Looking straight up leaves no unique heading, so only the forward axis is checked.
    EXPECT_TRUE(near(Quat::lookRotation({0, 1, 0}).rotate({0, 0, 1}), {0, 1, 0})) << "straight up";
    EXPECT_TRUE(sameRotation(Quat::lookRotation({}), Quat{}));
}

TEST(Vec3, RotateTowardsTurnsByAtMostTheStepAndKeepsLength) {
    const float quarter = 3.14159265f / 2;
    Vec3 from{0, 0, 2};
    // The step is in radians. An eighth of a turn from (0, 0, 2) gives 2 * cos 45 = sqrt(2) on
    // both x and z.
    EXPECT_TRUE(near(engine::rotateTowards(from, {1, 0, 0}, quarter / 2), Vec3{std::sqrt(2.f), 0, std::sqrt(2.f)}));
    // The target's length of 5 is ignored: the result keeps the length 2 of the start vector.
    EXPECT_TRUE(near(engine::rotateTowards(from, {5, 0, 0}, 10), Vec3{2, 0, 0})) << "a large step lands on the target";
    // Opposite vectors define no single plane to turn in, so the checks cover length and z but not
    // which side the result passes.
    Vec3 halfTurn = engine::rotateTowards(from, {0, 0, -1}, quarter);
    EXPECT_NEAR(halfTurn.length(), 2, 1e-5f);
    EXPECT_NEAR(halfTurn.z, 0, 1e-5f) << "opposite directions still turn";
}

TEST(Quat, AngleAxisIgnoresTheAxisLength) {
    EXPECT_TRUE(sameRotation(Quat::angleAxis(90, {0, 5, 0}), Quat::fromEuler({0, 90, 0})));
    // A zero axis gives exactly the identity, compared component by component rather than by
    // effect.
    EXPECT_EQ(Quat::angleAxis(90, {0, 0, 0}), Quat{});
}

TEST(Quat, SlerpTurnsEvenlyTheShortWayAndClampsItsShare) {
    Quat from = Quat::fromEuler({0, 0, 0}), to = Quat::fromEuler({0, 90, 0});
    EXPECT_TRUE(sameRotation(Quat::slerp(from, to, 0.5f), Quat::fromEuler({0, 45, 0})));
    EXPECT_TRUE(sameRotation(Quat::slerp(from, to, 0.25f), Quat::fromEuler({0, 22.5f, 0})));
    EXPECT_TRUE(sameRotation(Quat::slerp(from, to, 2), to));
    EXPECT_TRUE(sameRotation(Quat::slerp(from, to, -1), from));
    // Without a sign flip, the halfway point towards -q would be a yaw of -135 instead of 45.
    Quat negated{-to.x, -to.y, -to.z, -to.w};
    EXPECT_TRUE(sameRotation(Quat::slerp(from, negated, 0.5f), Quat::fromEuler({0, 45, 0})))
        << "the same target written as -q must not turn the long way round";
    // Equal endpoints have no angle between them, a case where the plain slerp formula divides by
    // zero.
    EXPECT_TRUE(sameRotation(Quat::slerp(to, to, 0.3f), to));
}

// Object transforms -------------------------------------------------------------

namespace {

struct Scene {
    engine::Runtime rt{engine::SettingsStore::inMemory()};
    // Must stay declared after rt: members are initialised in declaration order, and this
    // reference is obtained from the runtime.
    engine::World& w = rt.world();
};

}  // namespace

TEST(ObjectTransform, ChildPoseComesFromParentRotationScaleAndPosition) {
    Scene s;
    auto* parent = s.w.createObject("Parent");
    parent->setLocalPosition({10, 0, 0});
    parent->setLocalRotation(Quat::fromEuler({0, 90, 0}));
    parent->setLocalScale({2, 2, 2});
    auto* child = s.w.createObject("Child", parent);
    child->setLocalPosition({0, 0, 1});
    child->setLocalRotation(Quat::fromEuler({0, 90, 0}));

    // One unit forward, doubled, then turned to +x.
    EXPECT_TRUE(near(child->position(), {12, 0, 0}));
    // World rotation combines both yaws, 90 + 90 = 180; the parent's scale plays no part in it.
    EXPECT_TRUE(sameRotation(child->rotation(), Quat::fromEuler({0, 180, 0})));
    EXPECT_TRUE(near(child->forward(), {0, 0, -1}));
    EXPECT_EQ(child->path(), "Parent/Child");
}

TEST(ObjectTransform, WorldPoseSettersRoundTripUnderAParentChain) {
    Scene s;
    auto* root = s.w.createObject("Root");
    root->setLocalPosition({1, 2, 3});
    root->setLocalRotation(Quat::fromEuler({10, 40, -20}));
    // Uneven scale under rotated parents means the position setter has to undo scale and rotation
    // in the right order to land on the target.
    root->setLocalScale({2, 0.5f, 3});
    auto* mid = s.w.createObject("Mid", root);
    mid->setLocalPosition({-4, 1, 0.5f});
    mid->setLocalRotation(Quat::fromEuler({0, -75, 15}));
    auto* leaf = s.w.createObject("Leaf", mid);

    const Vec3 positions[] = {{0, 0, 0}, {5, -3, 8}, {-100, 0.25f, 42}};
    for (Vec3 p : positions) {
        leaf->setPosition(p);
        // Looser than the default because rounding errors grow with the coordinates, which reach
        // 100 here.
        EXPECT_TRUE(near(leaf->position(), p, 1e-3f));
    }
    const Vec3 angles[] = {{0, 0, 0}, {30, 200, 10}, {-80, 15, 300}};
    for (Vec3 a : angles) {
        // The angles are world angles, so the leaf's local rotation has to cancel those of both
        // ancestors.
        leaf->setEulerAngles(a);
        EXPECT_TRUE(sameRotation(leaf->rotation(), Quat::fromEuler(a)));
    }
}

TEST(ObjectTransform, SetParentKeepsTheWorldPose) {
    Scene s;
    auto* holder = s.w.createObject("Holder");
    holder->setLocalPosition({5, 1, -2});
    holder->setLocalRotation(Quat::fromEuler({0, 120, 30}));
    holder->setLocalScale({2, 2, 2});
    auto* item = s.w.createObject("Item");
    item->setLocalPosition({1, 2, 3});
    item->setLocalRotation(Quat::fromEuler({15, 45, 0}));
    // World pose is captured before reparenting, since the item's local values change with its
    // parent.
    const Vec3 pos = item->position();
    const Quat rot = item->rotation();

    item->setParent(holder);
    EXPECT_EQ(item->parent(), holder);
    ASSERT_EQ(holder->children().size(), 1u);
    EXPECT_TRUE(near(item->position(), pos, 1e-4f));
    EXPECT_TRUE(sameRotation(item->rotation(), rot));
    // The local values must have changed to make up for the parent.
    EXPECT_FALSE(near(item->localPosition(), pos, 1e-2f));

    // Moving the parent now carries the child along.
    holder->setLocalPosition(holder->localPosition() + Vec3{0, 10, 0});
    EXPECT_TRUE(near(item->position(), pos + Vec3{0, 10, 0}, 1e-4f));

    Vec3 moved = item->position();
    // A null parent detaches the item. It is then a root, so its local position must equal its
    // world position.
    item->setParent(nullptr);
    EXPECT_EQ(item->parent(), nullptr);
    EXPECT_TRUE(holder->children().empty());
    EXPECT_TRUE(near(item->position(), moved, 1e-4f));
    EXPECT_TRUE(near(item->localPosition(), moved, 1e-4f));
    EXPECT_TRUE(sameRotation(item->rotation(), rot));
}

// Random ------------------------------------------------------------------------

TEST(Random, SameSeedGivesTheSameSequence) {
    engine::Random a(42), b(42), other(43);
    bool anyDiffers = false;
    for (int i = 0; i < 200; ++i) {
        // Drawn once and kept, because another call would advance this generator past its twin.
        int x = a.range(0, 1000000);
        ASSERT_EQ(x, b.range(0, 1000000)) << "draw " << i;
        // Short-circuiting stops drawing from the third generator once a difference has been seen,
        // which is harmless as its later values are not used.
        anyDiffers = anyDiffers || x != other.range(0, 1000000);
    }
    EXPECT_TRUE(anyDiffers) << "a different seed should give a different sequence";

    // Reseeding starts the sequence over.
    engine::Random c(7);
    std::vector<float> first;
    for (int i = 0; i < 10; ++i) first.push_back(c.value());
    c.reseed(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(c.value(), first[i]);
}

TEST(Random, RangesStayWithinBoundsAndReachTheEnds) {
    struct Case {
        int lo, hi;       // draws with range(lo, hi)
        int min, max;     // smallest and largest possible result
        bool inclusive;   // drawn with rangeInclusive(lo, hi) instead
    };
    const Case cases[] = {
        {0, 3, 0, 2, false},  {-5, -2, -5, -3, false}, {10, 11, 10, 10, false},
        {1, 6, 1, 6, true},   {-2, 2, -2, 2, true},    {4, 4, 4, 4, true},
    };
    engine::Random r(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.inclusive ? "rangeInclusive(" : "range(") << c.lo << ", " << c.hi
                                          << ")");
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = c.inclusive ? r.rangeInclusive(c.lo, c.hi) : r.range(c.lo, c.hi);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
            seen.insert(v);
        }
        // For {-5, -2} the exclusive range gives -5 to -3, so -3 - -5 + 1 = 3 distinct values are
        // expected. The widest row has six, so 2000 draws leave practically no chance of missing
        // one.
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min + 1) << "every value should turn up";
    }
}

TEST(Random, EmptyRangesGiveTheLowerBound) {
    engine::Random r(5);
    // The upper bound is exclusive, so equal bounds are already empty here, while the inclusive
    // form needs hi below lo.
    EXPECT_EQ(r.range(7, 7), 7);
    EXPECT_EQ(r.range(7, 3), 7);
    EXPECT_EQ(r.rangeInclusive(9, 8), 9);
}

TEST(Random, FullIntRangeDoesNotOverflow) {
    engine::Random r(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 100; ++i) {
        // The span INT_MAX - INT_MIN is 4294967295, which does not fit in a 32-bit int, so
        // computing it in int would overflow.
        int v = r.range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatsStayWithinTheirRange) {
    engine::Random r(11);
    // Each starts at the opposite end so that the first draw replaces it.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 10000; ++i) {
        float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::fmin(lowest, v);
        highest = std::fmax(highest, v);
        // The float literals select the floating-point overload; integer arguments would draw
        // whole numbers. Both ends are accepted as results.
        float w = r.range(-2.0f, 3.0f);
        ASSERT_GE(w, -2.0f);
        ASSERT_LE(w, 3.0f);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

TEST(Random, InclusiveRangeDrawsEveryValueEquallyOften) {
    engine::Random r(2024);
    constexpr int kDraws = 160000, kValues = 16;
    // Indexed directly by the drawn value, so slot 0 stays unused.
    int counts[kValues + 1] = {};
    for (int i = 0; i < kDraws; ++i) {
        int v = r.rangeInclusive(1, kValues);
        // These must abort the test rather than just record a failure, because v is used as an
        // array index next.
        ASSERT_GE(v, 1);
        ASSERT_LE(v, kValues);
        ++counts[v];
    }
    const double expected = static_cast<double>(kDraws) / kValues;
    double chi2 = 0;
    // Each value is expected 10000 times. A count of 10100 would add 100 * 100 / 10000 = 1 to the
    // sum.
    for (int v = 1; v <= kValues; ++v) chi2 += (counts[v] - expected) * (counts[v] - expected) / expected;
    // 15 degrees of freedom: a fair draw exceeds 37.7 one time in a thousand.
    EXPECT_LT(chi2, 37.7);
}
