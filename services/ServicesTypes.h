#pragma once
// Registers the component types of the services that scene and template files name.
void RegisterServicesTypes();
