list(APPEND VELMORA_FRAMEWORK_SOURCES
  Leaderboard/LeaderboardData.cpp
  Leaderboard/LeaderboardScore.cpp
  Leaderboard/LeaderboardUI.cpp
  Leaderboard/LeaderboardManager.cpp
  Leaderboard/LeaderboardPanel.cpp
)
