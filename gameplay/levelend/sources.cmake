list(APPEND QM_GAMEPLAY_SOURCES
  levelend/AffirmationMessagesLists.cpp levelend/AffirmationMessagesLists.h
  levelend/ExtraLife.cpp levelend/ExtraLife.h
  levelend/LevelCompleteBanner.cpp levelend/LevelCompleteBanner.h
  levelend/LevelCompleteButtons.cpp levelend/LevelCompleteButtons.h
  levelend/LevelCompleteStarChestPanel.cpp levelend/LevelCompleteStarChestPanel.h
  levelend/LevelCompleteState.cpp levelend/LevelCompleteState.h
  levelend/LevelCompleteView.cpp levelend/LevelCompleteView.h
  levelend/LevelFailParts.cpp levelend/LevelFailParts.h
  levelend/LevelFailState.h
  levelend/LevelEndTemplates.cpp levelend/LevelEndTemplates.h
  levelend/LevelFailView.cpp levelend/LevelFailView.h
  levelend/LevelNumberDisplay.cpp levelend/LevelNumberDisplay.h
  levelend/ShowLoseItButton.cpp levelend/ShowLoseItButton.h
  levelend/ZoneCompletionProgress.cpp levelend/ZoneCompletionProgress.h
)
# The level-end screens speak through the shell's widgets, sounds and floaters.
list(APPEND QM_GAMEPLAY_LINKS qm_app qm_meta)
