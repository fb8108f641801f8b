#include "ProcessorFixture.h"

// A stepped frequency moves one position per 50 ms tick, passing every position.
TEST (SwitchStepping, MovesOnePositionPerTickAndValueAndTextChangeAtOnce)
{
    Orvo_q3AudioProcessor p;
    p.setParameter (4, 1.0f);   // "midFreq" from "Off" to "7.2 kHz"

    EXPECT_EQ (p.getParameter (4), 1.0f);
    EXPECT_EQ (p.getParameterText (4), "7.2 kHz");
    EXPECT_EQ (p.appliedValue (4), 0.0f);

    for (int k = 1; k <= 6; ++k)
    {
        p.timerCallback();
        EXPECT_EQ (p.pendingSetting (4), (float) (k / 6.0)) << k;
    }

    EXPECT_EQ (p.appliedValue (4), 1.0f);
    const float before = p.pendingSetting (4);
    p.timerCallback();
    EXPECT_EQ (p.pendingSetting (4), before);
}

TEST (SwitchStepping, ReversesFromThePositionReached)
{
    Orvo_q7AudioProcessor p;
    p.setParameter (11, 1.0f);   // "lowFreq" 0 -> 5

    for (int k = 0; k < 3; ++k)
        p.timerCallback();

    EXPECT_EQ (p.pendingSetting (11), 0.6f);
    p.setParameter (11, 0.2f);   // back to position 1 from position 3
    p.timerCallback();
    EXPECT_EQ (p.pendingSetting (11), 0.4f);
    p.timerCallback();
    EXPECT_EQ (p.pendingSetting (11), 0.2f);
    EXPECT_EQ (p.appliedValue (11), 0.2f);
}

TEST (SwitchStepping, SamePositionOnlyCopiesTheValueOnTheNextTick)
{
    Orvo_q3AudioProcessor p;
    p.setParameter (7, 0.26f);   // rounds to position 1
    for (int k = 0; k < 1; ++k)
        p.timerCallback();

    p.setParameter (7, 0.24f);   // still position 1
    EXPECT_EQ (p.appliedValue (7), 0.26f);
    p.timerCallback();
    EXPECT_EQ (p.appliedValue (7), 0.24f);
    EXPECT_EQ (p.pendingSetting (7), 0.25f);   // the section stays on the last step written
}

TEST (SwitchStepping, AllSwitchesMoveInTheSameTick)
{
    Orvo_q7AudioProcessor p;
    p.setParameter (5, 1.0f);    // high-mid: 10 positions
    p.setParameter (14, 0.4f);   // low cut: 2 positions

    for (int k = 0; k < 2; ++k)
        p.timerCallback();

    EXPECT_EQ (p.pendingSetting (5), 0.2f);
    EXPECT_EQ (p.pendingSetting (14), 0.4f);

    for (int k = 0; k < 8; ++k)
        p.timerCallback();

    EXPECT_EQ (p.pendingSetting (5), 1.0f);
}

TEST (SwitchStepping, LowMidRoundsInSinglePrecision)
{
    // 0.35f * 10 is just below 3.5 in double precision but exactly 3.5 in float.
    Orvo_q7AudioProcessor p;
    p.setParameter (5, 0.35f);   // high-mid: double rounding, position 3
    p.setParameter (8, 0.35f);   // low-mid: float rounding, position 4

    for (int k = 0; k < 4; ++k)
        p.timerCallback();

    EXPECT_EQ (p.pendingSetting (5), 0.3f);
    EXPECT_EQ (p.pendingSetting (8), 0.4f);
}

TEST (SwitchStepping, HugeHostValuesStayDefined)
{
    Orvo_q3AudioProcessor p;
    p.setParameter (9, 1.0e30f);
    p.timerCallback();
    EXPECT_EQ (p.pendingSetting (9), 0.25f);
    p.setParameter (9, -1.0e30f);
    p.timerCallback();
    EXPECT_EQ (p.pendingSetting (9), 0.0f);
}

TEST (SwitchStepping, PrepareLandsPendingMovesAtOnce)
{
    Orvo_q3AudioProcessor p;
    ProcessorDriver driver { p };
    p.setParameter (4, 1.0f);
    p.timerCallback();
    driver.prepare (44100.0);
    EXPECT_EQ (p.sections.mid.midFreq, 1.0f);

    p.timerCallback();   // nothing left to move: the section is not dragged back
    EXPECT_FALSE (p.hasPendingSectionUpdates());
    EXPECT_EQ (p.pendingSetting (4), 1.0f);

    p.setParameter (4, 0.5f);   // a later move starts from where the switch stands
    p.timerCallback();
    EXPECT_EQ (p.pendingSetting (4), (float) (5.0 / 6.0));
}
