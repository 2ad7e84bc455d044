#include "physics_fixture.h"

namespace {

class Match : public PhysicsTest {};

TEST_F(Match, ResetPutsEverythingOnItsStart) {
    PlacePuck(1, 2, 3, 4);
    PlaceMallet(g_playerMallet, 1, 2, 3, 4);
    PlaceMallet(g_comMallet, 1, 2, 3, 4);
    g_matchObject.contactCooldown = 2;
    g_matchObject.Reset();
    EXPECT_EQ(g_matchObject.contactCooldown, 0);
    EXPECT_EQ(g_puck.x, 170);
    EXPECT_EQ(g_puck.y, 205);
    EXPECT_EQ(g_puck.vx, 0);
    EXPECT_EQ(g_puck.vy, 0);
    EXPECT_EQ(g_playerMallet.x, 170);
    EXPECT_EQ(g_playerMallet.y, 389);
    EXPECT_EQ(g_playerMallet.vy, 0);
    EXPECT_EQ(g_comMallet.x, 170);
    EXPECT_EQ(g_comMallet.y, 21);
    EXPECT_EQ(g_comMallet.vy, 0);
}

// A puck resting in front of the player's mallet, which the cursor drives up into it.
TEST_F(Match, CooldownRunsForOneStepAfterAContact) {
    PlacePuck(170, 360, 0, 0);
    SetCursor(170, 250);
    g_matchObject.Step();
    EXPECT_EQ(g_pendingSound, SE_HIT);
    EXPECT_EQ(g_matchObject.contactCooldown, 1);
    EXPECT_LT(g_puck.vy, 0);

    // The puck leaves faster than the mallet follows: no contact, the cooldown runs out.
    g_pendingSound = 0;
    SetCursor(170, 389);
    g_matchObject.Step();
    EXPECT_EQ(g_pendingSound, 0);
    EXPECT_EQ(g_matchObject.contactCooldown, 0);

    // A new contact sounds again.
    PlacePuck(170, 360, 0, 0);
    PlaceMallet(g_playerMallet, 170, 389, 0, 0);
    SetCursor(170, 250);
    g_matchObject.Step();
    EXPECT_EQ(g_pendingSound, SE_HIT);
    EXPECT_EQ(g_matchObject.contactCooldown, 1);
}

TEST_F(Match, ContactInTheNextStepIsTheSameContact) {
    PlacePuck(170, 360, 0, 0);
    SetCursor(170, 250);
    g_matchObject.Step();
    ASSERT_EQ(g_matchObject.contactCooldown, 1);
    // Put the puck back in the mallet's way: contact again, but silent.
    g_pendingSound = 0;
    PlacePuck(g_playerMallet.x, g_playerMallet.y - 30, 0, 0);
    g_matchObject.Step();
    EXPECT_EQ(g_matchObject.contactCooldown, 1);
    EXPECT_EQ(g_pendingSound, 0);
}

TEST_F(Match, PuckMovesBeforeTheMalletsAndTheComputerChasesItsNewPosition) {
    PlacePuck(165, 120, 10, 0);
    g_matchObject.Step();
    // The puck passed the mallet's x before the chase, so the mallet goes right.
    EXPECT_DOUBLE_EQ(g_puck.x, 165 + 9.99);
    EXPECT_EQ(g_comMallet.vx, 4);
}

TEST_F(Match, GoalStepStillMovesBothMallets) {
    PlacePuck(150, 380, 0, 12);
    PlaceMallet(g_playerMallet, 170, 300, 0, 0);
    SetCursor(300, 300);
    g_matchObject.Step();
    EXPECT_EQ(g_goal, 1);
    EXPECT_EQ(g_puck.y, 389);
    EXPECT_EQ(g_playerMallet.x, 185);
    // Puck in the player's half, mallet on its end line: it tracks left.
    EXPECT_EQ(g_comMallet.x, 170 - 4);
}

TEST_F(Match, ContactInTheGoalStepChangesOnlyThePucksVelocity) {
    PlacePuck(150, 380, 0, 12);
    PlaceMallet(g_playerMallet, 150, 370, 0, 0);
    SetCursor(150, 370);
    g_matchObject.Step();
    EXPECT_EQ(g_goal, 1);
    EXPECT_EQ(g_puck.y, 389);
    EXPECT_EQ(g_puck.x, 150);
    EXPECT_EQ(g_pendingSound, SE_HIT);
    EXPECT_GT(g_puck.vy, 0);
}

TEST_F(Match, SecondContactOfAStepIsSilentAndStraightAway) {
    // Pinned between both mallets: the player's call strikes it, the computer's finds the cooldown set.
    PlacePuck(170, 205, 0, 0);
    PlaceMallet(g_playerMallet, 170, 228, 0, 0);
    PlaceMallet(g_comMallet, 175, 182, 0, 0);
    SetCursor(170, 150);
    g_matchObject.Step();
    EXPECT_EQ(g_pendingSound, SE_HIT);
    EXPECT_EQ(g_matchObject.contactCooldown, 1);
    // Straight away from the computer's mallet: down and to the left.
    EXPECT_LT(g_puck.vx, 0);
    EXPECT_GT(g_puck.vy, 0);
}

}  // namespace
