/*
 * Redeems a gift code in two requests. A code that passes the pattern is sent to the lookup
 * address; a positive worth in the reply starts a second request to the accept address, and its
 * successful reply credits crystals and saves the profile. cur_redeem_code and cur_redeem_val
 * carry the code and its worth from the first step to the second. The busy mask goes up once,
 * before the first request, and stays up across both, so each way out of the reply and error
 * handlers has to lower it.
 */
#include "frontend/UIRedeemPanels.h"

#include <cmath>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/GameDefine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "frontend/GameCoverUIController.h"
#include "scene/hud/GameMsgBoxController.h"
#include "services/GameServiceRequests.h"
#include "services/wwwClient.h"

ENGINE_DEFINE_COMPONENT(UIRedeemPanelController) {
    b.Field("label_code", &UIRedeemPanelController::label_code);
    b.Method("OnOKButton", &UIRedeemPanelController::OnOKButton);
    b.Method("OnCancelButton", &UIRedeemPanelController::OnCancelButton);
    b.Method("OnEditButton", &UIRedeemPanelController::OnEditButton);
}

ENGINE_DEFINE_COMPONENT(UIRedeemAwardPanelController) {
    b.Method("OnOKButton", &UIRedeemAwardPanelController::OnOKButton);
}

namespace {
// The event type the button handlers act on; they return at once for other values.
constexpr int kClick = 3;
// Local y where the hidden award panel is parked.
constexpr float kAwayY = 2000;
} // namespace

// Entry panel ----------------------------------------------------------------------------------

void UIRedeemPanelController::SetCode(const std::string& code) {
    // input_str is the text that gets checked and sent. The label only mirrors it, so entry goes
    // on without a label.
    input_str = code;
    if (ZUILabel* label = label_code.Get()) label->SetText(code);
}

void UIRedeemPanelController::Show() {
    UIPanelController::Show();
    // Outside editor mode nothing is filled in here, so whatever input_str held before is still
    // the code.
    if (GameConfig::IsEditorMode()) SetCode(TestCode);
}

void UIRedeemPanelController::Hide() {
    game_object->SetActive(false);
    // Update then ignores the keyboard until Edit, or the OK of the invalid-code message, turns
    // typing on again.
    is_input = false;
}

void UIRedeemPanelController::Update() {
    if (!is_input) return;
    // Backspace takes the last character back.
    std::string typed = input_str;
    // The deletion is applied to the old text before this frame's input is appended: with AB
    // entered, Backspace and a typed C in one frame give AC.
    if (engine::Input::GetKeyDown(engine::KeyCode::Backspace) && !typed.empty()) typed.pop_back();
    typed += engine::Input::InputString();
    if (typed != input_str) SetCode(typed);
}

void UIRedeemPanelController::OnEditButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    if (GameConfig::IsEditorMode()) {
        SetCode(TestEditCode);
        return;
    }
    // Editing starts from an empty code and does not continue the old one.
    SetCode("");
    is_input = true;
}

void UIRedeemPanelController::OnCancelButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    is_input = false;
    Hide();
}

void UIRedeemPanelController::OnOKButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    is_input = false;
    // regex_match has to cover the whole text, so a single space or underscore anywhere leads to
    // the retry message and nothing is sent.
    if (!input_str.empty() && std::regex_match(input_str, myRex)) {
        Hide();
        // The mask must go up before sending. SendTo can fail on the spot and run the error
        // handler, which lowers the mask; in the reverse order it would stay up with no reply to
        // come.
        ShowMask(true);
        SendRedeemCode(input_str);
        return;
    }
    GameCoverUIController* cover = GameCoverUIController::Instance();
    GameMsgBoxController::ShowMsgBox(
        GameMsgBoxController::MsgBoxType::SingleButton, cover ? cover->zui_root.Get() : nullptr, InvalidCodeRetry,
        [self = engine::Handle<UIRedeemPanelController>(this)] {
            if (UIRedeemPanelController* panel = self.Get()) panel->OnMsgOkButton();
        },
        nullptr, true);
}

void UIRedeemPanelController::OnMsgOkButton() {
    // The entry panel was not hidden on this path, so clearing the code and turning typing on is
    // enough for another try.
    SetCode("");
    is_input = true;
}

// Requests -------------------------------------------------------------------------------------

void UIRedeemPanelController::SendRedeemCode(const std::string& code) {
    // Kept because the accept request sends the same code again after the first reply.
    cur_redeem_code = code;
    engine::Log::Info("SendRedeemCode:", GameServiceRequests::GiftCodeJson(code));
    GameData* data = GameData::Instance();
    // Without a profile the address is empty, which SendTo turns into the error callback.
    SendTo(data ? data->redeem_get_url : std::string(), code, RequestTag, false);
}

void UIRedeemPanelController::SendAcceptRedeemCode() {
    engine::Log::Info("SendAcceptRedeemCode:", GameServiceRequests::GiftCodeJson(cur_redeem_code));
    GameData* data = GameData::Instance();
    SendTo(data ? data->redeem_accept_url : std::string(), cur_redeem_code, AcceptTag, true);
}

void UIRedeemPanelController::SendTo(const std::string& url, const std::string& code, const std::string& tag,
                                     bool accept) {
    const Bytes body = GameServiceRequests::GiftCodeBody(code);
    // The callbacks hold a handle and not the raw pointer, since they can run long after this call
    // has returned.
    const engine::Handle<UIRedeemPanelController> self(this);
    auto finish = [self, accept](const std::string& action, const Bytes& reply) {
        UIRedeemPanelController* panel = self.Get();
        if (!panel) {
            engine::Log::Info("Gift-code reply after the panel closed, dropped:", action);
            return;
        }
        if (accept)
            panel->OnAcceptRedeemCodeFinish(action, reply);
        else
            panel->OnRedeemCodeFinish(action, reply);
    };
    auto error = [self, accept](const std::string& action, const Bytes& sent) {
        UIRedeemPanelController* panel = self.Get();
        if (!panel) {
            engine::Log::Info("Gift-code error after the panel closed, dropped:", action);
            return;
        }
        if (accept)
            panel->OnAccpetRedeemCodeError(action, sent);
        else
            panel->OnRedeemCodeError(action, sent);
    };
    wwwClient* client = wwwClient::Instance();
    if (!client || url.empty()) {
        engine::Log::Warning("Gift code not sent: ", client ? "no service address" : "no web client");
        // A request that can't be sent takes the same path as a failed one, so the mask comes down
        // and the player gets the message. This happens before SendTo returns.
        error(tag, body);
        return;
    }
    // On the persistent client: the request outlives the cover, its reply finds the panel or not.
    client->StartCoroutine(wwwClient::SendRequest(url, body, finish, error, tag));
}

void UIRedeemPanelController::OnRedeemCodeFinish(const std::string& action, const Bytes& result_data) {
    const GiftCodeReply reply = GameServiceRequests::ParseGiftCodeReply(result_data, true);
    if (reply.status == GiftCodeReply::Status::NoReply) {
        engine::Log::Error("OnRedeemCodeFinish:", action, " result_data error");
        ShowMask(false);
        return;
    }
    if (reply.status == GiftCodeReply::Status::BadFrame) {
        engine::Log::Warning("gcode error!");
        ShowMask(false);
        ShowMessage(InvalidCode);
        return;
    }
    engine::Log::Info("OnRedeemCodeFinish, code:", reply.code, " val:", reply.data, " content:", reply.text);
    // A code worth nothing (or less) is a refusal like any other: nothing is taken or shown.
    if (reply.success && reply.amount > 0) {
        // The mask is left up here: the accept request follows at once and its handlers lower it.
        cur_redeem_val = GameDataInt(reply.amount);
        SendAcceptRedeemCode();
        return;
    }
    if (reply.success) engine::Log::Warning("Gift code ", cur_redeem_code, " is worth ", reply.amount, ": refused");
    ShowMask(false);
}

void UIRedeemPanelController::OnAcceptRedeemCodeFinish(const std::string& action, const Bytes& result_data) {
    // Lowered first, so that none of the returns below can leave the screen masked.
    ShowMask(false);
    const GiftCodeReply reply = GameServiceRequests::ParseGiftCodeReply(result_data, false);
    if (reply.status == GiftCodeReply::Status::NoReply) {
        engine::Log::Error("OnAcceptRedeemCodeFinish:", action, " result_data error");
        return;
    }
    if (reply.status == GiftCodeReply::Status::BadFrame) {
        engine::Log::Warning("gcode error!");
        return;
    }
    engine::Log::Info("OnAcceptRedeemCodeFinish, code:", reply.code, " content:", reply.text);
    // The worth comes from the first reply, not from this one.
    const int amount = cur_redeem_val.GetIntVal();
    GameData* data = GameData::Instance();
    if (!reply.success || amount <= 0 || !data) return;
    // An amount of 25 at a ratio of 1.5 makes 37.5, so 37 crystals are added.
    data->total_crystal = data->total_crystal + CrystalsFor(amount, data->redeem_change_ratio);
    // Saved before the cover is looked up, so the credit is kept even when there is no award panel
    // to show.
    data->SaveData();
    GameCoverUIController* cover = GameCoverUIController::Instance();
    if (!cover) return;
    if (UIPanelController* award = cover->redeem_award_panel.Get()) award->Show();
    // The label gets the gift's amount, 25 in the example above, and not the crystals it was
    // turned into.
    if (ZUILabel* label = cover->redeem_award_cout_label.Get()) label->SetText(std::to_string(amount));
}

void UIRedeemPanelController::OnRedeemCodeError(const std::string&, const Bytes&) {
    ShowMask(false);
    ShowMessage(NoConnection);
}

void UIRedeemPanelController::OnAccpetRedeemCodeError(const std::string&, const Bytes&) {
    ShowMask(false);
    ShowMessage(NoConnection);
}

int UIRedeemPanelController::CrystalsFor(int amount, float ratio) {
    const float crystals = static_cast<float>(amount) * ratio;
    // Both range tests have to come before the cast: converting NaN, infinity or a value beyond
    // int to int is undefined in C++.
    if (!std::isfinite(crystals) || crystals <= 0) return 0;
    if (crystals >= static_cast<float>(GameDefine::USER_MONEY_LIMIT)) return GameDefine::USER_MONEY_LIMIT;
    return static_cast<int>(crystals);
}

void UIRedeemPanelController::ShowMask(bool state) {
    if (GameCoverUIController* cover = GameCoverUIController::Instance()) cover->ShowMask(state);
}

void UIRedeemPanelController::ShowMessage(const std::string& text) {
    GameCoverUIController* cover = GameCoverUIController::Instance();
    GameMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::SingleButton,
                                     cover ? cover->zui_root.Get() : nullptr, text, nullptr, nullptr, true);
}

// Award panel ----------------------------------------------------------------------------------

void UIRedeemAwardPanelController::Show() { UIPanelController::Show(); }

void UIRedeemAwardPanelController::Hide() {
    // Only the depth is kept; x goes to 0 and y to the parking height.
    transform->SetLocalPosition({0, kAwayY, transform->LocalPosition().z});
    game_object->SetActive(false);
}

void UIRedeemAwardPanelController::OnOKButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    Hide();
}
