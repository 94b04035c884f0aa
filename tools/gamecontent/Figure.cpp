// The character rig: forward kinematics of a pose, and the body parts painted on it.
#include "Figure.h"

#include <algorithm>
#include <cmath>

namespace GameArt
{
namespace
{
// Turns a pose and a build into joint positions, then paints body parts on those joints. The
// constructor does all the kinematics once: it chains limbs from the hip in an upright frame and
// finally squashes and rotates every joint about the ground point. The part methods only read the
// stored joints and the pose, using At for offsets that must follow the body's rotation and P for
// the pose's alpha. Nothing is painted until a part method is called, so the caller's order
// decides which part covers which. The figure faces -x, y grows downward, and near and far name
// the two sides.
constexpr float DEGREES = 180.0f / 3.14159265f;

// The angles of a two-bone leg that reaches straight down over aDistance: the thigh's swing forward from the
// hip-to-ankle line and the knee's bend.
void SolveLeg(float aThigh, float aShin, float aDistance, float& aThighAngle, float& aKneeBend)
{
    // Keeps the distance within what the bones can reach and above zero, as it is a divisor below.
    // The limits stay in order only if the shorter bone is at least about 0.26 long.
    const float d = std::clamp(aDistance, std::fabs(aThigh - aShin) + 0.5f, aThigh + aShin - 0.01f);
    // The inner clamp keeps rounding from pushing the ratio outside the domain of acos, which
    // would give NaN.
    const float alpha =
        std::acos(std::clamp((aThigh * aThigh + d * d - aShin * aShin) / (2.0f * aThigh * d), -1.0f, 1.0f));
    const float beta =
        std::acos(std::clamp((aShin * aShin + d * d - aThigh * aThigh) / (2.0f * aShin * d), -1.0f, 1.0f));
    aThighAngle = alpha * DEGREES;
    aKneeBend = (alpha + beta) * DEGREES;
}
} // namespace

// Joints depend on one another, so the order matters: hip, then legs, spine and arms, and the
// common turn last. Lengths in the pose and build are multiplied by s here, while angles stay in
// degrees.
Figure::Figure(Painter& aPainter, Vec2 aGround, float aScale, const Pose& aPose, const Build& aBuild)
    : myPainter(aPainter), myPose(aPose), myBuild(aBuild)
{
    const float s = aScale * aBuild.height;
    Joints& j = myJoints;
    j.scale = s;
    j.headRadius = aBuild.headRadius * s;
    j.ground = aGround;
    const float legLength = aBuild.thigh + aBuild.shin;
    // Crouching lowers the hip by aPose.crouch, and the leg solver below bends the knees by the
    // matching amount.
    const float hipHeight = aBuild.ankle + legLength - aPose.crouch;
    j.hip = {aGround.x + aPose.rootX * s, aGround.y - (hipHeight + aPose.rootY) * s};

    const auto leg = [&](float aSide, float aThighPose, float aKneePose, Vec2& aKnee, Vec2& aAnkle, Vec2& aToe) {
        const Vec2 top = j.hip + Vec2{aSide * s, 0.0f};
        float thighAngle = aThighPose;
        float shinAngle = aThighPose - aKneePose;
        // Only a planted, crouching figure that is not raised gets solved legs; otherwise the pose
        // angles are used alone.
        if (aPose.feetPlanted && aPose.rootY <= 0.0f && aPose.crouch > 0.0f)
        {
            float swing = 0.0f;
            float bend = 0.0f;
            // Unscaled lengths are enough here because scaling does not change angles.
            SolveLeg(aBuild.thigh, aBuild.shin, legLength - aPose.crouch, swing, bend);
            thighAngle = aThighPose + swing;
            // With zero pose angles the thigh swings forward and the shin leans back, leaving the
            // ankle right under the hip joint. The pose angles are added on top, so they move the
            // foot away from that spot.
            shinAngle = thighAngle - bend - aKneePose;
        }
        aKnee = Limb(top, thighAngle, aBuild.thigh * s);
        aAnkle = Limb(aKnee, shinAngle, aBuild.shin * s);
        // The foot is level under an upright shin and follows only 60 percent of the shin's tilt.
        aToe = Limb(aAnkle, 90.0f + shinAngle * 0.6f, 5.0f * s);
    };
    leg(-1.0f, aPose.nearThigh, aPose.nearKnee, j.nearKnee, j.nearAnkle, j.nearToe);
    leg(1.5f, aPose.farThigh, aPose.farKnee, j.farKnee, j.farAnkle, j.farToe);

    // Angle 0 points down the leg, so 180 points up the spine; the torso's lean is taken off that.
    const float up = 180.0f - aPose.torso;
    j.waist = Limb(j.hip, up, 6.0f * s);
    j.neck = Limb(j.hip, up, aBuild.torso * s);
    j.head = Limb(j.neck, up - aPose.head * 0.25f, aBuild.neck * s);
    const Vec2 shoulder = Limb(j.hip, up, (aBuild.torso - 3.0f) * s);
    j.nearShoulder = shoulder + Vec2{-1.0f * s, 0.0f};
    j.farShoulder = shoulder + Vec2{aBuild.shoulderWidth * s * 0.6f, -0.5f * s};
    // The arms take on half of the torso's lean, so they swing partly with the body.
    const float carry = aPose.torso * 0.5f;
    j.nearElbow = Limb(j.nearShoulder, aPose.nearArm + carry, aBuild.upperArm * s);
    j.nearHand = Limb(j.nearElbow, aPose.nearArm + carry + aPose.nearElbow, aBuild.forearm * s);
    j.farElbow = Limb(j.farShoulder, aPose.farArm + carry, aBuild.upperArm * s);
    j.farHand = Limb(j.farElbow, aPose.farArm + carry + aPose.farElbow, aBuild.forearm * s);

    // Lists every joint position but not the ground, which is the pivot. A new joint must be added
    // here or it will stay upright when the figure falls, and the turn must come after all chains
    // are complete.
    Vec2* all[] = {&j.hip,       &j.waist,    &j.neck,     &j.head,    &j.nearShoulder, &j.farShoulder,
                   &j.nearElbow, &j.farElbow, &j.nearHand, &j.farHand, &j.nearKnee,     &j.farKnee,
                   &j.nearAnkle, &j.farAnkle, &j.nearToe,  &j.farToe};
    for (Vec2* p : all)
    {
        *p = Turn(*p);
    }
}

// Squashes the height first and rotates second, so the squash acts along the body's own axis. The
// angle is negated: a rotation of 90 takes a point 10 above the ground to 10 on its left, which
// tips the figure forward.
Vec2 Figure::Turn(Vec2 aPoint) const
{
    const Vec2 g = myJoints.ground;
    Vec2 d{aPoint.x - g.x, (aPoint.y - g.y) * myPose.squash};
    if (myPose.rotation != 0.0f)
    {
        const float radians = -myPose.rotation / DEGREES;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        d = {d.x * c - d.y * s, d.x * s + d.y * c};
    }
    return g + d;
}

// Offsets from an already turned joint, in figure units with aY pointing up. It repeats the squash
// and rotation of Turn without the pivot, so the two must stay in step or parts would drift from
// their joints.
Vec2 Figure::At(Vec2 aJoint, float aX, float aY) const
{
    Vec2 d{aX * myJoints.scale, -aY * myJoints.scale * myPose.squash};
    if (myPose.rotation != 0.0f)
    {
        const float radians = -myPose.rotation / DEGREES;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        d = {d.x * c - d.y * s, d.x * s + d.y * c};
    }
    return aJoint + d;
}

Paint Figure::P(const Ramp& aRamp) const
{
    Paint paint{aRamp};
    paint.alpha = myPose.alpha;
    return paint;
}

void Figure::Leg(bool aNear, const Ramp& aThigh, const Ramp& aShin, float aThickness)
{
    const Joints& j = myJoints;
    // The top of the leg is not stored, so the offsets -1 and 1.5 repeat those used in the
    // constructor and must match them.
    const Vec2 top = aNear ? At(j.hip, -1.0f, 0.0f) : At(j.hip, 1.5f, 0.0f);
    const Vec2 knee = aNear ? j.nearKnee : j.farKnee;
    const Vec2 ankle = aNear ? j.nearAnkle : j.farAnkle;
    // The shin goes first so the thigh overlaps it at the knee, where both have a radius of 0.85
    // of the thickness.
    myPainter.Fill(Capsule(knee, ankle, S(aThickness * 0.85f), S(aThickness * 0.7f)), P(aShin));
    myPainter.Fill(Capsule(top, knee, S(aThickness), S(aThickness * 0.85f)), P(aThigh));
}

void Figure::Foot(bool aNear, const Ramp& aRamp, float aSize)
{
    const Vec2 ankle = aNear ? myJoints.nearAnkle : myJoints.farAnkle;
    const Vec2 toe = aNear ? myJoints.nearToe : myJoints.farToe;
    // aSize changes only the thickness; the length comes from the ankle and toe joints.
    myPainter.Fill(Capsule(ankle + Vec2{S(0.8f), S(1.0f)}, toe + Vec2{0.0f, S(0.8f)}, S(2.3f * aSize), S(2.0f * aSize)),
                   P(aRamp));
}

void Figure::Boot(bool aNear, const Ramp& aRamp, bool aSpiked)
{
    const Vec2 knee = aNear ? myJoints.nearKnee : myJoints.farKnee;
    const Vec2 ankle = aNear ? myJoints.nearAnkle : myJoints.farAnkle;
    const Vec2 toe = aNear ? myJoints.nearToe : myJoints.farToe;
    const Vec2 cuff = Lerp(knee, ankle, 0.38f);
    if (aSpiked)
    {
        // Spikes first so the boot's outline closes over their roots.
        const Vec2 sole0 = ankle + Vec2{S(2.0f), S(3.6f)};
        const Vec2 sole1 = toe + Vec2{S(-1.0f), S(3.0f)};
        for (int i = 0; i < 3; ++i)
        {
            // The three spikes sit at 0.15, 0.5 and 0.85 of the way along the sole.
            const Vec2 base = Lerp(sole0, sole1, 0.15f + 0.35f * static_cast<float>(i));
            myPainter.Fill(
                Polygon({base + Vec2{S(-1.6f), S(-1.0f)}, base + Vec2{S(1.6f), S(-1.0f)}, base + Vec2{0.0f, S(2.6f)}}),
                P(Palette::STEEL));
        }
        myPainter.Fill(Polygon({toe + Vec2{0.0f, S(-1.5f)}, toe + Vec2{S(-4.0f), S(0.5f)}, toe + Vec2{0.0f, S(1.8f)}}),
                       P(Palette::STEEL));
        const Vec2 shin = Lerp(cuff, ankle, 0.35f);
        myPainter.Fill(
            Polygon({shin + Vec2{S(-2.0f), S(-1.6f)}, shin + Vec2{S(-5.5f), S(0.2f)}, shin + Vec2{S(-2.0f), S(1.6f)}}),
            P(Palette::STEEL));
    }
    myPainter.Fill(Capsule(cuff, ankle, S(3.6f), S(3.2f)), P(aRamp));
    myPainter.Fill(Capsule(ankle + Vec2{S(0.6f), S(1.2f)}, toe + Vec2{0.0f, S(1.0f)}, S(3.0f), S(2.4f)), P(aRamp));
    // The steel band is painted last to cover the upper end of the boot.
    myPainter.Fill(Capsule(cuff + Vec2{S(-3.0f), 0.0f}, cuff + Vec2{S(3.0f), 0.0f}, S(1.4f)), P(Palette::STEEL));
}

// Paints the forearm, then the upper arm over the elbow, then the hand over the wrist. Without a
// full sleeve the forearm takes the hand's colours.
void Figure::Arm(bool aNear, const Ramp& aSleeve, const Ramp& aHand, float aThickness, bool aFullSleeve)
{
    const Joints& j = myJoints;
    const Vec2 shoulder = aNear ? j.nearShoulder : j.farShoulder;
    const Vec2 elbow = aNear ? j.nearElbow : j.farElbow;
    const Vec2 hand = aNear ? j.nearHand : j.farHand;
    myPainter.Fill(Capsule(elbow, hand, S(aThickness * 0.85f), S(aThickness * 0.75f)),
                   P(aFullSleeve ? aSleeve : aHand));
    myPainter.Fill(Capsule(shoulder, elbow, S(aThickness * 1.1f), S(aThickness * 0.9f)), P(aSleeve));
    myPainter.Fill(Circle(hand, S(2.3f)), P(aHand));
}

void Figure::Torso(const Ramp& aRamp, float aWidth)
{
    myPainter.Fill(Capsule(myJoints.hip, myJoints.neck, S(aWidth * 0.9f), S(aWidth)), P(aRamp));
}

void Figure::Belt(const Ramp& aRamp)
{
    myPainter.Fill(Capsule(At(myJoints.waist, -5.5f, 0.0f), At(myJoints.waist, 5.5f, 0.0f), S(1.3f)), P(aRamp));
}

// An aLength of zero or less means a gown down to the feet; a positive one hangs that far below
// the hip and ignores the legs.
void Figure::Skirt(const Ramp& aRamp, float aLength, float aFlare, bool aRagged)
{
    const Joints& j = myJoints;
    const float groundY = j.ground.y;
    const Vec2 waistL = At(j.waist, -6.0f, 0.0f);
    const Vec2 waistR = At(j.waist, 6.5f, 0.0f);
    float left = 0.0f;
    float right = 0.0f;
    float hemY = 0.0f;
    const float hem = S(myPose.hem);
    if (aLength <= 0.0f)
    {
        // Down to the feet: the hem follows the legs so steps and jumps lift it.
        hemY = std::max(j.nearAnkle.y, j.farAnkle.y) + S(1.5f);
        if (myPose.rotation != 0.0f)
        {
            hemY = std::min(hemY, groundY);
        }
        // The hem is at least aFlare wide on each side and widens further to keep 5 units beyond
        // the outer ankle in a long stride.
        left = std::min({j.hip.x - S(aFlare), j.nearAnkle.x - S(5.0f), j.farAnkle.x - S(5.0f)});
        right = std::max({j.hip.x + S(aFlare), j.nearAnkle.x + S(5.0f), j.farAnkle.x + S(5.0f)});
        if (!myPose.feetPlanted && myPose.rootY > 0.0f && myPose.rotation == 0.0f)
        {
            // In the air the gown belles out and rides up, so the legs show beneath it.
            const float lift = std::max(myPose.hairLift, 0.3f);
            hemY -= S(7.0f * lift);
            left -= S(5.0f * lift);
            right += S(5.0f * lift);
        }
    }
    else
    {
        const Vec2 hemCentre = At(j.hip, 0.0f, -aLength);
        hemY = hemCentre.y;
        left = hemCentre.x - S(aFlare);
        right = hemCentre.x + S(aFlare);
    }
    if (aLength <= 0.0f && myPose.rotation != 0.0f)
    {
        // A falling or lying figure: the gown runs along the body axis to the feet.
        const Vec2 feet = Lerp(j.nearAnkle, j.farAnkle, 0.5f);
        myPainter.Fill(Polygon({waistL, waistR, At(feet, aFlare * 0.6f, -1.5f), At(feet, -aFlare * 0.6f, -1.5f)}),
                       P(aRamp));
        return;
    }
    // The points run from the waist to the right corner, along the hem to the left and back, so
    // the outline does not cross itself. Both corners shift by the same hem sway.
    std::vector<Vec2> points{waistL, waistR, {right + hem, hemY}};
    const int teeth = aRagged ? 5 : 1;
    // Five teeth give four inner points, odd ones raised and even ones slightly lowered. With one
    // tooth the loop does not run and the hem is straight.
    for (int i = 1; i < teeth; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(teeth);
        const float x = right + hem + (left - right) * t;
        points.push_back({x, hemY + ((i % 2) != 0 ? S(-2.5f) : S(0.5f))});
    }
    points.push_back({left + hem, hemY});
    myPainter.Fill(Polygon(points), P(aRamp));
}

void Figure::Head(const Ramp& aSkin)
{
    // The constructor has already scaled headRadius, so it is used as it is.
    myPainter.Fill(Circle(myJoints.head, myJoints.headRadius), P(aSkin));
}

void Figure::Face(const Ramp& aSkin, bool aBlush)
{
    const Vec2 h = myJoints.head;
    // A positive head angle lowers the eye: at 10 degrees it drops 0.8 units.
    const float lookY = -myPose.head * 0.08f;
    const Vec2 eye = At(h, -6.0f, 0.5f + lookY);
    const Rgba ink = WithAlpha(Palette::INK, myPose.alpha);
    Painter& p = myPainter;
    // A scale of 1 gives one pixel and 2 gives two; the minimum of 1 keeps tiny figures from
    // losing their faces.
    const int size = std::max(1, static_cast<int>(std::lround(myJoints.scale * 0.8f)));
    // One eye or mouth pixel, grown to a block on bigger figures.
    const auto px = [&](Vec2 aAt, int aDx, int aDy) {
        const int x = static_cast<int>(std::floor(aAt.x)) + aDx;
        const int y = static_cast<int>(std::floor(aAt.y)) + aDy;
        for (int dy = 0; dy < size; ++dy)
        {
            for (int dx = 0; dx < size; ++dx)
            {
                p.Dot(x + dx, y + dy, ink);
            }
        }
    };
    switch (myPose.eyes)
    {
    case EYES_CLOSED:
    case EYES_HAPPY:
        for (int i = -1; i <= 1; ++i)
        {
            // Closed eyes are a flat row of three blocks; happy ones raise the middle block into
            // an arch.
            px(eye, i * size, myPose.eyes == EYES_HAPPY && i == 0 ? -size : 0);
        }
        break;
    case EYES_WIDE:
        for (int dy = -2; dy <= 1; ++dy)
        {
            for (int dx = -1; dx <= 0; ++dx)
            {
                px(eye, dx * size, dy * size);
            }
        }
        // The glint goes in after the ink, which would otherwise cover it.
        p.Dot(static_cast<int>(eye.x) - size, static_cast<int>(eye.y) - 2 * size,
              WithAlpha(Palette::BONE.light, myPose.alpha));
        break;
    case EYES_DEAD:
        for (int i = -1; i <= 1; ++i)
        {
            px(eye, i * size, i * size);
            px(eye, i * size, -i * size);
        }
        break;
    case EYES_UP:
        // The same two-by-two eye as the default, moved one block up.
        for (int dy = -2; dy <= -1; ++dy)
        {
            px(eye, 0, dy * size);
            px(eye, -size, dy * size);
        }
        break;
    default:
        for (int dy = -1; dy <= 0; ++dy)
        {
            for (int dx = -1; dx <= 0; ++dx)
            {
                px(eye, dx * size, dy * size);
            }
        }
        break;
    }
    if (aBlush)
    {
        const Vec2 cheek = At(h, -3.5f, -4.0f);
        p.Dot(static_cast<int>(cheek.x), static_cast<int>(cheek.y), WithAlpha(Palette::DRESS.light, myPose.alpha));
        p.Dot(static_cast<int>(cheek.x) + 1, static_cast<int>(cheek.y), WithAlpha(Palette::DRESS.light, myPose.alpha));
    }
    const Vec2 mouth = At(h, -8.5f, -5.5f);
    switch (myPose.mouth)
    {
    case MOUTH_OPEN:
    case MOUTH_SHOUT:
        p.Fill(
            Ellipse(mouth, S(myPose.mouth == MOUTH_SHOUT ? 2.0f : 1.4f), S(myPose.mouth == MOUTH_SHOUT ? 2.4f : 1.6f)),
            WithAlpha(Palette::MOUTH.outline, myPose.alpha));
        break;
    case MOUTH_SMILE:
        // The front corner is one block higher than the rest here, and one block lower in the
        // frown.
        px(mouth, 0, 0);
        px(mouth, size, size);
        px(mouth, 2 * size, size);
        break;
    case MOUTH_FROWN:
        px(mouth, 0, size);
        px(mouth, size, 0);
        px(mouth, 2 * size, 0);
        break;
    // Any other mouth value paints nothing, leaving a plain face.
    default:
        break;
    }
    (void)aSkin;
}
} // namespace GameArt
