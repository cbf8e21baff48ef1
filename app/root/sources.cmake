list(APPEND QM_APP_SOURCES
  ShellInstaller.cpp ShellInstaller.h
  root/GameRoot.cpp root/GameRoot.h
  root/IInstaller.h
  root/Installers.cpp
)
list(APPEND QM_APP_LINKS qm_gameplay qm_meta qm_monetization qm_social)
