// Tests of the sprite-sheet animator: the grid, stepping on the scaled clock, clip ends and their callbacks, and
// what the two ApplyFrame forms write.
#include "Animator.h"
#include "GameServices.h"
#include "GameTestSupport.h"

#include "support/AssertCapture.h"
#include "vesk/drawers/SpriteData.h"
#include "vesk/loaders/Texture.h"

#include <gtest/gtest.h>

#include <memory>

using GameTest::Sheet;
using Orv::Vector4f;

namespace
{
// Tests build an Animator over a sprite sheet and a sprite instance, then drive it by hand: Play
// picks a clip, Step moves the test clock and calls Update, and ApplyFrame writes the current
// cell's UV rect into the instance, where the test reads it. Time passes only through Step, so
// frame changes are repeatable. The clock is static and outlives a test, so it is zeroed before
// and after each one. Clip data numbers cells from 1, while GetFrames and GetCurrentFrame count
// from 0.
class AnimatorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GameServices::ourTestClock = {};
        // The 9s lie outside the 0 to 1 UV range and differ from the all-zero blank rect, so a
        // test can tell an untouched target from a cleared one.
        myInstance.myUVRect = {9.0f, 9.0f, 9.0f, 9.0f};
    }
    void TearDown() override { GameServices::ourTestClock = {}; }

    // Advances the scaled clock and steps the animator once.
    void Step(Animator& aAnimator, float aSeconds)
    {
        // The clock has to move before Update, which measures it against the time the current
        // frame began.
        GameServices::ourTestClock.myTotalTime += aSeconds;
        aAnimator.Update();
    }

    Sheet mySheet{512, 256};
    Orv::Sprite3DInstanceData myInstance;
};
} // namespace

TEST_F(AnimatorTest, GridCellsAreRowMajor)
{
    Animator animator(&myInstance, &mySheet.mySlot, 24, 128, {AnimatorClip("Idle", {6}, true, nullptr)});
    ASSERT_EQ(animator.GetFrames().size(), 8u);
    // 512 / 128 gives 4 columns and 256 / 128 gives 2 rows. Index 5 is column 1, row 1, so u runs
    // from 1/4 to 2/4 and v from 1/2 to 1; the clip's frame 6 names the same cell.
    EXPECT_EQ(animator.GetFrames()[5], Vector4f(0.25f, 0.5f, 0.5f, 1.0f));
    animator.Play("Idle");
    animator.ApplyFrame();
    EXPECT_EQ(myInstance.myUVRect, Vector4f(0.25f, 0.5f, 0.5f, 1.0f));

    // A partial cell at the edge is ignored; a sheet that is not whole cells is reported by the sized form.
    Orv::Test::ScopedAssertCapture capture;
    Animator uneven(&myInstance, &mySheet.mySlot, 24, Orv::Vector2<int>(100, 256), {});
    // 512 / 100 leaves 5 whole columns and 12 pixels over, so only the x check fires; 256 / 256 is
    // one exact row.
    EXPECT_EQ(uneven.GetFrames().size(), 5u);
    EXPECT_TRUE(capture.Contains("size.x % aFrameSize.x == 0"));
    EXPECT_FALSE(capture.Contains("size.y % aFrameSize.y == 0"));
    capture.Clear();
    // The single-number form cuts 5 x 2 cells from the same sheet without an assert. The final
    // count covers this and the zero-sized grid, because the capture was cleared first.
    Animator square(&myInstance, &mySheet.mySlot, 24, 100, {});
    EXPECT_EQ(square.GetFrames().size(), 10u);
    Animator zero(&myInstance, &mySheet.mySlot, 24, Orv::Vector2<int>(0, 0), {});
    EXPECT_TRUE(zero.GetFrames().empty());
    EXPECT_EQ(capture.Count(), 0u);
}

TEST_F(AnimatorTest, StepsAtMostOneFramePerPeriodOfScaledTime)
{
    Animator animator(&myInstance, &mySheet.mySlot, 24, 128, {AnimatorClip("Run", {1, 2, 3}, true, nullptr)});
    animator.Play("Run");
    // A period is 1/24 s. This step covers half of it; the next adds the other half plus 1e-4 s,
    // so float rounding can't leave the clock just short.
    Step(animator, 1.0f / 48.0f);
    EXPECT_EQ(animator.GetCurrentFrame(), 0);
    Step(animator, 1.0f / 48.0f + 1e-4f);
    EXPECT_EQ(animator.GetCurrentFrame(), 1);
    // However late, one step per call; the late time becomes the new start.
    Step(animator, 10.0f);
    EXPECT_EQ(animator.GetCurrentFrame(), 2);
    // A zero step would advance again if Update carried over the rest of the 10 s.
    Step(animator, 0.0f);
    EXPECT_EQ(animator.GetCurrentFrame(), 2);
    Step(animator, 1.0f / 24.0f + 1e-4f);
    EXPECT_EQ(animator.GetCurrentFrame(), 0); // looped
    EXPECT_TRUE(animator.IsPlaying());

    // A time scale of 0 freezes the scaled clock, and nothing advances.
    for (int frame = 0; frame < 100; ++frame)
    {
        Step(animator, 0.0f);
    }
    EXPECT_EQ(animator.GetCurrentFrame(), 0);
}

TEST_F(AnimatorTest, OneShotCallsBackAtItsEndAndThenBlanks)
{
    int finished = 0;
    Animator animator(&myInstance, &mySheet.mySlot, 24, 128,
                      {AnimatorClip("Land", {1, 2, 3, 4}, false, [&] { ++finished; })});
    animator.Play("Land");
    // Cells 2, 3 and 4 of the 4 x 2 grid of 128-pixel cells on the 512 x 256 sheet: the rest of the top row.
    const Vector4f topRow[] = {{0.25f, 0.0f, 0.5f, 0.5f}, {0.5f, 0.0f, 0.75f, 0.5f}, {0.75f, 0.0f, 1.0f, 0.5f}};
    for (const Vector4f& cell : topRow)
    {
        // 0.05 s is just over the period of about 0.0417 s, so one Step moves one frame.
        Step(animator, 0.05f);
        EXPECT_EQ(finished, 0);
        animator.ApplyFrame();
        EXPECT_EQ(myInstance.myUVRect, cell);
    }
    Step(animator, 0.05f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(animator.IsPlaying());
    // The index rests one past the last of the four entries, so it no longer names a frame.
    EXPECT_EQ(animator.GetCurrentFrame(), 4);

    // The instance form leaves a stopped animator's target alone; the own-target form blanks it.
    animator.ApplyFrame(&myInstance);
    EXPECT_EQ(myInstance.myUVRect, topRow[2]);
    animator.ApplyFrame();
    EXPECT_EQ(myInstance.myUVRect, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));

    Step(animator, 1.0f);
    EXPECT_EQ(finished, 1);
    // Playing the finished clip again restarts it.
    animator.Play("Land");
    EXPECT_TRUE(animator.IsPlaying());
    EXPECT_EQ(animator.GetCurrentFrame(), 0);
}

TEST_F(AnimatorTest, PlaySwitchesClipsButDoesNotRestartTheRunningOne)
{
    Animator animator(&myInstance, &mySheet.mySlot, 10, 128,
                      {AnimatorClip("Idle", {1, 2}, true, nullptr), AnimatorClip("Jump", {7, 8}, true, nullptr)});
    animator.Play("Idle");
    Step(animator, 0.2f);
    EXPECT_EQ(animator.GetCurrentFrame(), 1);
    animator.Play("Idle");
    EXPECT_EQ(animator.GetCurrentFrame(), 1);
    // An unknown name leaves the running clip and its index alone.
    animator.Play("Missing");
    EXPECT_EQ(animator.GetCurrentFrame(), 1);
    animator.Play("Jump");
    EXPECT_EQ(animator.GetCurrentFrame(), 0);
    animator.ApplyFrame();
    // Entry 7 is index 6: column 2, row 1.
    EXPECT_EQ(myInstance.myUVRect, Vector4f(0.5f, 0.5f, 0.75f, 1.0f));
}

TEST_F(AnimatorTest, CallbacksMayReplaceTheClipsTheyRunFrom)
{
    Animator animator(&myInstance, &mySheet.mySlot, 10, 128, {});
    int chained = 0;
    animator.AddClip(AnimatorClip("First", {1}, false, [&] {
        // Adding 33 clips from inside First's callback makes the clip storage grow while that
        // callback is still running.
        for (int clip = 0; clip < 32; ++clip)
        {
            animator.AddClip(AnimatorClip("Extra" + std::to_string(clip), {1}, true, nullptr));
        }
        animator.AddClip(AnimatorClip("Second", {2}, false, [&] { ++chained; }));
        animator.Play("Second");
    }));
    animator.Play("First");
    Step(animator, 0.2f);
    // First has ended, but the callback's Play must win: Update may not mark the animator stopped
    // after calling back.
    EXPECT_TRUE(animator.IsPlaying());
    Step(animator, 0.2f);
    EXPECT_EQ(chained, 1);

    int replaced = 0;
    animator = Animator(&myInstance, &mySheet.mySlot, 10, 128, {AnimatorClip("Go", {1}, false, [&] {
        // This discards the clip that owns the running lambda. The increment after it still reads
        // a captured reference, so Update has to keep the callable alive until it returns.
        animator = Animator();
        ++replaced;
    })});
    animator.Play("Go");
    Step(animator, 0.2f);
    EXPECT_EQ(replaced, 1);
}

TEST_F(AnimatorTest, EmptyAnimatorsAndBadFramesWriteNothing)
{
    Orv::Texture* emptySlot = nullptr;
    Animator noTexture(&myInstance, &emptySlot, 24, 128, {AnimatorClip("Idle", {1}, true, nullptr)});
    noTexture.Play("Idle");
    EXPECT_FALSE(noTexture.IsPlaying());
    noTexture.ApplyFrame();
    noTexture.Stop();
    EXPECT_EQ(myInstance.myUVRect, Vector4f(9.0f, 9.0f, 9.0f, 9.0f));

    // Frame 0 in data and frames past the grid are skipped, not read.
    Animator outside(&myInstance, &mySheet.mySlot, 24, 128,
                     {AnimatorClip("Zero", {0}, true, nullptr), AnimatorClip("Past", {9}, true, nullptr),
                      AnimatorClip("None", {}, true, nullptr)});
    for (const char* clip : {"Zero", "Past"})
    {
        outside.Play(clip);
        outside.ApplyFrame();
        outside.ApplyFrame(&myInstance);
        EXPECT_EQ(myInstance.myUVRect, Vector4f(9.0f, 9.0f, 9.0f, 9.0f)) << clip;
    }
    // A clip without frames blanks the target, whereas a bad frame number leaves it as it was. The
    // 9s are still in place here, so the zeros can only come from this clip.
    outside.Play("None");
    Step(outside, 1.0f);
    EXPECT_EQ(outside.GetCurrentFrame(), 0);
    outside.ApplyFrame();
    EXPECT_EQ(myInstance.myUVRect, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(AnimatorTest, UiImageTargetAndStop)
{
    Orv::Sprite2DInstanceData image;
    int stopped = 0;
    Animator animator(&image, &mySheet.mySlot, 24, 256, {AnimatorClip("Spin", {2}, true, [&] { ++stopped; })});
    animator.Play("Spin");
    animator.ApplyFrame();
    EXPECT_EQ(image.myUVRect, Vector4f(0.5f, 0.0f, 1.0f, 1.0f));
    animator.Stop();
    // Stop runs the callback even for a looping clip, but only while it is playing, so the second
    // Stop adds nothing.
    EXPECT_EQ(stopped, 1);
    animator.Stop();
    EXPECT_EQ(stopped, 1);
    animator.ApplyFrame();
    EXPECT_EQ(image.myUVRect, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
}
