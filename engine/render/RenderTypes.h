#pragma once
// Registers the render component types, so scene files can name them even when no code refers
// to them.
namespace engine {
void RegisterRenderTypes();
} // namespace engine
