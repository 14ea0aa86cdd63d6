#pragma once
// The members of the remote advert configuration document, in document order, each with the
// MonetizationData field of the same name. One list, so that the document record, the apply step
// and the state dump can never disagree about a name.
//
// MONETIZATION_PRIORITY_FIELDS(X): X(name, default priority) for every priority slot.
// MONETIZATION_SWITCH_FIELDS(X):   X(name) for every placement switch.
// The tables keep one placement family a line.
// clang-format off
#define MONETIZATION_PRIORITY_FIELDS(X)                                                              \
    X(PI1, 1) X(PI2, 2) X(PI3, 3) X(PI4, 4) X(PI5, 5) X(PI6, 6) X(PI7, 0)                            \
    X(PB1, 1) X(PB2, 2) X(PB3, 3) X(PB4, 4) X(PB5, 5) X(PB6, 6)                                      \
    X(PR1, 1) X(PR2, 2) X(PR3, 3) X(PR4, 4) X(PR5, 5) X(PR6, 6) X(PR7, 0)                            \
    X(PBB1, 1) X(PBB2, 2) X(PBB3, 3) X(PBB4, 4) X(PBB5, 5) X(PBB6, 6)

#define MONETIZATION_SWITCH_FIELDS(X)                                                                \
    X(PlayBtnInt) X(LevelBtnInt) X(CompleteInt) X(FailInt) X(PauseBtnInt) X(HomeBtnInt) X(ExitBtnInt) \
    X(RewardedVideo) X(AppOpen)                                                                      \
    X(FirstSceneB) X(MainMenuB) X(SettingB) X(InfoB) X(ExitB) X(StoreB) X(LoadingB)                  \
    X(LevelSelectionB) X(ModeSelectionB) X(CharacterSelectionB) X(GarageSelectionB) X(GamePlayB)     \
    X(PauseB) X(CompleteB) X(FailB) X(WatchVideoB) X(OtherSceneB)                                    \
    X(FirstSceneBB) X(SettingBB) X(InfoBB) X(ExitBB) X(StoreBB) X(LoadingBB) X(LevelSelectionBB)     \
    X(ModeSelectionBB) X(CharacterSelectionBB) X(GarageSelectionBB) X(PauseBB) X(CompleteBB)         \
    X(FailBB) X(WatchVideoBB) X(OtherSceneBB)
// clang-format on
