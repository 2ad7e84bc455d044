// The rink: the lines the puck's centre and the mallets' centres keep to, in
// client-area pixels (x to the right, y downward). The player defends the
// bottom end, the computer the top end.
#pragma once

constexpr double RINK_LEFT = 36;
constexpr double RINK_RIGHT = 304;
constexpr double RINK_TOP = 21;      // the computer's end line
constexpr double RINK_BOTTOM = 389;  // the player's end line
constexpr double GOAL_LEFT = 122;    // the goal mouth is 122 < x < 218 at both ends
constexpr double GOAL_RIGHT = 218;
constexpr double CENTRE_X = 170;
constexpr double CENTRE_LINE_Y = 205;
constexpr double PLAYER_TOP = 221;  // the player's mallet stays at or below this line
constexpr double COM_BOTTOM = 189;  // the computer's mallet stays at or above this line
