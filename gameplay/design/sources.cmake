list(APPEND QM_GAMEPLAY_SOURCES
  design/DesignRecords.h
  design/MetaData.cpp design/MetaData.h
)
list(APPEND QM_GAMEPLAY_LINKS qm_meta)
