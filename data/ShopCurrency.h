#pragma once
// What the shop operations share: the name a currency carries at the front of a spend's
// statistics event ("Gold_Use_Buy_Weapon", "Vouchers_Use_...", "zCrystal_Use_...").
#include "data/GameEnums.h"

namespace shop_currency {

inline const char* EventPrefix(GameCurrencyType type) {
    switch (type) {
    case GameCurrencyType::Cash: return "Gold";
    case GameCurrencyType::Voucher: return "Vouchers";
    case GameCurrencyType::Crystal: return "zCrystal";
    case GameCurrencyType::None: break;
    }
    return "";
}

inline const char* CurrencyName(GameCurrencyType type) {
    switch (type) {
    case GameCurrencyType::Cash: return "Cash";
    case GameCurrencyType::Voucher: return "Voucher";
    case GameCurrencyType::Crystal: return "Crystal";
    case GameCurrencyType::None: break;
    }
    return "None";
}

inline bool IsCashOrVoucher(GameCurrencyType type) {
    return type == GameCurrencyType::Cash || type == GameCurrencyType::Voucher;
}

inline bool IsCurrency(GameCurrencyType type) {
    return IsCashOrVoucher(type) || type == GameCurrencyType::Crystal;
}

} // namespace shop_currency
