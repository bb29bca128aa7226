// The weapon cards on the shipped weapon table: which property rows each card lists and in what
// order, their texts and upgrade buttons, the ammunition refill at the bullet limit, the one-level
// upgrades and their shortfall, and the buying card's availability, fragment slots and price.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GameDefine.h"
#include "frontend/WeaponCards.h"
#include "tests/frontend/FrontendTestWorld.h"

namespace {

using Type = WeaponPropertyType;

// One row: labels "Name", "Value", "Gain" and a button "Button" whose looks carry labels.
WeaponProperty* MakeRow(engine::Transform* parent, const std::string& name) {
    engine::GameObject* obj = engine::GameObject::Create(name);
    obj->transform->SetParent(parent, false);
    auto* row = obj->AddComponent<WeaponProperty>();
    // Adds a named child to the row and returns its label component, which is what the row's
    // fields refer to.
    const auto label = [&](const std::string& n) {
        engine::GameObject* g = engine::GameObject::Create(n);
        g->transform->SetParent(obj->transform, false);
        return g->AddComponent<ZUILabel>();
    };
    row->Name = label("Name");
    row->Value = label("Value");
    row->UpgradeValue = label("Gain");
    engine::GameObject* b = engine::GameObject::Create("Button");
    b->transform->SetParent(obj->transform, false);
    auto* button = b->AddComponent<ZUIButtonClick>();
    // Unlike the row's labels, these hang under the button and are returned as objects, because
    // the button refers to its looks by object. LabelOf finds the label inside.
    const auto look = [&](const std::string& n) {
        engine::GameObject* g = engine::GameObject::Create(n);
        g->transform->SetParent(b->transform, false);
        g->AddComponent<ZUILabel>();
        return g;
    };
    button->m_NormalLabelObj = look("normal");
    button->m_PressLabelObj = look("pressed");
    button->m_DisableLabelObj = look("disabled");
    row->UpgradeButton = button;
    return row;
}

// Builds a button with a normal and a pressed look only; the disabled look stays unset, unlike on
// the row buttons from MakeRow.
ZUIButtonClick* MakeButton(engine::Transform* parent, const std::string& name) {
    engine::GameObject* b = engine::GameObject::Create(name);
    b->transform->SetParent(parent, false);
    auto* button = b->AddComponent<ZUIButtonClick>();
    for (const char* n : {"normal", "pressed"}) {
        // The conditional below picks the member itself, not a copy, so the assignment wires the
        // right look. The name is wrapped in a std::string to compare its characters and not its
        // address.
        engine::GameObject* g = engine::GameObject::Create(n);
        g->transform->SetParent(b->transform, false);
        g->AddComponent<ZUILabel>();
        (std::string(n) == "normal" ? button->m_NormalLabelObj : button->m_PressLabelObj) = g;
    }
    return button;
}

// A look that is unset or has no label reads as an empty text, so a comparison with an expected
// price fails cleanly instead of following a null pointer.
std::string LabelOf(const engine::Handle<engine::GameObject>& look) {
    const ZUILabel* l = look.Get() ? look.Get()->GetComponent<ZUILabel>() : nullptr;
    return l ? l->Text() : "";
}

// A snapshot of one shown row, taken by value so that later refreshes of the card do not change
// it. The defaulted comparison covers all four members.
struct RowText {
    Type type;
    std::string name, value, gain;
    bool operator==(const RowText&) const = default;
};
// GoogleTest finds this through the argument's namespace, so it has to stay beside RowText; failed
// comparisons then print the four fields in readable form.
void PrintTo(const RowText& r, std::ostream* os) {
    *os << "{" << static_cast<int>(r.type) << ", " << r.name << ", " << r.value << ", " << r.gain << "}";
}

// Builds both cards by hand, without loading a scene, so these tests depend on the cards' code and
// the shipped tables but not on the templates. SetUp fills the references the cards use; a test
// then changes the GameData, calls the card and reads back its rows.
class WeaponCards : public ::testing::Test {
protected:
    void SetUp() override {
        world = frontend_test::OpenFrontendWorld("weapon_cards");
        data = GameData::Instance();
        cfg = GameConfig::Instance();
        ASSERT_TRUE(data && cfg);

        engine::GameObject* o = engine::GameObject::Create("Owned");
        owned = o->AddComponent<WeaponInfoOwned>();
        owned->EquipButton = MakeButton(o->transform, "Equip");
        // Row names count from 1, while the Properties list they go into is read from 0: "Prop1"
        // is Properties[0].
        for (int i = 1; i <= WeaponInfoOwned::kRows; ++i) owned->Properties.emplace_back(MakeRow(o->transform, "Prop" + std::to_string(i)));
        owned->Ammo = MakeRow(o->transform, "Ammo");

        engine::GameObject* n = engine::GameObject::Create("NotOwned");
        buying = n->AddComponent<WeaponInfoNotOwned>();
        buying->Button = MakeButton(n->transform, "Button");
        const auto sprite = [&](const std::string& name) {
            engine::GameObject* g = engine::GameObject::Create(name);
            g->transform->SetParent(n->transform, false);
            return g->AddComponent<ZUIMeshSprite>();
        };
        buying->GreenPointAD = sprite("GreenPointAD");
        buying->PriceCrystal = sprite("PriceCrystal");
        buying->PriceCash = sprite("PriceCash");
        engine::GameObject* amount = engine::GameObject::Create("PriceAmount");
        amount->transform->SetParent(n->transform, false);
        buying->PriceAmount = amount->AddComponent<ZUILabel>();
        engine::GameObject* day = engine::GameObject::Create("unlock_day_label");
        day->transform->SetParent(n->transform, false);
        buying->unlock_day_label = day->AddComponent<ZUILabel>();
        // Six slots are made, more than the three that the XM12 fills, so the tests can also see
        // that spare slots stay hidden.
        for (int i = 0; i < 6; ++i) {
            engine::GameObject* slot = engine::GameObject::Create("Debris" + std::to_string(i));
            slot->transform->SetParent(n->transform, false);
            // The names matter: the fragment test looks these children up by them.
            for (const char* part : {"bk", "bk2", "image"}) {
                engine::GameObject* g = engine::GameObject::Create(part);
                g->transform->SetParent(slot->transform, false);
                g->AddComponent<ZUIMeshSprite>();
            }
            // Slots start hidden, so one found active after UpdateInfo was switched on by the
            // card.
            slot->SetActive(false);
            buying->Debris.emplace_back(slot);
        }
        for (int i = 1; i <= 5; ++i) buying->Properties.emplace_back(MakeRow(n->transform, "Prop" + std::to_string(i)));
    }
    void TearDown() override { frontend_test::CloseFrontendWorld(world); }

    // Uses EXPECT because the fatal ASSERT macros cannot be used in a function that returns a
    // value. An unknown name is recorded as a failure and null still reaches the caller.
    WeaponData* Weapon(const std::string& name) {
        WeaponData* w = data->GetWeaponData(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Changes only the current avatar's primary weapon. The weapon's ownership state is untouched,
    // and a card filled earlier shows the change only after its next UpdateInfo.
    void Equip(const std::string& name) { data->GetAvatarData(data->cur_avatar)->primary_equipment = name; }
    // A copy of the weapon's row with a change, for values the shipped table never has.
    void Reconfigure(WeaponData* w, const std::function<void(WeaponConfig&)>& change) {
        // The row is copied because w->config is shared: a change made in place would reach
        // whoever else holds the same row.
        auto row = std::make_shared<WeaponConfig>(*w->config);
        change(*row);
        // The new row goes in before ResetData, so that the weapon's working values are taken from
        // it.
        w->config = row;
        w->ResetData();
    }
    // Collects the active rows only, so an index into the result counts shown rows, not the card's
    // slots. Tests about a particular slot read Properties directly.
    static std::vector<RowText> Rows(const std::vector<engine::Handle<WeaponProperty>>& rows) {
        std::vector<RowText> out;
        for (const auto& h : rows)
            if (h->game_object->ActiveSelf()) out.push_back({h->Type, h->NameText(), h->ValueText(), h->GainText()});
        return out;
    }
    static std::vector<Type> Types(const std::vector<engine::Handle<WeaponProperty>>& rows) {
        std::vector<Type> out;
        for (const RowText& r : Rows(rows)) out.push_back(r.type);
        return out;
    }
    // A null component counts as hidden, and only the object's own active flag is read, not its
    // parents'.
    static bool Shown(const engine::Component* c) { return c && c->game_object->ActiveSelf(); }

    std::unique_ptr<engine::World> world;
    GameData* data = nullptr;
    GameConfig* cfg = nullptr;
    WeaponInfoOwned* owned = nullptr;
    WeaponInfoNotOwned* buying = nullptr;
};

TEST(WeaponCardNumbers, GroupedDecimalsKeepTheirSign) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // The cases cover grouping by thousands, a carry (0.999 at two decimals becomes "1.00"),
    // rounding that keeps the sign (-0.0125 becomes "-0.013") and a negative that rounds to
    // nothing: -0.0004 loses its minus and reads "0.000".
    for (const Case& c : std::vector<Case>{{0, 2, "0.00"},
                                           {1234.5, 2, "1,234.50"},
                                           {1234567.891, 3, "1,234,567.891"},
                                           {-0.0125, 3, "-0.013"},
                                           {-0.0004, 3, "0.000"},
                                           {0.999, 2, "1.00"},
                                           {30, 0, "30"},
                                           {-1500, 0, "-1,500"}})
        EXPECT_EQ(FormatGrouped(c.value, c.decimals), c.text) << c.value;
}

TEST_F(WeaponCards, EquippedWeaponListsEveryGrowingPropertyWithItsPriceAndAmmo) {
    WeaponData* mp5 = Weapon("MP5");
    Equip("MP5");
    owned->UpdateInfo(mp5);

    EXPECT_TRUE(owned->showUpgrade);
    EXPECT_FALSE(Shown(owned->EquipButton.Get()));
    // The next range is kept whole, so at level 1 (25 of 25 to 40) it does not grow: no row.
    const std::vector<RowText> rows = Rows(owned->Properties);
    // Damage, rate of fire, accuracy and magazine fill the first four of the five slots. The count
    // must hold before the rows are read by index.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].type, Type::Damage);
    EXPECT_EQ(rows[0].name, "Damage (LV 1)");
    EXPECT_EQ(rows[0].value, FormatGrouped(mp5->damage_val, 2));
    EXPECT_EQ(rows[1].name, "Rate of Fire (LV 1)");
    EXPECT_EQ(rows[1].value, "0.120");
    // A faster next level shortens the interval: the gain reads negative, three decimals, no "+".
    ASSERT_FALSE(rows[1].gain.empty());
    EXPECT_EQ(rows[1].gain[0], '-');
    // Measures from the decimal point to the end: the point plus three digits makes 4.
    EXPECT_EQ(rows[1].gain.size() - rows[1].gain.find('.'), 4u) << rows[1].gain;
    // Accuracy is 100 minus the spread, so 86.00% means a spread of 14. The gain is the current
    // spread minus the next one, since a smaller spread is the better value and has to read as
    // positive.
    EXPECT_EQ(rows[2], (RowText{Type::Accuracy, "Accuracy (LV 1)", "86.00%",
                                "+" + FormatGrouped(mp5->stretch_max - mp5->stretch_max_next, 2) + "%"}));
    EXPECT_EQ(rows[3], (RowText{Type::Reload, "Magazine Capacity (LV 1)", "30",
                                "+" + std::to_string(mp5->clip_capacity_next - 30)}));
    EXPECT_EQ(rows[0].gain[0], '+');
    EXPECT_FALSE(Shown(owned->Properties[4].Get()));

    // The prices stand in the same order as the rows, so one index pairs each button with the
    // upgrade it sells.
    const int prices[] = {mp5->UpgradeDamagePrice(), mp5->UpgradeFrequencyPrice(), mp5->UpgradeStretchPrice(),
                          mp5->UpgradeClipPrice()};
    for (int i = 0; i < 4; ++i) {
        ZUIButtonClick* b = owned->Properties[static_cast<size_t>(i)]->UpgradeButton.Get();
        EXPECT_TRUE(Shown(b)) << i;
        EXPECT_FALSE(b->m_bDisable) << i;
        EXPECT_GT(prices[i], 0) << i;
        EXPECT_EQ(LabelOf(b->m_NormalLabelObj), std::to_string(prices[i])) << i;
        EXPECT_EQ(LabelOf(b->m_PressLabelObj), std::to_string(prices[i])) << i;
    }
    WeaponProperty* ammo = owned->Ammo.Get();
    EXPECT_TRUE(Shown(ammo));
    // 300 bullets are held, and one refill adds 120 for a price of 200.
    EXPECT_EQ(ammo->ValueText(), "300");
    EXPECT_EQ(ammo->GainText(), "+120");
    EXPECT_FALSE(ammo->UpgradeButton->m_bDisable);
    EXPECT_EQ(LabelOf(ammo->UpgradeButton->m_NormalLabelObj), "200");
}

TEST_F(WeaponCards, OwnedButNotEquippedShowsRowsWithoutUpgradesAndNoAmmo) {
    WeaponData* uzi = Weapon("Uzi");
    // The state is set by hand so that the card takes the Uzi as owned, while the MP5 stays the
    // equipped weapon.
    uzi->exist_state = WeaponExistState::Owned;
    Equip("MP5");
    owned->UpdateInfo(uzi);

    EXPECT_FALSE(owned->showUpgrade);
    EXPECT_TRUE(Shown(owned->EquipButton.Get()));
    EXPECT_FALSE(Shown(owned->Ammo.Get()));
    EXPECT_EQ(Types(owned->Properties), (std::vector<Type>{Type::Damage, Type::Frequency, Type::Accuracy, Type::Reload}));
    // Only shown rows are examined; a spare hidden row says nothing about whether upgrades are
    // withheld.
    for (const auto& row : owned->Properties)
        if (Shown(row.Get())) {
            EXPECT_FALSE(Shown(row->UpgradeButton.Get())) << row->NameText();
        }
}

TEST_F(WeaponCards, MaximumLevelStaysListedAndFlatPropertiesMoveTheRowsUp) {
    // The chainsaw's clip is 1 at every level and its spread 0: no magazine or accuracy row, and
    // range moves up into the third row.
    WeaponData* saw = Weapon("Chainsaw");
    Equip("Chainsaw");
    // Only damage goes to the top; the other levels stay at 1, so one card holds a finished row
    // beside rows that can still grow.
    saw->damage_level = saw->config->max_level;
    saw->ResetData();
    owned->UpdateInfo(saw);

    EXPECT_EQ(Types(owned->Properties), (std::vector<Type>{Type::Damage, Type::Frequency, Type::Range}));
    EXPECT_EQ(owned->Properties[2]->NameText(), "Range (LV 1)");
    // The slots left over must be hidden and also lose their type, because UpgradeProperty goes by
    // the row and must find nothing to upgrade there.
    for (size_t i = 3; i < 5; ++i) {
        EXPECT_FALSE(Shown(owned->Properties[i].Get()));
        EXPECT_EQ(owned->Properties[i]->Type, Type::None);
    }
    WeaponProperty* damage = owned->Properties[0].Get();
    EXPECT_EQ(damage->NameText(), "Damage (LV " + std::to_string(saw->config->max_level) + ")");
    // At the top there is no gain to show, and the button remains visible but disabled. The next
    // row's button stays enabled, so the block applies per property.
    EXPECT_EQ(damage->GainText(), "");
    EXPECT_TRUE(Shown(damage->UpgradeButton.Get()));
    EXPECT_TRUE(damage->UpgradeButton->m_bDisable);
    EXPECT_FALSE(owned->Properties[1]->UpgradeButton->m_bDisable);

    // The buying card lists growing properties only, the top level not considered.
    buying->CheckWeaponProperty(saw);
    // Damage is at its top level and missing here, although the owned card above still lists it.
    // Rate of fire therefore moves into the first row.
    EXPECT_EQ(Types(buying->Properties), (std::vector<Type>{Type::Frequency, Type::Range}));
}

TEST_F(WeaponCards, RefillIsOfferedOnlyWhileThePackFitsUnderTheLimit) {
    WeaponData* mp5 = Weapon("MP5");
    Equip("MP5");
    // A pack of 20 puts the limit within easy reach of the counts below; the price of a refill
    // stays at 200.
    Reconfigure(mp5, [](WeaponConfig& row) { row.buy_bullet_count = 20; });
    struct Case {
        int bullets;
        const char* gain;
        bool disabled;
    };
    // A pack fits as long as the total stays below 10000: 9979 + 20 = 9999 is offered, 9980 + 20 =
    // 10000 is not. Blocked and open counts alternate, so the button must also be enabled again
    // after it was disabled.
    for (const Case& c : std::vector<Case>{{9990, "", true}, {9979, "+20", false}, {9980, "", true}, {0, "+20", false}}) {
        mp5->total_bullet_count = c.bullets;
        owned->UpdateInfo(mp5);
        EXPECT_EQ(owned->Ammo->ValueText(), std::to_string(c.bullets));
        EXPECT_EQ(owned->Ammo->GainText(), c.gain) << c.bullets;
        EXPECT_EQ(owned->Ammo->UpgradeButton->m_bDisable, c.disabled) << c.bullets;
    }

    // A refill pays, adds the pack and refreshes the row; at the limit it is refused.
    data->total_cash = GameDataInt(1000);
    mp5->total_bullet_count = 9960;
    // The count was written directly, so the row is refreshed by hand before the purchase.
    owned->UpdateAmmo();
    // 9960 + 20 gives 9980 and the cash drops from 1000 to 800. Another pack would reach 10000, so
    // the button is disabled and the second call returns false without taking money.
    ASSERT_TRUE(owned->BuyAmmo());
    EXPECT_EQ(mp5->total_bullet_count, 9980);
    EXPECT_EQ(data->total_cash.GetIntVal(), 800);
    EXPECT_EQ(owned->Ammo->ValueText(), "9980");
    EXPECT_TRUE(owned->Ammo->UpgradeButton->m_bDisable);
    EXPECT_FALSE(owned->BuyAmmo());
    EXPECT_EQ(data->total_cash.GetIntVal(), 800);
}

TEST_F(WeaponCards, UpgradeRaisesOneLevelOrTellsTheCashMissing) {
    WeaponData* mp5 = Weapon("MP5");
    Equip("MP5");
    owned->UpdateInfo(mp5);
    // Taken at level 1 and kept, because after the upgrade the same call returns the price of the
    // following level.
    const int price = mp5->UpgradeDamagePrice();

    // With 150 less than the price the upgrade is refused, extra receives exactly that shortfall
    // and the level stays at 1.
    data->total_cash = GameDataInt(price - 150);
    int extra = -1;
    EXPECT_FALSE(owned->UpgradeProperty(0, extra));
    EXPECT_EQ(extra, 150);
    EXPECT_EQ(mp5->damage_level, 1);

    data->total_cash = GameDataInt(price + 5);
    // Back to a value that no shortfall can have, so the check after the purchase shows that
    // success leaves extra untouched.
    extra = -1;
    ASSERT_TRUE(owned->UpgradeProperty(0, extra));
    EXPECT_EQ(extra, -1);
    EXPECT_EQ(mp5->damage_level, 2);
    EXPECT_EQ(data->total_cash.GetIntVal(), 5);
    EXPECT_EQ(owned->Properties[0]->NameText(), "Damage (LV 2)");
    // After the purchase the button has to carry the price of the step from level 2, not the one
    // just paid.
    EXPECT_EQ(LabelOf(owned->Properties[0]->UpgradeButton->m_NormalLabelObj), std::to_string(mp5->UpgradeDamagePrice()));

    // Each row upgrades its own property.
    const struct {
        int row;
        // A pointer to the level member lets one loop check a different field for each row.
        int WeaponData::*level;
    } rows[] = {{1, &WeaponData::frequency_level}, {2, &WeaponData::stretch_level}, {3, &WeaponData::clip_level}};
    for (const auto& r : rows) {
        // Refilled on each pass, so a refusal could not come from the price of the row before.
        data->total_cash = GameDataInt(1000000);
        ASSERT_TRUE(owned->UpgradeProperty(r.row, extra)) << r.row;
        EXPECT_EQ(mp5->*r.level, 2) << r.row;
    }

    // A cleared row and a row out of range upgrade nothing and leave the figure alone.
    ASSERT_EQ(owned->Properties[4]->Type, Type::None);
    // With no cash, a row that got as far as the price check would overwrite the 77 with a
    // shortfall. It must survive both the cleared fifth row and index 9, which is beyond the five
    // rows.
    extra = 77;
    data->total_cash = GameDataInt(0);
    EXPECT_FALSE(owned->UpgradeProperty(4, extra));
    EXPECT_FALSE(owned->UpgradeProperty(9, extra));
    EXPECT_EQ(extra, 77);
    EXPECT_EQ(mp5->range_level, 1);
}

TEST_F(WeaponCards, BuyingCardAvailabilityButtonAndPriceByKind) {
    struct Case {
        const char* weapon;
        WeaponExistState state;
        const char* button;
        bool crystal, cash, green, day;
        std::string price, day_text;
        size_t rows; // growing at level 1: damage, rate, accuracy, then magazine where it grows
    };
    // The same weapon appears in different states to show what each decides. The Uzi is unlocked
    // for crystals but crafted for 1500 cash; the M32 keeps its mark in both states; the XM12 has
    // fragment slots and no mark, and costs 450 crystals with no part held.
    const std::vector<Case> cases{
        {"Uzi", WeaponExistState::Locked, "Unlock", true, false, false, true, "0", "COMPLETE DAY 1 TO UNLOCK", 4},
        {"Uzi", WeaponExistState::Unlocked, "Craft", false, true, true, false, "1500", "", 4},
        {"M32", WeaponExistState::Unlocked, "Buy", true, false, true, false, "280", "", 3},
        // Locked though bought with crystals: its crystal unlock price is 0.
        {"M32", WeaponExistState::Locked, "Unlock", true, false, true, false, "0", "", 3},
        {"XM12", WeaponExistState::Locked, "Unlock", true, false, false, false, "450", "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.weapon) + " " + c.button);
        WeaponData* w = Weapon(c.weapon);
        // The weapons are shared between the cases, so the state is written on each pass and never
        // taken from the one before.
        w->exist_state = c.state;
        // The button and the day label are blanked, and the label and the mark are switched on, so
        // each expected text or hidden object must come from this UpdateInfo and not from the
        // previous case.
        SetButtonText(buying->Button.Get(), "");
        buying->unlock_day_label->SetText("");
        buying->unlock_day_label->game_object->SetActive(true);
        buying->GreenPointAD->game_object->SetActive(true);
        buying->UpdateInfo(w);
        EXPECT_EQ(buying->ButtonText(), c.button);
        EXPECT_EQ(LabelOf(buying->Button->m_PressLabelObj), c.button);
        EXPECT_EQ(Shown(buying->PriceCrystal.Get()), c.crystal);
        EXPECT_EQ(Shown(buying->PriceCash.Get()), c.cash);
        EXPECT_EQ(Shown(buying->GreenPointAD.Get()), c.green);
        EXPECT_EQ(Shown(buying->unlock_day_label.Get()), c.day);
        EXPECT_EQ(buying->PriceAmount->Text(), c.price);
        // The label's text matters only while it is shown; for the other cases only its hiding is
        // checked.
        if (c.day) {
            EXPECT_EQ(buying->unlock_day_label->Text(), c.day_text);
        }
        std::vector<Type> types{Type::Damage, Type::Frequency, Type::Accuracy, Type::Reload};
        // Cuts the list from its end: with 3 rows the magazine goes and damage, rate of fire and
        // accuracy remain.
        types.resize(c.rows);
        EXPECT_EQ(Types(buying->Properties), types);
        // On this card the name carries no level and the gain is empty, unlike the same row on the
        // owned card.
        EXPECT_EQ(Rows(buying->Properties)[0], (RowText{Type::Damage, "Damage", FormatGrouped(w->damage_val, 2), ""}));
        EXPECT_EQ(buying->Properties[1]->NameText(), "Rate of Fire");
        // Spread is turned into accuracy here too: 100 minus the widest spread.
        EXPECT_EQ(buying->Properties[2]->ValueText(), FormatGrouped(100 - w->stretch_max, 2) + "%");
        if (c.rows > 3) {
            EXPECT_EQ(Rows(buying->Properties)[3], (RowText{Type::Reload, "Magazine Capacity", std::to_string(w->clip_capacity), ""}));
        }
    }
}

TEST_F(WeaponCards, FragmentSlotsShowTheMissingPartsInGrey) {
    WeaponData* xm12 = Weapon("XM12");
    // The slot checks below assume three parts, so a changed table stops the test here.
    ASSERT_EQ(xm12->config->combination_count, 3);
    // Returns the grey flags of a slot's two backgrounds and its picture, in that order, so one
    // comparison shows whether the whole slot changed together.
    const auto grey = [&](size_t j) {
        engine::GameObject* slot = buying->Debris[j].Get();
        std::vector<bool> out;
        for (const char* part : {"bk", "bk2", "image"})
            out.push_back(slot->transform->Find(part)->game_object->GetComponent<ZUIMeshSprite>()->GrayStyle());
        return out;
    };
    const std::vector<bool> all_grey{true, true, true}, colour{false, false, false};
    // Writes the held count straight into the profile's fragment set. The part must exist in the
    // shipped configuration, because the result of Find is dereferenced.
    const auto hold = [&](const std::string& part, int count) {
        data->WeaponFragmentProbs_Set.Set(part, GameProb{*cfg->ProbsConfig_Set.Find(part), count});
    };

    buying->UpdateInfo(xm12);
    // No part is held yet, so the three slots are visible but grey. Slots count from 0 and parts
    // from 1: slot 0 shows "XM12_Part1".
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_TRUE(buying->Debris[j]->ActiveSelf()) << j;
        EXPECT_EQ(grey(j), all_grey) << j;
        EXPECT_EQ(buying->Debris[j]->transform->Find("image")->game_object->GetComponent<ZUIMeshSprite>()->texture(),
                  "XM12_Part" + std::to_string(j + 1));
    }
    EXPECT_FALSE(buying->Debris[3]->ActiveSelf());
    EXPECT_FALSE(Shown(buying->GreenPointAD.Get()));

    // Part 2 belongs to slot 1; its neighbours must stay grey, which shows that each slot follows
    // its own part.
    hold("XM12_Part2", 1);
    buying->UpdateInfo(xm12);
    EXPECT_EQ(grey(0), all_grey);
    EXPECT_EQ(grey(1), colour);
    EXPECT_EQ(grey(2), all_grey);
    EXPECT_EQ(buying->PriceAmount->Text(), std::to_string(xm12->CrystalUnlockPrice()));
    // 450 is the unlock price with no part held, so holding one has to lower it.
    EXPECT_LT(xm12->CrystalUnlockPrice(), 450);

    // Two of the same part colour its slot just as one does, and they do not stand in for another
    // part, so part 3 is still added separately.
    hold("XM12_Part1", 2);
    hold("XM12_Part3", 1);
    buying->UpdateInfo(xm12);
    for (size_t j = 0; j < 3; ++j) EXPECT_EQ(grey(j), colour) << j;

    // A weapon without parts hides every slot again.
    buying->UpdateInfo(Weapon("Uzi"));
    // The three slots used by the XM12 were active until now, so this shows that they are switched
    // off and not merely left alone.
    for (const auto& slot : buying->Debris) EXPECT_FALSE(slot->ActiveSelf());
}

TEST_F(WeaponCards, BuyingCardPlacesTheLastTwoOnlyWhileARowIsFree) {
    WeaponData* uzi = Weapon("Uzi");
    // The Uzi has four growing properties. With three rows the magazine finds no place and is left
    // out; with four it takes the last one.
    for (size_t keep : {3u, 4u}) {
        SCOPED_TRACE(keep);
        // The rows about to be left out are cleared first, so they keep nothing from an earlier
        // round.
        for (size_t i = keep; i < buying->Properties.size(); ++i) buying->Properties[i]->Clear();
        std::vector<engine::Handle<WeaponProperty>> few(buying->Properties.begin(), buying->Properties.begin() + static_cast<long>(keep));
        // Lends the card the short list while few holds the full one.
        std::swap(few, buying->Properties);
        buying->CheckWeaponProperty(uzi);
        std::vector<Type> expected{Type::Damage, Type::Frequency, Type::Accuracy, Type::Reload};
        expected.resize(keep);
        EXPECT_EQ(Types(buying->Properties), expected);
        // Puts the full list back. Without this the second round would try to take four rows from
        // a list of three.
        std::swap(few, buying->Properties);
    }
}

// Every weapon of the shipped table fills both cards: the owned rows in their fixed order with
// "LV" names, and a buying button the panel can act on.
TEST_F(WeaponCards, EveryShippedWeaponFillsBothCards) {
    // Counts the weapons visited, since a loop over an empty table would pass without checking
    // anything.
    int checked = 0;
    for (const auto& [name, weapon] : data->WeaponData_Set) {
        SCOPED_TRACE(name);
        WeaponData* w = weapon.get();
        // The weapon is equipped as well as owned, so that the rows show their gains; the check
        // for a filled gain depends on it.
        Equip(name);
        const WeaponExistState state = w->exist_state;
        w->exist_state = WeaponExistState::Owned;
        owned->UpdateInfo(w);
        const std::vector<RowText> rows = Rows(owned->Properties);
        EXPECT_GE(rows.size(), 1u);
        int last = 0;
        for (const RowText& r : rows) {
            // The types must rise strictly from row to row, which rules out both a wrong order and
            // a property listed twice. Starting from 0, it also requires the first type to be
            // above 0.
            EXPECT_GT(static_cast<int>(r.type), last);
            last = static_cast<int>(r.type);
            EXPECT_NE(r.name.find(" (LV 1)"), std::string::npos) << r.name;
            EXPECT_FALSE(r.value.empty());
            EXPECT_FALSE(r.gain.empty()) << r.name;
        }
        // An owned weapon is shown as unlocked, so that the buying card has an action to offer;
        // any other state is used as it was.
        w->exist_state = state == WeaponExistState::Owned ? WeaponExistState::Unlocked : state;
        // Blanked first, because the text left by the previous weapon would otherwise pass as a
        // valid one.
        SetButtonText(buying->Button.Get(), "");
        buying->UpdateInfo(w);
        const std::string button = buying->ButtonText();
        EXPECT_TRUE(button == "Craft" || button == "Buy" || button == "Unlock") << button;
        EXPECT_FALSE(buying->PriceAmount->Text().empty());
        // The saved state goes back, so the loop leaves the profile's ownership as it found it.
        w->exist_state = state;
        ++checked;
    }
    EXPECT_GE(checked, 20);
}

} // namespace

namespace {

// The shipped card templates in the shop: wired rows named "Prop1".."Prop5", every frame in the
// shop's atlases (each fragment picture of the shipped table included), and the cards working.
class ShippedWeaponCards : public ::testing::Test {
protected:
    void SetUp() override {
        world = frontend_test::OpenFrontendWorld("weapon_cards_shipped");
        ASSERT_TRUE(world->LoadScene("UIShop"));
        frontend_test::Tick(*world, 2);
        engine::GameObject* controls = engine::GameObject::Find("ZUIControls");
        ASSERT_NE(controls, nullptr);
        // Both cards are placed under the same controls object, so the ZUI found above the owned
        // card also serves to look up the buying card's frames.
        engine::GameObject* o = world->Instantiate("ZUI/WeaponInfoOwned", controls->transform);
        engine::GameObject* n = world->Instantiate("ZUI/WeaponInfoNotOwned", controls->transform);
        ASSERT_TRUE(o && n);
        owned = o->GetComponent<WeaponInfoOwned>();
        buying = n->GetComponent<WeaponInfoNotOwned>();
        ASSERT_TRUE(owned && buying);
        root = o->GetComponentInParent<ZUI>();
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override { frontend_test::CloseFrontendWorld(world); }

    // Checks that each sprite below the card names a frame the shop's ZUI can find. Sprites
    // without a texture are skipped, and a failure names the object and its frame.
    void ExpectFramesKnown(engine::GameObject* card) const {
        for (ZUIMeshSprite* sprite : card->GetComponentsInChildren<ZUIMeshSprite>(true)) {
            if (sprite->texture().empty()) continue;
            EXPECT_NE(root->GetTextureInfo(sprite->texture()), nullptr)
                << sprite->game_object->name << " shows \"" << sprite->texture() << "\"";
        }
    }

    std::unique_ptr<engine::World> world;
    WeaponInfoOwned* owned = nullptr;
    WeaponInfoNotOwned* buying = nullptr;
    ZUI* root = nullptr;
};

TEST_F(ShippedWeaponCards, TemplatesAreWiredAndDrawFromTheShopAtlases) {
    // The sizes are asserted first because the loop reads both lists by index.
    ASSERT_EQ(owned->Properties.size(), 5u);
    ASSERT_EQ(buying->Properties.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const std::string name = "Prop" + std::to_string(i + 1);
        WeaponProperty* row = owned->Properties[i].Get();
        ASSERT_NE(row, nullptr) << name;
        ASSERT_TRUE(row->Name && row->Value && row->UpgradeValue && row->UpgradeButton) << name;
        // The button's parent must bear the row's own name; this catches a row wired to a
        // neighbour's button, which a mere null check would let through.
        EXPECT_EQ(row->UpgradeButton->transform->Parent()->game_object->name, name);
        ASSERT_NE(buying->Properties[i].Get(), nullptr) << name;
        // The buying card's rows are checked for a name and a value only, since that card shows no
        // gain there.
        EXPECT_TRUE(buying->Properties[i]->Name && buying->Properties[i]->Value) << name;
    }
    ASSERT_TRUE(owned->EquipButton && owned->Ammo && owned->Ammo->UpgradeButton);
    ASSERT_TRUE(buying->Button && buying->GreenPointAD && buying->PriceCrystal && buying->PriceCash && buying->PriceAmount &&
                buying->unlock_day_label);
    ASSERT_EQ(buying->Debris.size(), 6u);
    for (const auto& slot : buying->Debris) {
        ASSERT_NE(slot.Get(), nullptr);
        for (const char* part : {"bk", "bk2", "image"}) EXPECT_NE(slot->transform->Find(part), nullptr) << part;
    }

    GameData* data = GameData::Instance();
    data->GetAvatarData(data->cur_avatar)->primary_equipment = "MP5";
    // Filling the card shows that the wiring works in use: with the MP5 equipped the ammunition
    // row appears and the equip button goes.
    owned->UpdateInfo(data->GetWeaponData("MP5"));
    EXPECT_TRUE(owned->Ammo->game_object->ActiveSelf());
    EXPECT_FALSE(owned->EquipButton->game_object->ActiveSelf());
    EXPECT_EQ(owned->Properties[0]->NameText(), "Damage (LV 1)");
    EXPECT_EQ(owned->Ammo->GainText(), "+120");
    ExpectFramesKnown(owned->game_object);

    // Every fragment weapon of the shipped table shows its parts' pictures from the atlases.
    int fragment_weapons = 0;
    for (const auto& [name, weapon] : data->WeaponData_Set) {
        // Weapons that are not assembled from parts have no slots to show and are passed over.
        if (weapon->config->combination_count <= 0) continue;
        SCOPED_TRACE(name);
        ++fragment_weapons;
        const auto parts = data->GetWeaponFragmentProbsState(name);
        // There must be one state per part of the weapon, and no weapon may need more than the
        // card's six slots.
        EXPECT_EQ(static_cast<int>(parts.size()), weapon->config->combination_count);
        EXPECT_LE(parts.size(), buying->Debris.size());
        buying->UpdateInfo(weapon.get());
        EXPECT_EQ(buying->ButtonText(), "Unlock");
        for (size_t j = 0; j < parts.size(); ++j) EXPECT_TRUE(buying->Debris[j]->ActiveSelf()) << j;
        // Checked inside the loop, because the next weapon replaces the pictures in the same
        // slots.
        ExpectFramesKnown(buying->game_object);
    }
    // Keeps the test from passing if the filter above skipped nearly everything.
    EXPECT_GE(fragment_weapons, 5);
}

} // namespace
