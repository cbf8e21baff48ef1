list(APPEND QM_APP_SOURCES
  sound/AudioPlayer.cpp sound/AudioPlayer.h
  sound/BackgroundSoundSystem.cpp sound/BackgroundSoundSystem.h
  sound/HapticsSystem.h
  sound/SoundBanks.cpp sound/SoundBanks.h
)
