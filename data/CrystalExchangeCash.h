#pragma once
// One exchange offer a shop screen shows when the player is short of a price: crystals to pay
// and the cash or vouchers they buy. Accepting it calls GameData::OnExchgCurrcy.
#include "data/GameEnums.h"

struct CrystalExchangeCash {
    int  Crystal = 0;            // crystals to pay
    int  Cash = 0;               // cash received
    int  Voucher = 0;            // vouchers received
    bool CashOrVoucher = false;  // true when the offer pays cash

    // The offer that covers a shortfall in cash or vouchers: the shortfall itself, for the
    // crystals it costs at the configured rate, rounded up. Nothing for another currency or a
    // shortfall of 0 or less.
    static CrystalExchangeCash ForShortfall(GameCurrencyType currency, int shortfall);
};
