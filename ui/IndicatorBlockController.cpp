/*
 * Keeps one shared busy block in a static handle. ShowIndicator fills the handle if it is empty,
 * then activates the block and sets its text. Hide only deactivates it, while
 * DestroyIndicatorBlock empties the handle and destroys the object.
 */
#include "ui/IndicatorBlockController.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

ENGINE_DEFINE_COMPONENT(IndicatorBlockController) { b.Field("content", &IndicatorBlockController::content); }

engine::Handle<IndicatorBlockController> IndicatorBlockController::instance_;

IndicatorBlockController* IndicatorBlockController::ShowIndicator(engine::GameObject* root_obj, const std::string& str) {
    if (!instance_) {
        engine::World* world = engine::World::Current();
        engine::GameObject* g = world ? world->Instantiate(TemplatePath) : nullptr;
        IndicatorBlockController* block = g ? g->GetComponent<IndicatorBlockController>() : nullptr;
        if (!block) {
            engine::Log::Error("cannot make the busy block from ", TemplatePath);
            // A template without the component is removed again; instance_ is still empty, so the
            // next call retries.
            if (g) world->DestroyImmediate(g);
            return nullptr;
        }
        // From here to the rotation runs only for a new block, so root_obj has no effect on an
        // existing one.
        instance_ = block;
        if (root_obj) block->transform->SetParent(root_obj->transform, false);
        block->transform->SetLocalPosition({0, 0, BlockZ});
        block->transform->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    }
    IndicatorBlockController* block = instance_.Get();
    block->game_object->SetActive(true);
    block->SetContent(str);
    return block;
}

void IndicatorBlockController::Hide() {
    if (IndicatorBlockController* b = instance_.Get()) b->game_object->SetActive(false);
}

void IndicatorBlockController::DestroyIndicatorBlock() {
    IndicatorBlockController* b = instance_.Get();
    if (!b) return;
    // Gone at once for the caller: the next ShowIndicator makes a new one even within the frame.
    instance_.Reset();
    if (engine::World* w = engine::World::Current()) w->Destroy(b->game_object);
}

void IndicatorBlockController::SetContent(const std::string& str) {
    if (ZUILabel* l = content.Get()) l->SetText(str);
}

void IndicatorBlockController::OnDestroy() {
    // A new block may already hold the handle when the old one is torn down, so only its own entry
    // is cleared.
    if (instance_.Get() == this) instance_.Reset();
}
