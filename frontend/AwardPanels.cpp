/*
 * Shows two award dialogs, each kept as one instance that is built on first use and then reused.
 * The Show methods have PlaceDialog create or move the dialog and show it, then fill in the
 * action, pictures and count. A click on OK hides the dialog and runs the stored action, leaving
 * the instance ready for the next Show call. DestroyPanel drops it, after which the next Show call
 * builds another.
 */
#include "frontend/AwardPanels.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

ENGINE_DEFINE_COMPONENT(AwardGetPanel) {
    b.Field("ok_button", &AwardGetPanel::ok_button);
    b.Field("award_src", &AwardGetPanel::award_src);
    b.Field("award_bk", &AwardGetPanel::award_bk);
    b.Field("count_label", &AwardGetPanel::count_label);
    b.Method("OnOKButton", &AwardGetPanel::OnOKButton);
}

ENGINE_DEFINE_COMPONENT(AwardChangePanel) {
    b.Field("ok_button", &AwardChangePanel::ok_button);
    b.Field("award_src", &AwardChangePanel::award_src);
    b.Field("award_des", &AwardChangePanel::award_des);
    b.Field("count_label", &AwardChangePanel::count_label);
    b.Field("award_bk", &AwardChangePanel::award_bk);
    b.Method("OnOKButton", &AwardChangePanel::OnOKButton);
}

engine::Handle<AwardGetPanel> AwardGetPanel::instance_;
engine::Handle<AwardChangePanel> AwardChangePanel::instance_;

namespace {

constexpr int kClick = 3;

// The shared dialog of type T, made from its template when there is none, placed under the root.
template <typename T>
T* PlaceDialog(engine::Handle<T>& instance, const char* path, engine::GameObject* root_obj, float z) {
    if (!instance) {
        engine::World* world = engine::World::Current();
        engine::GameObject* obj = world ? world->Instantiate(path) : nullptr;
        T* dialog = obj ? obj->GetComponent<T>() : nullptr;
        if (!dialog) {
            engine::Log::Error("award dialog: no dialog in ", path);
            // An object made from a template without the wanted component would otherwise stay in
            // the world with no handle to it.
            if (obj) world->DestroyImmediate(obj);
            return nullptr;
        }
        instance = dialog;
    }
    T* dialog = instance.Get();
    // The parent comes first because the position and rotation set next are relative to it. They
    // are set on each call, since a reused dialog may come from another root; a null root_obj
    // leaves it without a parent.
    dialog->transform->SetParent(root_obj ? root_obj->transform : nullptr, false);
    dialog->transform->SetLocalPosition({0, 0, z});
    dialog->transform->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    dialog->Show();
    return dialog;
}

void ShowPicture(const engine::Handle<ZUIMeshSprite>& sprite, const std::string& frame) {
    if (ZUIMeshSprite* s = sprite.Get()) s->SetTexture(frame);
}

void ShowObject(const engine::Handle<ZUIMeshSprite>& sprite, bool shown) {
    if (ZUIMeshSprite* s = sprite.Get()) s->game_object->SetActive(shown);
}

template <typename T>
void DestroyDialog(engine::Handle<T>& instance) {
    T* dialog = instance.Get();
    if (!dialog) return;
    // Drops the action now, with whatever it captured, and does not wait for OnDestroy.
    dialog->on_button_ok = nullptr;
    // Reset before Destroy, so a Show call from here on builds a fresh dialog; the pointer taken
    // above still reaches the old one.
    instance.Reset();
    if (engine::World* world = engine::World::Current()) world->Destroy(dialog->game_object);
}

} // namespace

// Prize ------------------------------------------------------------------------------------------

AwardGetPanel* AwardGetPanel::ShowAwardGetPanel(engine::GameObject* root_obj, std::function<void()> OnButtonOk,
                                                const std::string& image, int count, bool show_bk) {
    AwardGetPanel* dialog = PlaceDialog(instance_, TemplatePath, root_obj, DialogZ);
    // On failure the action is neither stored nor run, so a caller waiting for it must check for
    // null.
    if (!dialog) return nullptr;
    dialog->on_button_ok = std::move(OnButtonOk);
    ShowPicture(dialog->award_src, image);
    if (ZUILabel* label = dialog->count_label.Get()) {
        label->SetText(std::to_string(count));
        // A single prize shows no number: 1 hides the label, while 5 shows it again on the reused
        // dialog.
        label->game_object->SetActive(count != 1);
    }
    ShowObject(dialog->award_bk, show_bk);
    return dialog;
}

void AwardGetPanel::DestroyPanel() { DestroyDialog(instance_); }

void AwardGetPanel::OnOKButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    Hide();
    // The action may show the dialog again with an action of its own, so run a copy.
    if (auto action = on_button_ok) action();
}

void AwardGetPanel::OnDestroy() {
    on_button_ok = nullptr;
    // A newer dialog may already be registered by the time an old one goes, and must stay so.
    if (instance_.Get() == this) instance_.Reset();
}

// Conversion -------------------------------------------------------------------------------------

AwardChangePanel* AwardChangePanel::ShowAwardChangePanel(engine::GameObject* root_obj, std::function<void()> OnButtonOk,
                                                         const std::string& src_image, const std::string& des_img,
                                                         int count_des, bool show_bk) {
    AwardChangePanel* dialog = PlaceDialog(instance_, TemplatePath, root_obj, DialogZ);
    if (!dialog) return nullptr;
    dialog->on_button_ok = std::move(OnButtonOk);
    ShowPicture(dialog->award_src, src_image);
    ShowPicture(dialog->award_des, des_img);
    if (ZUILabel* label = dialog->count_label.Get()) {
        label->SetText(std::to_string(count_des));
        // Unlike in the prize dialog, an amount of 1 is shown too.
        label->game_object->SetActive(true);
    }
    ShowObject(dialog->award_bk, show_bk);
    return dialog;
}

void AwardChangePanel::DestroyPanel() { DestroyDialog(instance_); }

void AwardChangePanel::OnOKButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    // Hidden first, because the action may show this dialog again and a later Hide would close it.
    // The action is copied, since such a call replaces on_button_ok while it runs.
    Hide();
    if (auto action = on_button_ok) action();
}

void AwardChangePanel::OnDestroy() {
    on_button_ok = nullptr;
    if (instance_.Get() == this) instance_.Reset();
}

void RegisterAwardPanelTypes() {
    AwardGetPanel::StaticType();
    AwardChangePanel::StaticType();
}
