/*
 * Gives a test a complete set of design tables with no shared state between instances. The
 * constructor points the MetaData at the sibling members and then runs Init, so a test can load
 * CSV text through meta and read the results from the collections directly.
 */
#pragma once

#include "gameplay/design/MetaData.h"
#include "gameplay/design/WorldMapData.h"

// A MetaData wired to collections of its own, as the composition root wires the game's.
struct DesignTables {
    QM::Meta::LevelDifficultyDataList levels;
    QM::Meta::DailyChallengeDataList calendar;
    QM::Meta::TileUnlockDataList unlocks;
    QM::Meta::MissionDataList missions;
    QM::Meta::AlgoDifficultyDataDictionary algo, dcAlgo;
    QM::Meta::SpecialTileProbabilitiesDictionary coins;
    QM::Meta::TileCollectionRewards big, small;
    QM::Monetization::IAPRewardType undo, coin, shuffle, magnet;
    QM::Meta::WorldMapData map;
    QM::Meta::LevelCascadeDataList cascades;
    Keel::Variables::Int enableCascade;
    Keel::Variables::RuntimeDictionaryIntInt unlockKeys;
    QM::Meta::MetaData meta;

    // The pointers lead into this same object, so an instance must stay where it was built: a
    // copy's meta would still point at the source's tables.
    DesignTables() {
        meta.LevelDifficultyDataList = &levels;
        meta.DailyChallengeCalendar = &calendar;
        meta.TileUnlockDataList = &unlocks;
        meta.AllMissionsList = &missions;
        meta.AlgoDifficulty = &algo;
        meta.DailyChallengeAlgoDifficulty = &dcAlgo;
        meta.CollectibleTileProbabilities = &coins;
        meta.EventBigReward = &big;
        meta.EventSmallReward = &small;
        meta.UndoReward = &undo;
        meta.CoinsReward = &coin;
        meta.ShuffleReward = &shuffle;
        meta.MagnetReward = &magnet;
        meta.WorldMapData = &map;
        meta.LevelCascadeDataList = &cascades;
        meta.TileUnlockData = &unlockKeys;
        cascades.EnableLevelCascade = &enableCascade;
        // Cascades start enabled, because at 0 the cascade key lookup answers -1 for a level.
        enableCascade.Value = 1;
        meta.Init();
    }
};
