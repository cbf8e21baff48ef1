/*
 * Sets up the purchase side in three passes that must run in order. CreatePurchases registers
 * assets and services by name, WirePurchases finds them by those names and links them with raw
 * pointers, and StartPurchases builds the purchase overlay, starts the boosters and gives the
 * local store its product details. The names are the only link between the passes, so a name has
 * to be spelled alike wherever it occurs. The reward handler, the piggy bank and the social
 * promotions share the same booster and amount objects. The store gets the reward handler and a
 * grant callback through which the piggy bank pays out.
 */
#include "monetization/PurchasesInstall.h"

#include "analytics/AnalyticsSystem.h"
#include "core/install/InstallContext.h"
#include "core/inventory/IAPReward.h"
#include "core/inventory/Inventory.h"
#include "core/variables/DBVariables.h"
#include "engine/Log.h"
#include "gameplay/difficulty/DynamicDifficultyInt.h"
#include "monetization/piggy/PiggyBankData.h"
#include "monetization/promotions/PurchasePanelController.h"
#include "monetization/promotions/SocialRemoteReader.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "monetization/rewards/RewardHandler.h"
#include "monetization/rewards/TimedBonus.h"
#include "monetization/store/IAPRecordBook.h"
#include "monetization/store/IAPStore.h"
#include "platform/sdk/MainLoopQueue.h"
#include "platform/store/LocalPlatformStore.h"
#include "platform/store/StoreConfirmationPanel.h"
#include "monetization/shop/StoreData.h"
#include "monetization/shop/StoreTemplate.h"
#include "monetization/shop/StoreView.h"
#include "shell/floaters/GenericFloaterSpawnData.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"
#include "shell/widgets/ViewBuilder.h"

namespace QM::Application {
namespace {

namespace V = Keel::Variables;
namespace M = QM::Monetization;
using QM::Monetization::IAPRewardType;

constexpr const char* RewardKinds[] = {"CoinsReward",       "MagnetReward",     "UndoReward",
                                       "ShuffleReward",     "RemoveAdsReward",  "PremiumSlotReward",
                                       "DoubleTilesReward", "DoublePiggyReward", "InfiniteLivesReward"};

// One booster's assets, by name.
struct BoosterNames {
    // Asset name of the booster object itself; the rest of the wiring reaches it through the
    // TimedBonus base.
    const char* booster;
    // Created as a DBEpochTime when this subsystem owns it, but looked up as a DBInt.
    const char* endTime;
    const char* active;
    // Names the Int that the booster holds as BonusDuration; the rewards handler or a promotion
    // may hold the same object.
    const char* duration;
    // Names the string asset that the booster receives as RemainingTimeString.
    const char* text;
};

// The end times and flags of the double-tiles, piggy and lives boosters are the star chest's and the lives' saved
// values (they came first); the boosters drive them.
constexpr BoosterNames DoubleTiles{"DoubleTilesTimedBonus", "DoubleTilesEndTime", "DoubleTilesBoosterActive",
                                   "DoubleTilesDuration", "DoubleTilesRemainingTime"};
// The saved end time goes by an energy name while the other four names speak of lives. The keys
// must stay as they are, since they are matched as text.
constexpr BoosterNames InfiniteLives{"InfiniteLivesBooster", "InfiniteEnergyEndTime", "IsInfiniteLivesBonusActive",
                                     "InfiniteLivesDuration", "InfiniteLivesRemainingTime"};
constexpr BoosterNames InfiniteUndo{"InfiniteUndoBooster", "InfiniteUndoEndTime", "InfiniteUndoBoosterActive",
                                    "InfiniteUndoDuration", "InfiniteUndoRemainingTime"};
constexpr BoosterNames NoAds{"NoAdsBooster", "NoAdsBoosterEndTime", "NoAdsBoosterActive", "NoAdsBoosterDuration",
                             "NoAdsRemainingTime"};
constexpr BoosterNames Piggy{"PiggyBooster", "PiggyBoosterEndTime", "PiggyBoosterActive", "PiggyBoosterDuration",
                             "PiggyBoosterRemainingTime"};

// The promotions in use: type, its saved "granted" flag, its running flag and amount, and the booster it drives.
struct PromotionNames {
    // Copied into SocialInfo::EventType; JigsawDiscount is also tested by CreatePurchases to
    // decide which assets to create.
    M::SocialType type;
    // Created here as a saved DBBool for every row, the jigsaw discount included.
    const char* granted;
    const char* active;
    const char* amount;
    // Null when the promotion drives no timed booster; its SocialInfo then keeps the default bonus
    // and duration. The tables pointed to have static storage, so the pointers stay valid.
    const BoosterNames* booster;
};

// The row order becomes the order of the reader's Infos. The piggy row's flag and amount are also
// read by the piggy bank, where the amount serves as a bonus percentage.
constexpr PromotionNames Promotions[] = {
    {M::SocialType::InfiniteLives, "SocialInfiniteLivesGranted", "SocialInfiniteLivesActive",
     "SocialInfiniteLivesValue", &InfiniteLives},
    {M::SocialType::PiggyDouble, "SocialPiggyGranted", "SocialPiggyBoosterActive", "SocialPiggyBoosterValue", &Piggy},
    {M::SocialType::DoubleTiles, "SocialDoubleTilesGranted", "SocialDoubleTilesActive", "SocialDoubleTilesValue",
     &DoubleTiles},
    {M::SocialType::JigsawDiscount, "SocialJigsawGranted", "JigsawDiscountActive", "JigsawDiscountValue", nullptr},
    {M::SocialType::UnlimitedUndos, "SocialUnlimitedUndoGranted", "SocialUnlimitedUndoActive",
     "SocialUnlimitedUndoValue", &InfiniteUndo},
};

// The booster objects are this subsystem's; `own` says whether its end time, flag and duration are too, or belong
// to the feature that made them first (the lives, the star chest, the weekday event, the power-ups).
template <typename B> void CreateBooster(InstallContext& root, const BoosterNames& n, bool own) {
    // B picks the concrete class to register; later lookups ask for TimedBonus, so B has to derive
    // from it.
    root.Assets().Create<B>(n.booster);
    // This compares pointers, not characters. It works because the tables are passed by reference,
    // so the lives booster arrives with the very pointer it is compared with. Its text is not
    // created here and has to come from elsewhere before WireBooster asks for it.
    if (n.text != InfiniteLives.text) {
        root.Assets().Create<V::String>(n.text);
    }
    // When the values belong to another feature, nothing is created for them here, and WireBooster
    // later finds that feature's objects under the same names.
    if (own) {
        root.Assets().Create<V::Int>(n.duration);
        root.Assets().Create<V::DBEpochTime>(n.endTime);
    }
}

// A lookup for assets that should exist: a missing one is logged and returned as null, and set-up
// goes on. Plain root.Find is used where absence is to pass without a log line.
template <typename T> T* Need(InstallContext& root, const std::string& name) {
    T* found = root.Find<T>(name);
    if (!found) {
        Engine::Log::Error("[ERROR][IAP] Wiring: no asset " + name + " of the expected kind");
    }
    return found;
}

// Fills the parts shared by all boosters through the base class. Null comes back only when the
// booster itself is missing; a missing part is logged by Need and leaves just that field null.
M::TimedBonus* WireBooster(InstallContext& root, const BoosterNames& n) {
    auto* b = Need<M::TimedBonus>(root, n.booster);
    if (!b) {
        return nullptr;
    }
    b->EndTime = Need<V::DBInt>(root, n.endTime);
    b->IsActive = Need<V::Bool>(root, n.active);
    // Borrowed from the runtime, which must therefore outlive the booster.
    b->Clock = &root.Runtime().Clock();
    b->BonusDuration = Need<V::Int>(root, n.duration);
    b->RemainingTimeString = Need<V::String>(root, n.text);
    // Uses Find rather than Need, so a game without this event starts with no error logged.
    b->TimeMachineTick = root.Find<Keel::Events::GameEvent>("TimeMachineTick");
    return b;
}

// The shop's template inputs live as long as the game; the templates keep pointers to them.
struct ShopParts {
    // Empty until WireShop builds it; the struct itself is added earlier, in CreatePurchases.
    std::unique_ptr<QM::UI::ViewBuilder> views;
    ::UI::Store::CardServices services;
    ::UI::Store::ShopAssets assets;
};


// Turns a reward kind's name into a sprite index, using art for some kinds and emoji for others.
// DoubleTilesReward has no branch of its own, so it gets the last line's icon, as does any unknown
// name.
int KindIcon(const QM::UI::ViewBuilder& b, const std::string& kind) {
    if (kind == "CoinsReward") {
        return b.ArtSprite("coin");
    }
    if (kind == "MagnetReward") {
        return b.ArtSprite("icon_magnet");
    }
    if (kind == "ShuffleReward") {
        return b.ArtSprite("icon_shuffle");
    }
    if (kind == "UndoReward") {
        return b.ArtSprite("icon_undo");
    }
    if (kind == "InfiniteLivesReward") {
        return b.ArtSprite("heart_infinite");
    }
    if (kind == "PremiumSlotReward") {
        return b.ArtSprite("tray_slot_extra");
    }
    if (kind == "RemoveAdsReward") {
        return b.EmojiSprite("1f6ab");
    }
    if (kind == "DoublePiggyReward") {
        return b.EmojiSprite("1f437");
    }
    return b.EmojiSprite("2728");
}

} // namespace

// Declared ahead because WirePurchases calls it before its definition. It needs the ShopParts
// service that CreatePurchases adds.
void WireShop(InstallContext& root);

// Registers objects under their names and leaves the links between assets to WirePurchases. The
// exceptions are the shop templates and the local platform store, which are connected here.
void CreatePurchases(InstallContext& root) {
    auto& db = root.Assets();
    // The coin and power-up kinds are the level's; these are the shop's own.
    for (const char* kind : {"RemoveAdsReward", "PremiumSlotReward", "DoubleTilesReward", "DoublePiggyReward",
                             "InfiniteLivesReward"}) {
        db.Create<IAPRewardType>(kind);
    }

    // Only the undo booster passes true, so only its duration and end time are created here. For
    // the other four, the owning features must have created them before WirePurchases runs.
    CreateBooster<M::DoubleTilesTimedBonus>(root, DoubleTiles, false);
    CreateBooster<M::InfiniteLivesBooster>(root, InfiniteLives, false);
    CreateBooster<M::InfiniteUndoBooster>(root, InfiniteUndo, true);
    CreateBooster<M::NoAdsBooster>(root, NoAds, false);
    CreateBooster<M::PiggyBooster>(root, Piggy, false);

    db.Create<Keel::Events::GameEvent>("TriggerSaveStateRequested");
    db.Create<M::RewardHandlerImpl>("RewardHandler");
    // WirePurchases looks this up as a DBString, so the type has to keep that base.
    db.Create<Keel::Store::IAPRecordsString>("InAppRecords");
    db.Create<Keel::Store::IAPRecordBook>("IAPRecordBook");
    db.Create<V::DBFloat>("TotalSpending");
    db.Create<V::Int>("LastAdShowTime");
    db.Create<Keel::Store::IAPStore>("IAPStore");

    db.Create<M::PiggyBankDataImpl>("PiggyBankData");
    // One object with two users: the piggy bank takes it as a PiggyCoin and the rewards handler as
    // a DBInt, so both change the same count.
    db.Create<QM::Inventory::PiggyCoin>("PiggyAmount");
    db.Create<V::DBInt>("PiggyBankIndex");
    db.Create<V::Bool>("CanShowPiggyTutorial");
    db.Create<Keel::Events::GameEvent>("PiggyFilled");

    db.Create<M::SocialRemoteReaderImpl>("SocialRemoteReader");
    db.Create<V::String>("SocialRemoteString");
    // Driven by the table, so a new promotion needs only a new row for its assets to be created
    // here and wired later.
    for (const PromotionNames& p : Promotions) {
        db.Create<V::DBBool>(p.granted);
        // The jigsaw discount's flag and percentage are the jigsaw's price settings.
        if (p.type != M::SocialType::JigsawDiscount) {
            db.Create<V::Bool>(p.active);
            db.Create<V::Int>(p.amount);
        }
    }

    db.Create<::UI::Store::StoreViewState>("StoreViewState");
    db.Create<::UI::Store::StoreSubstateImpl>("StoreSubstate");
    db.Create<::UI::Store::StoreDataList>("StoreDataList");
    db.Create<::UI::Store::StoreSounds>("StoreSounds");
    db.Create<Keel::Events::GameEventWithBool>("PurchasePanelStatusChange");
    db.Create<Keel::Events::GameEvent>("PurchaseSuccessful");
    // Added while still empty, because the templates register against the address of its assets.
    // WireShop later fills this same object, so it must not be replaced or moved in between.
    auto& shop = root.AddService(std::make_unique<ShopParts>());
    ::UI::Store::StoreTemplate::Register(root.Templates(), shop.assets);

    // A platform store that is already registered is kept. The local store, its queue and its
    // confirmation panel are built only when there is none.
    if (!root.Service<Platform::Store::IPlatformStore>()) {
        auto* loop = root.Service<Platform::MainLoopQueue>();
        // An existing queue is reused; otherwise one is added and looked up again to get the
        // pointer the local store needs.
        if (!loop) {
            root.AddService(std::make_unique<Platform::MainLoopQueue>(root.Runtime()));
            loop = root.Service<Platform::MainLoopQueue>();
        }
        // An empty profile directory gives an empty path. Joining the file name to it regardless
        // would give a relative path, and so a file in the working directory.
        const auto file = root.Options().profileDir.empty() ? std::filesystem::path()
                                                            : root.Options().profileDir / "store_purchases.json";
        auto& store = root.AddService(std::make_unique<Platform::Store::LocalPlatformStore>(*loop, file));
        // Registers the local store under its interface, which is the type that WirePurchases and
        // StartPurchases ask for.
        root.Provide<Platform::Store::IPlatformStore>(store);
        auto& panel = root.AddService(std::make_unique<Platform::Store::StoreConfirmationPanel>(root.Runtime()));
        store.SetPresenter(panel.Presenter());
    }
}

// Must follow CreatePurchases: the handler, record book, store, piggy bank and promotion reader
// are dereferenced without a check because that pass made them. Assets of other features are
// fetched as pointers that may be null.
void WirePurchases(InstallContext& root) {
    auto kind = [&root](const char* name) { return Need<IAPRewardType>(root, name); };
    // Null when no such service is registered; it is passed on in that state to both the rewards
    // handler and the store.
    auto* analytics = root.Service<QM::Analytics::AnalyticsSystem>();

    auto& rewards = *root.Find<M::RewardHandlerImpl>("RewardHandler");
    rewards.CoinsReward = kind("CoinsReward");
    rewards.MagnetReward = kind("MagnetReward");
    rewards.UndoReward = kind("UndoReward");
    rewards.ShuffleReward = kind("ShuffleReward");
    rewards.RemoveAdsIAP = kind("RemoveAdsReward");
    rewards.PremiumSlotIAP = kind("PremiumSlotReward");
    rewards.DoubleTiles = kind("DoubleTilesReward");
    rewards.DoublePiggyBonus = kind("DoublePiggyReward");
    rewards.InfiniteLivesBonus = kind("InfiniteLivesReward");
    rewards.Coins = Need<QM::Inventory::Coin>(root, "Coins");
    rewards.Magnet = Need<QM::Inventory::DBPowerUp>(root, "MagnetPowerUp");
    rewards.Shuffle = Need<QM::Inventory::DBPowerUp>(root, "ShufflePowerUp");
    rewards.Undo = Need<QM::Inventory::DBPowerUp>(root, "UndoPowerUp");
    // The same object as piggy.PiggyAmount below, seen here through its DBInt base.
    rewards.PiggyCoins = Need<V::DBInt>(root, "PiggyAmount");
    rewards.RemoveAds = Need<V::DBBoolWithEvent>(root, "RemoveAds");
    // One saved flag for the bought tray slot: the tray's own.
    rewards.PremiumSlot = Need<V::DBBool>(root, "HasBoughtExtraSlot");
    // The lives count is stored under the energy name.
    rewards.LivesCount = Need<V::DBInt>(root, "EnergyCount");
    rewards.GameLevel = Need<V::DBInt>(root, "GameLevel");
    rewards.DoubleTilesTimedBonus = WireBooster(root, DoubleTiles);
    rewards.InfiniteLivesBooster = WireBooster(root, InfiniteLives);
    rewards.PiggyBooster = WireBooster(root, Piggy);
    // The undo and no-ads boosters are not handed to the rewards handler, so the results are
    // dropped. The calls still matter, since they give both boosters their clock, end time and
    // flag before StartPurchases calls Init.
    WireBooster(root, InfiniteUndo);
    WireBooster(root, NoAds);
    // BoosterPercentage is set through the concrete class, so the booster is looked up again as a
    // PiggyBooster instead of using the TimedBonus pointer from above.
    if (auto* piggyBooster = root.Find<M::PiggyBooster>(Piggy.booster)) {
        piggyBooster->BoosterPercentage = root.Find<V::Int>("PiggyBoosterPercentage");
    }
    // These are the same Int objects that WireBooster gave the boosters as BonusDuration, so the
    // handler and the booster see one value.
    rewards.DoubleTilesBoosterDuration = root.Find<V::Int>(DoubleTiles.duration);
    rewards.InfiniteLivesBoosterDuration = root.Find<V::Int>(InfiniteLives.duration);
    rewards.PiggyBoosterDuration = root.Find<V::Int>(Piggy.duration);
    rewards.TriggerSaveState = root.Find<Keel::Events::GameEvent>("TriggerSaveStateRequested");
    rewards.Analytics = analytics;

    auto& book = *root.Find<Keel::Store::IAPRecordBook>("IAPRecordBook");
    book.InAppRecords = root.Find<V::DBString>("InAppRecords");

    auto& store = *root.Find<Keel::Store::IAPStore>("IAPStore");
    store.IAPRecordBook = &book;
    store.PremiumUser = Need<V::Bool>(root, "PremiumUser");
    store.FirebasePremiumUser = Need<V::Bool>(root, "FirebasePremiumUser");
    store.DynamicDifficulty = root.Find<QM::GamePlay::DynamicDifficultyInt>("DynamicDifficultyInt");
    store.LastAdShowTime = root.Find<V::Int>("LastAdShowTime");
    store.RewardHandler = &rewards;
    store.TotalSpending = root.Find<V::DBFloat>("TotalSpending");
    store.Analytics = analytics;
    store.Platform = root.Service<Platform::Store::IPlatformStore>();
    // Turns kind names into the very IAPRewardType objects the handler was given above, so both
    // sides refer to the same instances.
    store.ResolveRewardKinds([&root](const std::string& name) { return root.Find<IAPRewardType>(name); });

    auto& piggy = *root.Find<M::PiggyBankDataImpl>("PiggyBankData");
    piggy.PiggyBankIndex = root.Find<V::Int>("PiggyBankIndex");
    piggy.PiggyBoosterPercentage = root.Find<V::Int>("PiggyBoosterPercentage");
    piggy.PiggyAmount = root.Find<QM::Inventory::PiggyCoin>("PiggyAmount");
    piggy.CoinAmount = root.Find<QM::Inventory::Coin>("Coins");
    piggy.PiggyFilled = root.Find<Keel::Events::GameEvent>("PiggyFilled");
    piggy.IsDoublePiggyBonusActive = root.Find<V::Bool>(Piggy.active);
    piggy.CanShowTutorial = root.Find<V::Bool>("CanShowPiggyTutorial");
    // This flag and the value below come from the PiggyDouble row of Promotions; the promotion
    // reader holds the same two objects.
    piggy.SocialPiggyBooster = root.Find<V::Bool>("SocialPiggyBoosterActive");
    piggy.SocialPiggyValue = root.Find<V::Int>("SocialPiggyBoosterValue");
    // Ties each tier to its store product. A tier whose product is not found logs an error and
    // shows its configured price instead.
    piggy.ResolveItems(store);
    // The payout runs on the purchase's grant, whichever view (or none) started it.
    store.ItemGranted = [&piggy](const Keel::Store::IAPItem& item) {
        if (piggy.IsPiggyItem(item)) {
            piggy.PurchasedPiggyBank();
        }
    };

    WireShop(root);

    auto& reader = *root.Find<M::SocialRemoteReaderImpl>("SocialRemoteReader");
    reader.RemoteString = root.Find<V::String>("SocialRemoteString");
    // Read as a plain Int here and as a DBInt by the rewards handler; it is one object.
    reader.Gamelevel = root.Find<V::Int>("GameLevel");
    reader.FirebaseRemoteValuesUpdated = root.Find<Keel::Events::GameEvent>("FirebaseRemoteValuesUpdated");
    // Emptied first, so that wiring again does not list each promotion twice.
    reader.Infos.clear();
    for (const PromotionNames& p : Promotions) {
        M::SocialInfo info;
        info.EventType = p.type;
        info.HasGottenBooster = root.Find<V::DBBool>(p.granted);
        info.IsActive = root.Find<V::Bool>(p.active);
        info.RewardAmount = root.Find<V::Int>(p.amount);
        // Four of the five rows name a booster. The jigsaw discount does not, so its bonus and
        // duration stay at their defaults.
        if (p.booster) {
            info.TimeBasedBonus = root.Find<M::TimedBonus>(p.booster->booster);
            info.TimeBonusDuration = root.Find<V::Int>(p.booster->duration);
        }
        reader.Infos.push_back(info);
    }
}

// Fills the ShopParts object the templates already refer to: first the view builder, then the card
// services, then the assets that point to both. WirePurchases calls it once the store has its
// links.
void WireShop(InstallContext& root) {
    ShopParts& shop = *root.Service<ShopParts>();
    shop.views = std::make_unique<QM::UI::ViewBuilder>(
        root.Runtime(), root.Find<QM::UI::ButtonClickAnimationConfig>("ButtonClickAnimationConfig"));
    auto* store = root.Find<Keel::Store::IAPStore>("IAPStore");
    auto& data = *root.Find<::UI::Store::StoreDataList>("StoreDataList");
    // Matches the shop's entries to the store's products, so the store's catalogue has to be
    // loaded by now.
    data.ResolveItems(*store);
    auto* sounds = root.Find<::UI::Store::StoreSounds>("StoreSounds");

    ::UI::Store::CardServices& s = shop.services;
    s.Store = store;
    s.Sounds = sounds;
    s.VibrationEnabled = root.Find<V::Bool>("VibrationEnabled");
    s.ShowGenericFloater = root.Find<QM::UI::GameEventWithGenericFloaterData>("ShowGenericFloater");
    s.PurchasePanelStatusChange = root.Find<Keel::Events::GameEventWithBool>("PurchasePanelStatusChange");
    s.PurchaseSuccessful = root.Find<Keel::Events::GameEvent>("PurchaseSuccessful");
    // The callback below keeps this raw pointer, so it must not be used after shop.views is reset
    // or replaced.
    const QM::UI::ViewBuilder* views = shop.views.get();
    s.KindIcon = [views](const std::string& kind) { return KindIcon(*views, kind); };

    auto* state = Need<::UI::Store::StoreViewState>(root, "StoreViewState");
    // A missing state is logged by Need and then passed on as null to the shop assets and the
    // substate.
    if (state) {
        state->EventWithCloseReason = root.Find<Keel::Events::GameEventWithInt>("StoreViewClose");
        state->Analytics = root.Service<QM::Analytics::AnalyticsSystem>();
    }

    ::UI::Store::ShopAssets& a = shop.assets;
    a.Views = views;
    // Points into the same ShopParts object, so the two members have to stay together at one
    // address.
    a.Services = &s;
    a.Data = &data;
    a.Sounds = sounds;
    a.Coins = root.Find<QM::Inventory::Coin>("Coins");
    a.UpdateCoinValue = root.Find<Keel::Events::GameEvent>("UpdateCoinValue");
    a.RemoveAds = root.Find<V::Bool>("RemoveAds");
    a.PremiumUser = root.Find<V::Bool>("PremiumUser");
    a.PiggyBankData = root.Find<M::PiggyBankDataImpl>("PiggyBankData");
    a.GetMoreLivesCost = root.Find<V::Int>("EnergyRefillCoinCost");
    a.ViewState = state;
    // The same event object the card services hold, so both sides share one success signal.
    a.PurchaseSuccessEvent = s.PurchaseSuccessful;

    auto* modal = Need<::UI::Store::StoreSubstateImpl>(root, "StoreSubstate");
    // Comes last, so leaving early costs only the substate's links; services and assets are
    // already filled.
    if (!modal) {
        return;
    }
    auto& substate = *modal;
    substate.CoinRewardType = root.Find<IAPRewardType>("CoinsReward");
    substate.CoinCount = a.Coins;
    substate.ViewState = state;
    substate.ForceUpdateCoins = root.Find<Keel::Events::GameEvent>("UpdateCoinValue");
}

// Runs after WirePurchases, as it uses the wired boosters and the store's items.
void StartPurchases(InstallContext& root) {
    // The purchase overlay over every screen; it dims only, so a store that never answers cannot lock the game.
    Engine::Object* overlay = root.Runtime().PersistentRoot()->CreateChild("PurchaseOverlay");
    root.OwnPersistentObject(overlay);
    overlay->SetIsRect(true);
    // Anchors in opposite corners with no extra size stretch the overlay over its whole parent;
    // the panel below does the same.
    overlay->Rect().anchorMin = {0.0f, 0.0f};
    overlay->Rect().anchorMax = {1.0f, 1.0f};
    overlay->Rect().sizeDelta = {0.0f, 0.0f};
    // A high order keeps this canvas in front of those with lower ones.
    overlay->AddComponent<Engine::Canvas>()->SetSortingOrder(31000);
    Engine::Object* panel = overlay->CreateChild("Panel");
    panel->SetIsRect(true);
    panel->Rect().anchorMin = {0.0f, 0.0f};
    panel->Rect().anchorMax = {1.0f, 1.0f};
    panel->Rect().sizeDelta = {0.0f, 0.0f};
    auto* dim = panel->AddComponent<Engine::Image>();
    // Starts fully transparent; the controller receives this image as PanelImage.
    dim->SetColor(Engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    // Keeps the image from catching touches, so the screens below stay usable while it is shown.
    dim->SetRaycastTarget(false);
    panel->SetActive(false);
    // Sits on the overlay and not on the panel, so the controller stays active while the panel is
    // switched off.
    auto* controller = overlay->AddComponent<M::PurchasePanelController>();
    controller->PanelImage = dim;
    // The same event that WireShop gives the card services, which is how the shop and the overlay
    // are connected.
    controller->StoreIAPViewChanged = root.Find<Keel::Events::GameEventWithBool>("PurchasePanelStatusChange");

    // The weekday booster event starts the boosters too; Init runs once per process either way.
    for (const BoosterNames* n : {&DoubleTiles, &InfiniteLives, &InfiniteUndo, &NoAds, &Piggy}) {
        // A booster that was not registered is skipped. The others already have the end time, flag
        // and clock that WireBooster looked up.
        if (auto* b = root.Find<M::TimedBonus>(n->booster)) {
            b->Init();
        }
    }
    // Only the local store is given titles and prices from the catalogue. With any other store, or
    // none, the cast yields null and the step is skipped.
    if (auto* platform = dynamic_cast<Platform::Store::LocalPlatformStore*>(
            root.Service<Platform::Store::IPlatformStore>())) {
        if (auto* store = root.Find<Keel::Store::IAPStore>("IAPStore")) {
            for (const auto& item : store->IAPItems) {
                platform->SetMetadata(item->SKU, {"USD", Keel::Store::FormatDollars(item->Price), item->Title});
            }
        }
    }
}

} // namespace QM::Application
