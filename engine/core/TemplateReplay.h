#pragma once
// Each template is compiled once into a ready description that its copies replay without
// looking anything up by name. Off, every copy walks the template's JSON again: the reference
// the replay is checked and measured against.
namespace engine {

class World;

void SetTemplateReplay(World& world, bool on);

} // namespace engine
