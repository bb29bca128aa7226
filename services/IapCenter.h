#pragma once
// The advert-rewarded crystal packs, on the scene object "IapCenter". A pack is asked for, a
// rewarded advert runs through the advert facade, and an earned advert credits the pack's crystals
// through the crediting the profile installs (the profile lives in a layer above this one).
#include <functional>
#include <string>

#include "engine/core/Component.h"

class IapCenter : public engine::Component {
    ENGINE_COMPONENT(IapCenter, engine::Component)
public:
    enum class IapIdName : int {
        None = -1,
        Cent99 = 0,
        Cent499 = 1,
        Cent999 = 2,
        Cent1999 = 3,
        Cent4999 = 4,
        Cent9999 = 5,
        Count = 6,
    };
    using OnPurchaseSucess = std::function<void(IapIdName)>;
    using OnPurchaseError = std::function<void(IapIdName)>;
    using OnPurchaseCancel = std::function<void(IapIdName)>;
    // Adds the crystals to the profile, reports the purchase and saves.
    using Crediting = std::function<void(IapIdName id, int crystals)>;

    static IapCenter* Instance() { return instance; }
    // Creates the object "IapCenter" at the origin with the centre when there is none.
    static void CheckIapCenter();
    static void SetCrediting(Crediting crediting);

    // The enumeration name; a number without a name as its decimal number.
    static std::string IdName(IapIdName id);
    static int GetIapCrystalCount(IapIdName id);

    IapIdName CurBuyingId() const { return cur_iap_id; }
    // `count` is not used: one pack per advert.
    void NowPurchaseProduct(IapIdName id, const std::string& count, OnPurchaseSucess on_success,
                            OnPurchaseError on_error, OnPurchaseCancel on_cancel);
    void PurchaseSucess();
    void PurchaseCancel();
    void PurchaseError();

    void Awake() override;
    void OnDestroy() override;

private:
    void OnPurchaseSucessStep();
    void OnPurchaseCancelStep();
    void OnPurchaseErrorStep();
    void OnAdvertResult(bool earned);

    static IapCenter* instance;
    IapIdName cur_iap_id = IapIdName::None;
    OnPurchaseSucess on_purchase_sucess;
    OnPurchaseError on_purchase_error;
    OnPurchaseCancel on_purchase_cancel;
};
