/*
 * Gives out crystal packs in return for a rewarded advert. NowPurchaseProduct stores the pack and
 * the caller's callbacks, then shows the advert, whose result comes back through OnAdvertResult.
 * The result runs an inner step first, which logs and on success credits the crystals, and then
 * the caller's callback. Both read cur_iap_id, so one request is current at a time. The crediting
 * function has to be installed with SetCrediting before a success can reach the profile.
 */
#include "services/IapCenter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "services/AdverraEasy.h"

IapCenter* IapCenter::instance = nullptr;

ENGINE_DEFINE_COMPONENT(IapCenter) {}

namespace {

IapCenter::Crediting& CreditingSlot() {
    static IapCenter::Crediting crediting;
    return crediting;
}

} // namespace

void IapCenter::CheckIapCenter() {
    if (engine::GameObject::Find("IapCenter") || !engine::World::Current()) return;
    engine::GameObject::Create("IapCenter")->AddComponent<IapCenter>();
}

void IapCenter::SetCrediting(Crediting crediting) { CreditingSlot() = std::move(crediting); }

// The switch has no default, so compilers can warn about an enumerator without a name. A value
// outside the enum comes out as its number, 42 as "42".
std::string IapCenter::IdName(IapIdName id) {
    switch (id) {
    case IapIdName::None: return "None";
    case IapIdName::Cent99: return "Cent99";
    case IapIdName::Cent499: return "Cent499";
    case IapIdName::Cent999: return "Cent999";
    case IapIdName::Cent1999: return "Cent1999";
    case IapIdName::Cent4999: return "Cent4999";
    case IapIdName::Cent9999: return "Cent9999";
    case IapIdName::Count: return "Count";
    }
    return std::to_string(static_cast<int>(id));
}

// Ids that are not packs, None and Count among them, are worth 0 crystals.
int IapCenter::GetIapCrystalCount(IapIdName id) {
    switch (id) {
    case IapIdName::Cent99: return 25;
    case IapIdName::Cent499: return 150;
    case IapIdName::Cent999: return 350;
    case IapIdName::Cent1999: return 800;
    case IapIdName::Cent4999: return 2500;
    case IapIdName::Cent9999: return 6200;
    default: return 0;
    }
}

// The pack alone decides the crystals; the count text is not read.
void IapCenter::NowPurchaseProduct(IapIdName id, const std::string& /*count*/, OnPurchaseSucess on_success,
                                   OnPurchaseError on_error, OnPurchaseCancel on_cancel) {
    const std::string name = IdName(id);
    engine::Log::Info("NowPurchaseProduct:", name);
    const int number = static_cast<int>(id);
    if (number < 0 || number > 5) engine::Log::Error("Iap Purchase Id Error id_name:", name);
    // A new request takes over at once: late results of an earlier advert count for this pack.
    cur_iap_id = id;
    on_purchase_sucess = std::move(on_success);
    on_purchase_error = std::move(on_error);
    on_purchase_cancel = std::move(on_cancel);

    // Without a facade the request ends as a cancel before this method returns, so the callbacks
    // must be stored by then.
    AdverraEasy* facade = AdverraEasy::instance();
    if (!facade) {
        engine::Log::Error("NowPurchaseProduct: no advert facade in this scene; ", name, " is not offered");
        PurchaseCancel();
        return;
    }
    // The facade may answer after this object is gone (a scene load between show and close).
    engine::Handle<IapCenter> self(this);
    // The lambda holds a handle instead of this; if the object is gone when the advert closes, the
    // result is dropped and nothing is credited.
    facade->ShowRewardedAd([self](bool earned) {
        if (IapCenter* center = self.Get()) center->OnAdvertResult(earned);
    });
}

void IapCenter::OnAdvertResult(bool earned) {
    if (earned) {
        engine::Log::Warning("ShowRewardedAd Done.");
        PurchaseSucess();
    } else {
        engine::Log::Warning("ShowRewardedAd cancel.");
        PurchaseCancel();
    }
}

// Crediting comes before the callback, so the caller's code runs after the profile has been given
// its crystals.
void IapCenter::PurchaseSucess() {
    OnPurchaseSucessStep();
    if (on_purchase_sucess) on_purchase_sucess(cur_iap_id);
}

void IapCenter::PurchaseCancel() {
    OnPurchaseCancelStep();
    if (on_purchase_cancel) on_purchase_cancel(cur_iap_id);
}

void IapCenter::PurchaseError() {
    OnPurchaseErrorStep();
    if (on_purchase_error) on_purchase_error(cur_iap_id);
}

void IapCenter::OnPurchaseSucessStep() {
    engine::Log::Info("Iap Purchase sucess id:", IdName(cur_iap_id));
    const int crystals = GetIapCrystalCount(cur_iap_id);
    // An empty function tests false. The amount then goes to the error log, and the caller's
    // success callback still follows.
    if (const Crediting& credit = CreditingSlot()) {
        credit(cur_iap_id, crystals);
    } else {
        engine::Log::Error("Iap Purchase sucess: no profile to credit ", crystals, " crystals to");
    }
}

void IapCenter::OnPurchaseCancelStep() { engine::Log::Info("Iap Purchase cancel id:", IdName(cur_iap_id)); }

void IapCenter::OnPurchaseErrorStep() { engine::Log::Info("Iap Purchase error id:", IdName(cur_iap_id)); }

void IapCenter::Awake() {
    instance = this;
    // The object outlives scene loads, so the pack and callbacks are still there when an advert
    // answers in a later scene.
    if (engine::World* world = game_object->GetWorld()) world->DontDestroyOnLoad(game_object);
}

void IapCenter::OnDestroy() {
    if (instance == this) instance = nullptr;
}
