#pragma once
// The gift-code panels of the cover: the entry panel, which checks the typed code, asks the game
// service what it is worth, tells the service it is taken and credits crystals at the profile's
// ratio; and the award panel that shows the amount. Both use the cover's busy mask, UI root and
// award label. The service's replies reach the panel through a handle, so a reply that comes
// after the cover was reloaded (and the panel destroyed) is dropped.
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "data/GameDataInt.h"
#include "ui/UIPanelController.h"
#include "ui/ZUIControl.h"
#include "ui/ZUILabel.h"

class UIRedeemPanelController : public UIPanelController {
    ENGINE_COMPONENT(UIRedeemPanelController, UIPanelController)
public:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr const char* InvalidCodeRetry = "Invalid code. Please try again!";
    static constexpr const char* InvalidCode = "Invalid code.";
    static constexpr const char* NoConnection = "Unable to connect to the server! Please try again later.";
    // What desktop and editor builds fill in on Show and on Edit; the stand-in game service
    // knows both (worth 25 and 7).
    static constexpr const char* TestCode = "MORBRIK-TEST1";
    static constexpr const char* TestEditCode = "MORBRIK-TEST2";
    static constexpr const char* RequestTag = "sendCode";
    static constexpr const char* AcceptTag = "acceptCode";

    engine::Handle<ZUILabel> label_code;
    bool is_input = false;
    std::regex myRex{"^[A-Za-z0-9-]+$"};
    std::string input_str;
    std::string cur_redeem_code;
    GameDataInt cur_redeem_val{0};

    // The entry's text and its label, as typing leaves them.
    void SetCode(const std::string& code);

    void Show() override;
    void Hide() override;
    // While the entry is open, the window's typed text goes into the code.
    void Update() override;

    void OnOKButton(const ZUIEvent& e);
    void OnCancelButton(const ZUIEvent& e);
    void OnEditButton(const ZUIEvent& e);
    void OnMsgOkButton();

    void SendRedeemCode(const std::string& code);
    void SendAcceptRedeemCode();
    void OnRedeemCodeFinish(const std::string& action, const Bytes& result_data);
    void OnAcceptRedeemCodeFinish(const std::string& action, const Bytes& result_data);
    void OnRedeemCodeError(const std::string& action, const Bytes& post_data);
    void OnAccpetRedeemCodeError(const std::string& action, const Bytes& post_data);

    // Crystals for a gift amount: amount x ratio in single precision, truncated towards zero;
    // never negative and never past the money limit.
    static int CrystalsFor(int amount, float ratio);

private:
    void SendTo(const std::string& url, const std::string& code, const std::string& tag, bool accept);
    static void ShowMask(bool state);
    static void ShowMessage(const std::string& text);
};

class UIRedeemAwardPanelController : public UIPanelController {
    ENGINE_COMPONENT(UIRedeemAwardPanelController, UIPanelController)
public:
    void Show() override;
    // Out of sight as well as inactive.
    void Hide() override;
    void OnOKButton(const ZUIEvent& e);
};
