#pragma once
// The hooks' questions answered from the mission scene's registries: which enemies, bosses,
// items and teammates this peer holds. The coop driver builds its handlers on this; the boxes'
// table answers for itself.
#include "coop/CoopMessageDispatch.h"

class SceneCoopHooks : public CoopMessageHooks {
public:
    // A key of the scene's player table other than this client's own entry.
    bool HasTeammate(const ZNetUser& user) override;
    // Hostile or converted, an enemy of that id is held.
    bool EnemyRegistered(int id) override;
    // A boss that has not died is held.
    bool BossExists() override;
    bool ItemRegistered(int id) override;
};
